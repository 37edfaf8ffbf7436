// The search palette in real Chromium against the page the host serves:
// finding a contact by part of its name, creating one from what was typed,
// commands, odd input, and frecency that survives a reload.

import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { openApp } from './support/contacts';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;
let pageErrors: string[];

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  page = await context.newPage();
  pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await openApp(page, served.url);
});

const dialog = () => page.getByRole('dialog', { name: 'Search contacts and commands' });
const input = () => dialog().getByRole('combobox', { name: 'Search contacts and commands' });
const options = () => dialog().getByRole('option');
const labels = () => dialog().locator('.palette-label').allTextContents();

/** Switches the app's own colour theme with its rail button. */
async function useTheme(scheme: 'light' | 'dark'): Promise<void> {
  const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
  if ((await theme()) !== scheme) await page.getByRole('button', { name: 'Switch colour theme' }).click();
  await expect.poll(theme).toBe(scheme);
}

async function openPalette(): Promise<void> {
  await page.keyboard.press('Control+k');
  await input().waitFor();
  await expect.poll(() => input().evaluate((el) => el === document.activeElement)).toBe(true);
}

async function typeQuery(text: string): Promise<void> {
  await input().fill(text);
}

/** Creates a contact through the palette and waits until the app shows it. */
async function createThroughPalette(name: string, slug: string): Promise<void> {
  await openPalette();
  await typeQuery(`new contact ${name}`);
  await expect.poll(labels).toContain(`New contact ‘${name}’`);
  await page.keyboard.press('Enter');
  await page.waitForURL((url) => url.hash.startsWith(`#/notes/${slug}`));
  await expect.poll(() => dialog().count()).toBe(0);
}

async function openThroughPalette(query: string, name: string, slug: string): Promise<void> {
  await openApp(page, served.url);
  await openPalette();
  await typeQuery(query);
  await expect.poll(async () => (await labels())[0]).toBe(name);
  await page.keyboard.press('Enter');
  await page.waitForURL((url) => url.hash.startsWith(`#/notes/${slug}`));
}

describe('the search palette', () => {
  test('"new contact Jane" offers the new contact first and creates it; part of the name finds it again', async () => {
    await openPalette();
    await typeQuery('new contact Jane Roe');
    await expect.poll(async () => (await labels())[0]).toBe('New contact ‘Jane Roe’');
    await page.screenshot({ path: '/tmp/shots-palette/palette-create-wide-light.png' });
    await page.keyboard.press('Enter');
    await page.waitForURL((url) => url.hash.startsWith('#/notes/jane-roe'));

    await openThroughPalette('jan', 'Jane Roe', 'jane-roe');
    expect(pageErrors).toEqual([]);
  });

  test('">set" lists Settings first, and Enter opens it', async () => {
    await openPalette();
    await typeQuery('>set');
    await expect.poll(async () => (await labels())[0]).toBe('Settings');
    await page.keyboard.press('Enter');
    await expect.poll(() => dialog().count()).toBe(0);
  });

  test.each([
    ['>back up', 'Back up'],
    ['>restore', 'Restore backup'],
    ['>todos', 'Todos'],
    [">today's note", "Today's note"],
  ])('the features\' commands are found too: %j lists %j first', async (query, label) => {
    await openPalette();
    await typeQuery(query);
    await expect.poll(async () => (await labels())[0]).toBe(label);
  });

  test('">todos" and Enter open the todos page', async () => {
    await openPalette();
    await typeQuery('>todos');
    await expect.poll(async () => (await labels())[0]).toBe('Todos');
    await page.keyboard.press('Enter');
    await page.waitForURL(/#\/todos/);
  });

  test('Ctrl+K again and Escape both close it; focus comes back', async () => {
    const search = page.getByRole('searchbox', { name: 'Search contacts' });
    await search.click();
    await openPalette();
    await page.keyboard.press('Control+k');
    await expect.poll(() => dialog().count()).toBe(0);
    await openPalette();
    await page.keyboard.press('Escape');
    await expect.poll(() => dialog().count()).toBe(0);
    await expect.poll(() => search.evaluate((el) => el === document.activeElement)).toBe(true);
  });

  test.each([
    ['ten thousand characters', 'a'.repeat(10_000)],
    ['only punctuation', '!?.,;:()'],
    ['right-to-left text', 'שלום עולם'],
    ['a lone surrogate', 'x\ud800y'],
    ['"@" alone', '@'],
    ['">" alone', '>'],
  ])('%s gives a list or the empty message', async (_name, text) => {
    await createThroughPalette('Ann Lee', 'ann-lee');
    await openPalette();
    await input().evaluate((el: HTMLInputElement, value) => {
      el.value = value;
      el.dispatchEvent(new InputEvent('input', { bubbles: true }));
    }, text);
    const empty = dialog().getByText('No matching notes or commands.');
    await expect.poll(async () => (await options().count()) > 0 || (await empty.count()) === 1).toBe(true);
    expect(pageErrors).toEqual([]);
  });

  test('"@ann" searches people only, so the contacts list shows the empty message', async () => {
    await createThroughPalette('Ann Lee', 'ann-lee');
    await openPalette();
    await typeQuery('@ann');
    await dialog().getByText('No matching notes or commands.').waitFor();
  });

  test('a contact opened three times ranks above an equal match opened once, also after a reload', async () => {
    await createThroughPalette('Mira Alpha', 'mira-alpha');
    await createThroughPalette('Mira Bravo', 'mira-bravo');
    await openThroughPalette('mira bravo', 'Mira Bravo', 'mira-bravo');
    await openThroughPalette('mira bravo', 'Mira Bravo', 'mira-bravo');

    await openApp(page, served.url);
    await openPalette();
    await typeQuery('mira');
    await expect.poll(async () => (await labels()).slice(0, 2)).toEqual(['Mira Bravo', 'Mira Alpha']);

    await page.reload();
    await openApp(page, served.url);
    await openPalette();
    await typeQuery('mira');
    await expect.poll(async () => (await labels()).slice(0, 2)).toEqual(['Mira Bravo', 'Mira Alpha']);
  });

  test.each([
    ['wide', 1280, 860],
    ['phone', 390, 800],
  ])('screenshots at %s width, light and dark', async (name, width, height) => {
    await createThroughPalette('Ana Novak', 'ana-novak');
    await page.setViewportSize({ width, height });
    for (const scheme of ['light', 'dark'] as const) {
      await openApp(page, served.url);
      await useTheme(scheme);
      await openPalette();
      await typeQuery('an');
      await options().first().waitFor();
      await page.screenshot({ path: `/tmp/shots-palette/palette-${name}-${scheme}.png` });
      await page.keyboard.press('Escape');
    }
  });
});
