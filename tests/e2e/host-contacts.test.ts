// The contact forms in the real app window (WebKitGTK under a virtual display):
// what the native web view draws, which a plain browser does not show.

import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { startDisplay, type Display } from './support/display';
import { startHostSession, waitFor, type HostSession } from './support/webdriver';

let display: Display;
let host: HostSession | undefined;

beforeAll(async () => {
  display = await startDisplay();
});

afterEach(async () => {
  await host?.end();
  host = undefined;
});

afterAll(async () => {
  await display?.stop();
});

async function open(): Promise<HostSession> {
  host = await startHostSession(display);
  await waitFor(() => host!.execute<boolean>('return !!document.querySelector(\'input[aria-label="Search contacts"]\')'), Boolean, 'the contact overview', 30_000);
  return host;
}

/** Opens the new-contact panel and waits for it. */
async function newContactPanel(session: HostSession): Promise<void> {
  await session.execute('dispatchEvent(new CustomEvent("brem-new-contact", { detail: {} }))');
  await waitFor(() => session.execute<boolean>('return !!document.querySelector(\'aside[aria-label="New contact"]\')'), Boolean, 'the new-contact panel');
}

/** How many colours the inside of a PNG (its border cut away) holds: 1 for an empty field. */
function coloursInside(png: Buffer, inset: number): number {
  const dir = mkdtempSync(join(tmpdir(), 'rovivi-shot-'));
  const file = join(dir, 'shot.png');
  writeFileSync(file, png);
  const size = spawnSync('identify', ['-format', '%w %h', file], { encoding: 'utf8' }).stdout.split(' ').map(Number);
  const [width, height] = size as [number, number];
  const crop = `${width - 2 * inset}x${height - 2 * inset}+${inset}+${inset}`;
  const out = spawnSync('convert', [file, '-crop', crop, '+repage', '-format', '%k', 'info:'], { encoding: 'utf8' });
  return Number(out.stdout.trim());
}

describe('the contact forms in the app window', () => {
  test('empty date fields show empty, in light and dark; a set date shows', async () => {
    const session = await open();
    await newContactPanel(session);
    for (const theme of ['light', 'dark']) {
      await session.execute('document.documentElement.dataset.theme = arguments[0]', theme);
      const birthday = await session.find('#new-contact-birthday');
      expect(coloursInside(await session.screenshot(birthday), 4), `${theme}: an empty Birthday`).toBe(1);
    }
    await session.execute(`const el = document.querySelector('#new-contact-birthday');
      el.value = '1990-04-02'; el.dispatchEvent(new Event('input', { bubbles: true }));`);
    const set = await session.find('#new-contact-birthday');
    expect(coloursInside(await session.screenshot(set), 4)).toBeGreaterThan(1);
  });

  test('the new-contact panel’s close button stays away from the window’s own buttons', async () => {
    const session = await open();
    await newContactPanel(session);
    const gap = await session.execute<number>(`
      const close = document.querySelector('[aria-label="Close new contact"]').getBoundingClientRect();
      const controls = document.querySelector('.kesto-window-controls').getBoundingClientRect();
      return Math.hypot(Math.max(0, controls.left - close.right, close.left - controls.right), Math.max(0, controls.top - close.bottom, close.top - controls.bottom));`);
    expect(gap).toBeGreaterThan(200);
  });
});
