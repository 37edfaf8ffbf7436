// Files attached to a contact, in real Chromium against the page the host
// serves: attach two, download one (the same bytes), remove the other.

import { readFileSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { serveDist, type Served } from './support/static-server';
import { createContact, openApp } from './support/contacts';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

beforeAll(async () => {
  served = await serveDist();
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 860 } });
  page = await context.newPage();
  await openApp(page, served.url);
});

afterAll(async () => {
  await browser?.close();
  await served?.stop();
});

describe('attachments', () => {
  test('attach two files, download one with the same bytes, remove the other', async () => {
    await createContact(page, { name: 'Rok' });
    await page.waitForURL(/#\/notes\/rok/);
    // The note menu of pane 1 opens the contact full width and reveals its attachment controls there.
    await page.getByRole('group', { name: 'Tabs and pane controls' }).first().getByRole('button', { name: 'Contact actions' }).click();
    await page.getByRole('menuitem', { name: 'Add files' }).click();
    await page.waitForURL(/#\/notes\/rok\?view=pane/);
    const attachments = page.getByRole('region', { name: 'Note attachments' });
    await expect.poll(() => attachments.getByLabel('Attach files').evaluate((input) => input === document.activeElement)).toBe(true);
    const bytes = Buffer.from(Array.from({ length: 5000 }, (_, i) => (i * 37) % 256));
    await attachments.getByLabel('Attach files').setInputFiles([
      { name: 'scan.bin', mimeType: 'weird', buffer: bytes },
      { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('<script>alert(1)</script>') },
    ]);
    const list = attachments.getByRole('list', { name: 'Attached files' });
    await expect.poll(() => list.getByRole('listitem').count()).toBe(2);
    expect(await list.getByRole('listitem').first().textContent()).toContain('5 KB · application/octet-stream');

    const url = page.url();
    const [download] = await Promise.all([page.waitForEvent('download'), list.getByRole('button', { name: 'Download scan.bin' }).click()]);
    expect(download.suggestedFilename()).toBe('scan.bin');
    expect(readFileSync((await download.path())!)).toEqual(bytes);
    expect(page.url()).toBe(url);

    // By keyboard: Escape closes the controls, Tab reaches the row's buttons, the question answers to Enter.
    await attachments.getByLabel('Attach files').press('Escape');
    await attachments.getByRole('button', { name: 'Close attachment controls' }).waitFor({ state: 'detached' });
    await list.getByRole('button', { name: 'Remove notes.txt' }).focus();
    await page.keyboard.press('Enter');
    await page.getByRole('button', { name: 'Remove file' }).press('Enter');
    await expect.poll(() => list.getByRole('listitem').allTextContents()).toEqual([expect.stringContaining('scan.bin')]);
    expect(await page.evaluate(() => document.activeElement?.closest('[aria-label="Note attachments"]') !== null)).toBe(true);
    // Still there after a reload: stored in the vault.
    await page.reload();
    await page.getByRole('button', { name: 'Download scan.bin' }).waitFor();
  });
});
