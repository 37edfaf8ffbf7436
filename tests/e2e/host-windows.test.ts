// Note windows in the real app window (WebKitGTK under a virtual display): a
// contact opens in a note window through the host's kesto_new_window without
// the passphrase, a change in one window shows in the other, and a reloaded
// note window rejoins the session; Ctrl+Shift+L in one window saves the other's
// draft and both lock. A backup goes into the download folder.

import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';
import { createContact, rowTitles } from './support/hostContacts';
import { hostPerTest } from './support/hostPerTest';
import { waitFor, type HostSession } from './support/webdriver';

const hosts = hostPerTest();

const param = (url: string, name: string) => new URL(url).searchParams.get(name);

const CONTROL = '\uE009';
const SHIFT = '\uE008';
const PASS = 'a quiet harbour at dawn';
const lockScreenShows = (session: HostSession) => session.execute<boolean>('return !!document.querySelector(\'input[name="passphrase"]\')');

async function typeInto(session: HostSession, selector: string, text: string): Promise<void> {
  await session.type(await session.find(selector), text);
}

async function unlock(session: HostSession): Promise<void> {
  await waitFor(() => lockScreenShows(session), Boolean, 'the lock screen', 30_000);
  await typeInto(session, 'input[name="passphrase"]', PASS);
  await session.press('\uE007'); // Enter
  await waitFor(() => lockScreenShows(session), (shown) => !shown, 'the unlocked workspace', 30_000);
}

async function openInNoteWindow(session: HostSession, main: string): Promise<string> {
  await session.click(await session.find('button[aria-label="First pane actions"]'));
  await waitFor(
    () => session.execute<boolean>(`return [...document.querySelectorAll('[role=menuitem]')].some((i) => i.textContent.includes('Open active tab in new window'))`),
    Boolean,
    'the pane menu',
  );
  await session.execute(`[...document.querySelectorAll('[role=menuitem]')].find((i) => i.textContent.includes('Open active tab in new window')).click()`);
  const handles = await waitFor(() => session.handles(), (list) => list.length === 2, 'the note window', 20_000);
  return handles.find((handle) => handle !== main)!;
}

describe('note windows in the app window', () => {
  test('open a contact without the passphrase, share changes, and rejoin after a reload', async () => {
    const host = await hosts.start();
    const [main] = await host.handles();
    await createContact(host, 'Ana Novak', 'ana-novak');
    const note = await openInNoteWindow(host, main!);

    await host.switchTo(note);
    const noteUrl = await waitFor(() => host.url(), (url) => param(url, 'kesto-note') !== null && param(url, 'kesto-window') === null, 'the note window to join', 30_000);
    await waitFor(() => host.execute<string>('return location.hash'), (hash) => hash.startsWith('#/notes/ana-novak'), 'the contact in the note window', 20_000);
    expect(await host.execute<boolean>('return !!document.querySelector(\'input[name="passphrase"]\')')).toBe(false);
    const session = param(noteUrl, 'kesto-session');

    await host.switchTo(main!);
    expect(param(await host.url(), 'kesto-session')).toBe(session);
    await createContact(host, 'Bea Kovač', 'bea-kova');

    await host.switchTo(note);
    await host.execute(`location.hash = '#/notes?library=all'`);
    await waitFor(() => rowTitles(host), (titles) => titles.includes('Bea Kovač'), 'the other window’s contact', 20_000);

    // A reload rejoins the session: a later change still arrives.
    await host.execute('location.reload()');
    await waitFor(() => host.execute<boolean>('return !!document.querySelector(\'input[type="search"]\')'), Boolean, 'the reloaded note window', 30_000);
    expect(param(await host.url(), 'kesto-session')).toBe(session);
    await host.switchTo(main!);
    await createContact(host, 'Cene Zupan', 'cene-zupan');
    await host.switchTo(note);
    await host.execute(`location.hash = '#/notes?library=all'`);
    await waitFor(() => rowTitles(host), (titles) => titles.includes('Cene Zupan'), 'the change after the reload', 20_000);
  }, 240_000);
});

