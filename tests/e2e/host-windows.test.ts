// Note windows in the real app window (WebKitGTK under a virtual display): a
// contact opens in a note window through the host's kesto_new_window without
// the passphrase, a change in one window shows in the other, and a reloaded
// note window rejoins the session.

import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startDisplay, type Display } from './support/display';
import { startHostSession, waitFor, type HostSession } from './support/webdriver';

let display: Display;
let host: HostSession | undefined;

beforeAll(async () => {
  display = await startDisplay();
});

afterAll(async () => {
  await host?.end();
  await display?.stop();
});

async function createContact(session: HostSession, name: string, slug: string): Promise<void> {
  await session.execute(`location.hash = '#/notes?library=all'`);
  await waitFor(() => session.execute<boolean>('return !!document.querySelector(\'input[type="search"]\')'), Boolean, 'the overview', 30_000);
  await session.click(await session.find('input[type="search"]'));
  await session.execute(`dispatchEvent(new CustomEvent('brem-new-contact', { detail: {} }))`);
  await waitFor(() => session.execute<boolean>('return !!document.querySelector("#new-contact-name")'), Boolean, 'the new-contact panel');
  await session.type(await session.find('#new-contact-name'), name);
  await session.click(await session.find('aside[aria-label="New contact"] button[type="submit"]'));
  await waitFor(() => session.execute<string>('return location.hash'), (hash) => hash.startsWith(`#/notes/${slug}`), 'the new contact');
}

const rowTitles = (session: HostSession) =>
  session.execute<string[]>('return [...document.querySelectorAll(".contact-row-title")].map((row) => row.textContent)');

const param = (url: string, name: string) => new URL(url).searchParams.get(name);

describe('note windows in the app window', () => {
  test('open a contact without the passphrase, share changes, and rejoin after a reload', async () => {
    host = await startHostSession(display);
    const [main] = await host.handles();
    await createContact(host, 'Ana Novak', 'ana-novak');
    await host.click(await host.find('button[aria-label="First pane actions"]'));
    const item = await waitFor(
      () => host!.execute<boolean>(`return [...document.querySelectorAll('[role=menuitem]')].some((i) => i.textContent.includes('Open active tab in new window'))`),
      Boolean,
      'the pane menu',
    );
    expect(item).toBe(true);
    await host.execute(`[...document.querySelectorAll('[role=menuitem]')].find((i) => i.textContent.includes('Open active tab in new window')).click()`);
    const handles = await waitFor(() => host!.handles(), (list) => list.length === 2, 'the note window', 20_000);
    const note = handles.find((handle) => handle !== main)!;

    await host.switchTo(note);
    const noteUrl = await waitFor(() => host!.url(), (url) => param(url, 'kesto-note') !== null && param(url, 'kesto-window') === null, 'the note window to join', 30_000);
    await waitFor(() => host!.execute<string>('return location.hash'), (hash) => hash.startsWith('#/notes/ana-novak'), 'the contact in the note window', 20_000);
    expect(await host.execute<boolean>('return !!document.querySelector(\'input[name="passphrase"]\')')).toBe(false);
    const session = param(noteUrl, 'kesto-session');

    await host.switchTo(main!);
    expect(param(await host.url(), 'kesto-session')).toBe(session);
    await createContact(host, 'Bea Kovač', 'bea-kova');

    await host.switchTo(note);
    await host.execute(`location.hash = '#/notes?library=all'`);
    await waitFor(() => rowTitles(host!), (titles) => titles.includes('Bea Kovač'), 'the other window’s contact', 20_000);

    // A reload rejoins the session: a later change still arrives.
    await host.execute('location.reload()');
    await waitFor(() => host!.execute<boolean>('return !!document.querySelector(\'input[type="search"]\')'), Boolean, 'the reloaded note window', 30_000);
    expect(param(await host.url(), 'kesto-session')).toBe(session);
    await host.switchTo(main!);
    await createContact(host, 'Cene Zupan', 'cene-zupan');
    await host.switchTo(note);
    await host.execute(`location.hash = '#/notes?library=all'`);
    await waitFor(() => rowTitles(host!), (titles) => titles.includes('Cene Zupan'), 'the change after the reload', 20_000);
  });
});
