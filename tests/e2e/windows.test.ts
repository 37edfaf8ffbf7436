// Note windows in real Chromium: a contact opens in a popup that takes the open
// vault's key (no passphrase), both windows see each other's writes, a lock in
// one saves the other's draft and locks both, and a reload rejoins the session.

import { afterAll, beforeAll, expect, test } from 'vitest';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { serveDist, type Served } from './support/static-server';
import { createContact, openApp, rowTitles } from './support/contacts';
import { storedEnvelope } from './support/vault';

const PASS = 'a quiet harbour at dawn';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let main: Page;
let note: Page;

beforeAll(async () => {
  served = await serveDist();
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  main = await context.newPage();
  main.on('dialog', (dialog) => void dialog.dismiss());
});

afterAll(async () => {
  await browser?.close();
  await served?.stop();
});

const contactPanel = (page: Page) => page.getByRole('complementary', { name: 'Contact', exact: true });

async function unlock(page: Page) {
  await page.getByLabel('Passphrase').fill(PASS);
  await page.getByRole('button', { name: 'Unlock your space' }).click();
}

async function library(page: Page) {
  await page.evaluate(() => (location.hash = '#/notes?library=all'));
  await page.getByRole('searchbox', { name: 'Search contacts' }).waitFor();
}

test('a contact opens in a new window without the passphrase', async () => {
  await openApp(main, served.url);
  await createContact(main, { name: 'Ana Novak' });
  await main.waitForURL(/#\/notes\/ana-novak/);
  // Protection on: the note window must still open without asking.
  await main.getByRole('navigation', { name: 'Application tools' }).getByRole('button', { name: 'Lock' }).click();
  const prompt = main.getByRole('dialog', { name: 'Turn on password protection' });
  await prompt.getByLabel('New passphrase').fill(PASS);
  await prompt.getByLabel('Repeat passphrase').fill(PASS);
  await prompt.getByRole('button', { name: 'Continue' }).click();
  await unlock(main);
  await main.goto(`${served.url}#/notes/ana-novak`);
  await contactPanel(main).or(main.getByRole('button', { name: 'First pane actions' })).first().waitFor();

  const popup = main.waitForEvent('popup');
  await main.getByRole('button', { name: 'First pane actions' }).click();
  await main.getByRole('menuitem', { name: 'Open active tab in new window' }).click();
  note = await popup;
  note.on('dialog', (dialog) => void dialog.dismiss());
  await note.waitForURL((url) => url.searchParams.has('kesto-session') && url.searchParams.has('kesto-note') && !url.searchParams.has('kesto-window'));
  // The contact's own panel, in focus mode: not the library with the contact selected.
  await note.waitForURL(/#\/notes\/ana-novak\?view=pane$/);
  await expect.poll(() => contactPanel(note).getByLabel('Name', { exact: true }).inputValue()).toBe('Ana Novak');
  expect(await note.locator('.workspace.focus-mode').count()).toBe(1);
  expect(await note.getByRole('searchbox', { name: 'Search contacts' }).count()).toBe(0);
  expect(await note.getByRole('button', { name: 'Unlock your space' }).count()).toBe(0);
  expect(new URL(note.url()).searchParams.get('kesto-session')).toBe(new URL(main.url()).searchParams.get('kesto-session'));
});

test('a contact created in one window appears in the other', async () => {
  await library(note);
  await createContact(main, { name: 'Bea Kovač' });
  await expect.poll(() => rowTitles(note), { timeout: 10_000 }).toContain('Bea Kovač');
});

test('Ctrl+Shift+L in one window saves the other window’s draft, and both lock', async () => {
  await note.goto(`${note.url().split('#')[0]}#/notes/ana-novak?view=pane`);
  const phone = contactPanel(note).getByLabel('Phone', { exact: true });
  await phone.waitFor();
  // The draft's own autosave never comes: only the lock can save it.
  await context.clock.install();
  await context.clock.pauseAt(Date.now() + 60_000);
  await phone.fill('+386 51 555 444');
  expect(await contactPanel(note).getByRole('status').first().textContent()).toBe('Unsaved changes');
  const before = await storedEnvelope(main);
  const reloaded = Promise.all([note.waitForEvent('load'), main.waitForEvent('load')]);
  await main.keyboard.press('Control+Shift+L');
  await reloaded;
  await context.clock.resume();
  await note.getByRole('button', { name: 'Unlock your space' }).waitFor({ timeout: 30_000 });
  await main.getByRole('button', { name: 'Unlock your space' }).waitFor({ timeout: 30_000 });
  expect(await storedEnvelope(main)).not.toBe(before);

  await unlock(note);
  await expect.poll(() => contactPanel(note).getByLabel('Phone', { exact: true }).inputValue(), { timeout: 30_000 }).toBe('+386 51 555 444');
});

test('after a reload both windows are in the session again', async () => {
  await unlock(main);
  await library(main);
  await library(note);
  expect(new URL(note.url()).searchParams.get('kesto-session')).toBe(new URL(main.url()).searchParams.get('kesto-session'));
  await createContact(main, { name: 'Cene Zupan' });
  await expect.poll(() => rowTitles(note), { timeout: 10_000 }).toContain('Cene Zupan');
});
