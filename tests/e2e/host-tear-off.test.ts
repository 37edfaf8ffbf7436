// Tearing a tab off in the real app window: the pointer (real X events from
// xdotool under a virtual display with a window manager) presses on a tab,
// leaves the window and lets go; a note window opens on that contact without
// the passphrase, the tab leaves the first window, and both windows share the
// session: a contact made in the note window shows in the first one.

import { expect, test } from 'vitest';
import { createContact, rowTitles } from './support/hostContacts';
import { hostPerTest } from './support/hostPerTest';
import { waitFor, type HostSession } from './support/webdriver';

const hosts = hostPerTest();

const TAB = '[data-tab-strip="1"] [data-tab-id]';

/** The centre of the first pane's tab of a contact, in screen pixels (the window has no frame). */
async function tabOnScreen(session: HostSession, title: string): Promise<{ x: number; y: number }> {
  return session.execute<{ x: number; y: number }>(
    `const tab = [...document.querySelectorAll(arguments[0])].find((el) => el.textContent.includes(arguments[1]));
     const r = tab.getBoundingClientRect();
     return { x: Math.round(screenX + r.left + r.width / 2), y: Math.round(screenY + r.top + r.height / 2) };`,
    TAB,
    title,
  );
}

const dragCaption = (session: HostSession) =>
  session.execute<string | null>('return document.querySelector(".tab-ghost-caption")?.textContent ?? null');

const tabTitles = (session: HostSession) =>
  session.execute<string[]>('return [...document.querySelectorAll(arguments[0])].map((el) => el.textContent)', TAB);

const pointer = (...args: string[]) => hosts.display().run('xdotool', args);

test('a tab torn off outside the window opens its contact in a note window that shares the session', async () => {
  const host = await hosts.start();
  const [main] = await host.handles();
  await createContact(host, 'Ana Novak', 'ana-novak');
  await createContact(host, 'Bea Kovač', 'bea-kovac');
  // A contact shown on its own panel keeps a tab.
  for (const [slug, count] of [['bea-kovac', 1], ['ana-novak', 2]] as const) {
    await host.execute(`location.hash = '#/notes/${slug}?view=pane'`);
    await waitFor(() => tabTitles(host), (titles) => titles.length === count, `${count} tabs`);
  }

  const tab = await tabOnScreen(host, 'Ana Novak');
  const left = await host.execute<number>('return screenX');
  await pointer('mousemove', String(tab.x), String(tab.y));
  await pointer('mousedown', '1');
  await pointer('mousemove', String(tab.x + 20), String(tab.y + 30));
  await waitFor(() => host.execute<boolean>('return document.documentElement.hasAttribute("data-tab-dragging")'), Boolean, 'the tab drag');
  // Left of the window, on the bare desktop.
  await pointer('mousemove', String(Math.max(1, left - 120)), String(tab.y + 30));
  await waitFor(() => dragCaption(host), (caption) => caption === 'Release to open in a new window', 'the tear-off caption');
  await pointer('mouseup', '1');

  const handles = await waitFor(() => host.handles(), (list) => list.length === 2, 'the note window', 30_000);
  const note = handles.find((handle) => handle !== main)!;
  // The tab leaves this window once the note window answered.
  await waitFor(() => tabTitles(host), (titles) => !titles.some((t) => t.includes('Ana Novak')), 'the torn-off tab to leave', 30_000);
  expect(await tabTitles(host)).toEqual([expect.stringContaining('Bea Kovač')]);

  await host.switchTo(note);
  await waitFor(() => host.execute<string>('return location.hash'), (hash) => hash.startsWith('#/notes/ana-novak'), 'the contact in the note window', 30_000);
  expect(await host.execute<boolean>('return !!document.querySelector(\'input[name="passphrase"]\')')).toBe(false);
  const session = new URL(await host.url()).searchParams.get('kesto-session');
  expect(session).toMatch(/^[0-9a-f-]{36}$/);

  await createContact(host, 'Cene Zupan', 'cene-zupan');
  await host.switchTo(main!);
  expect(new URL(await host.url()).searchParams.get('kesto-session')).toBe(session);
  await host.execute(`location.hash = '#/notes?library=all'`);
  await waitFor(() => rowTitles(host), (titles) => titles.includes('Cene Zupan'), 'the note window’s contact in the first window', 30_000);
}, 240_000);
