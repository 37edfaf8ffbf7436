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
    const panel = page.locator('.contact-panel').filter({ has: page.getByLabel('Profile photo', { exact: true }) }).first();
    await panel.getByRole('button', { name: 'Contact actions' }).click();
    await page.getByRole('menuitem', { name: 'Add files' }).click();
    const attachments = panel.getByRole('region', { name: 'Note attachments' });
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

    await list.getByRole('button', { name: 'Remove notes.txt' }).click();
    await page.getByRole('button', { name: 'Remove file' }).click();
    await expect.poll(() => list.getByRole('listitem').allTextContents()).toEqual([expect.stringContaining('scan.bin')]);
    // Still there after a reload: stored in the vault.
    await page.reload();
    await page.locator('.contact-row-main').filter({ hasText: 'Rok' }).click();
    await page.getByRole('button', { name: 'Download scan.bin' }).waitFor();
  });
});
