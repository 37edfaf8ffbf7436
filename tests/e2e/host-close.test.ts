// Closing the real host window right after typing: the close waits for every
// draft, so starting again on the same data shows all that was typed.

import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { listWindows, startDisplay, type Display } from './support/display';
import { startHostSession, waitFor, type HostSession } from './support/webdriver';

let display: Display;
let sessions: HostSession[] = [];

beforeAll(async () => {
  display = await startDisplay();
});

afterEach(async () => {
  for (const session of sessions.splice(0)) await session.end();
});

afterAll(async () => {
  await display?.stop();
});

const appWindows = () => listWindows(display).filter((window) => window.title === 'Brem Rovivi');

async function open(home?: HostSession['home']): Promise<HostSession> {
  const host = await startHostSession(display, undefined, home);
  sessions.push(host);
  await waitFor(() => host.execute<boolean>('return document.documentElement.hasAttribute("data-kesto-note-workspace")'), Boolean, 'the workspace', 30_000);
  return host;
}

async function phoneField(host: HostSession): Promise<string> {
  const id = await waitFor(
    () => host.execute<string | null>(`
      const label = [...document.querySelectorAll('aside[aria-label="Contact"] label')].find((l) => l.textContent === 'Phone');
      return label ? label.htmlFor : null;`),
    Boolean,
    'the Phone field',
    20_000,
  );
  return host.find(`#${id}`);
}

describe('closing the window', () => {
  test('right after typing keeps the whole value', async () => {
    const host = await open();
    await host.execute(`location.hash = '#/notes?library=all'`);
    await host.click(await host.find('input[type="search"]'));
    await host.execute(`dispatchEvent(new CustomEvent('brem-new-contact', { detail: {} }))`);
    const name = await waitFor(() => host.execute<boolean>('return !!document.querySelector("#new-contact-name")'), Boolean, 'the new-contact panel');
    expect(name).toBe(true);
    await host.type(await host.find('#new-contact-name'), 'Ana Novak');
    await host.click(await host.find('aside[aria-label="New contact"] button[type="submit"]'));
    await waitFor(() => host.execute<string>('return location.hash'), (hash) => hash.startsWith('#/notes/ana-novak'), 'the new contact');
    await host.execute(`location.hash = '#/notes/ana-novak?view=pane'`);
    const phone = await phoneField(host);
    await host.click(phone);
    await display.run('xdotool', ['type', '--delay', '20', '+386 51 555 444']);
    await display.run('wmctrl', ['-i', '-c', appWindows()[0]!.id]);
    await waitFor(() => appWindows().length, (n) => n === 0, 'the window to close', 20_000);
    await waitFor(() => host.running(), (running) => !running, 'the host to end');

    const again = await open(host.home);
    await again.execute(`location.hash = '#/notes/ana-novak?view=pane'`);
    const value = await waitFor(async () => again.execute<string>('return arguments[0].value', { 'element-6066-11e4-a52e-4f735466cecf': await phoneField(again) }), (v) => v !== undefined, 'the value');
    expect(value).toBe('+386 51 555 444');
  });
});