describe('locking note windows in the app window', () => {
  test('Ctrl+Shift+L in one window saves the other window’s draft, and both lock', async () => {
    const host = await hosts.start();
    const [main] = await host.handles();
    await createContact(host, 'Ana Novak', 'ana-novak');
    // Protection on, so that the shortcut locks.
    await host.click(await host.find('[data-rail-tool="lock"]'));
    await waitFor(() => host.execute<number>('return document.querySelectorAll(\'[data-password-prompt] input\').length'), (n) => n === 2, 'the protection prompt');
    const fields = await host.execute<string[]>(`return [...document.querySelectorAll('[data-password-prompt] input')].map((input, i) => (input.id ||= 'protect-pass-' + i))`);
    for (const id of fields) await typeInto(host, `#${id}`, PASS);
    await host.execute(`[...document.querySelectorAll('[data-password-prompt] button')].find((b) => b.textContent === 'Continue').click()`);
    await unlock(host);
    await host.execute(`location.hash = '#/notes/ana-novak?view=pane'`);

    const note = await openInNoteWindow(host, main!);
    await host.switchTo(note);
    await waitFor(() => host.execute<boolean>('return !!document.querySelector(\'textarea[aria-label="Interaction notes"]\')'), Boolean, 'the contact in the note window', 30_000);
    // An interaction draft is not saved by itself: only the lock can save it.
    await host.execute(`document.querySelector('textarea[aria-label="Interaction notes"]').closest('details').open = true`);
    await typeInto(host, 'textarea[aria-label="Interaction notes"]', 'Coffee at the harbour');

    await host.switchTo(main!);
    await host.chord(CONTROL, SHIFT, 'l');
    await waitFor(() => lockScreenShows(host), Boolean, 'the main window to lock', 30_000);
    await host.switchTo(note);
    await waitFor(() => lockScreenShows(host), Boolean, 'the note window to lock', 30_000);

    await unlock(host);
    await host.execute(`location.hash = '#/notes/ana-novak?view=pane'`);
    await waitFor(
      () => host.execute<string>(`return document.querySelector('[aria-label="Interactions"]')?.textContent ?? ''`),
      (text) => text.includes('Coffee at the harbour'),
      'the saved interaction',
      30_000,
    );
  }, 240_000);
});

describe('backups in the app window', () => {
  test('the exported file lands in the download folder, and the status line says where', async () => {
    const host = await hosts.start();
    await waitFor(() => host.execute<boolean>('return !!document.querySelector(\'[data-rail-tool="settings"]\')'), Boolean, 'the rail', 30_000);
    await host.click(await host.find('[data-rail-tool="settings"]'));
    await host.execute(`[...document.querySelectorAll('main[aria-label="Settings"] button')].find((b) => b.textContent.includes('Export backup')).click()`);
    await waitFor(() => host.execute<boolean>('return !!document.querySelector(\'[data-password-prompt]\')'), Boolean, 'the backup passphrase prompt');
    const fields = await host.execute<string[]>(`return [...document.querySelectorAll('[data-password-prompt] input')].map((input, i) => (input.id ||= 'backup-pass-' + i))`);
    for (const id of fields) await host.type(await host.find(`#${id}`), 'backup passphrase here');
    await host.execute(`[...document.querySelectorAll('[data-password-prompt] button')].find((b) => b.textContent === 'Continue').click()`);
    const status = await waitFor(
      () => host.execute<string>(`return document.querySelector('main[aria-label="Settings"] [role=status]')?.textContent ?? ''`),
      (text) => text.startsWith('Saved '),
      'the saved line',
      30_000,
    );
    const match = /^Saved (brem-people-\d{4}-\d{2}-\d{2}\.kesto) in (.+)$/.exec(status);
    expect(match, status).not.toBeNull();
    expect(match![1]).toBe(`brem-people-${new Date().toISOString().slice(0, 10)}.kesto`);
    expect(existsSync(join(match![2]!, match![1]!))).toBe(true);
  });
});
