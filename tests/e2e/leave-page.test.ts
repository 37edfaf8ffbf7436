// Leaving the page in a plain browser right after typing, against the page the
// real host serves: the browser asks to stay while a save is still to come, and
// staying lets the save finish.

import { afterAll, beforeAll, expect, test } from 'vitest';
import { chromium, type Browser, type Dialog } from 'playwright-core';
import { createContact, openApp } from './support/contacts';
import { serveApp, type Served } from './support/host';

let served: Served;
let browser: Browser;

beforeAll(async () => {
  served = await serveApp();
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
});

afterAll(async () => {
  await browser?.close();
  await served?.stop();
});

test('a reload right after typing asks to stay; staying stores the whole value', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  const page = await context.newPage();
  const dialogs: Dialog[] = [];
  page.on('dialog', (dialog) => {
    dialogs.push(dialog);
    void dialog.dismiss();
  });
  await openApp(page, served.url);
  await createContact(page, { name: 'Ana Novak' });
  await page.waitForURL(/#\/notes\/ana-novak/);
  const contact = `${served.url}#/notes/ana-novak?view=pane`;
  await page.goto(contact);
  const panel = page.getByRole('complementary', { name: 'Contact', exact: true });
  // The autosave pause never ends by itself here: the reload comes while it runs.
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 60_000);
  await panel.getByLabel('Phone', { exact: true }).fill('+386 51 555 444');
  expect(await panel.getByRole('status').first().textContent()).toBe('Unsaved changes');

  const asked = page.waitForEvent('dialog');
  await page.evaluate(() => queueMicrotask(() => location.reload()));
  await asked;
  expect(dialogs.map((dialog) => dialog.type())).toEqual(['beforeunload']);
  await page.clock.resume();
  await expect.poll(() => panel.getByRole('status').first().textContent()).toBe('Saved on this device');

  await page.reload();
  await page.goto(contact);
  await expect.poll(() => page.getByRole('complementary', { name: 'Contact', exact: true }).getByLabel('Phone', { exact: true }).inputValue()).toBe('+386 51 555 444');
  expect(dialogs).toHaveLength(1);
  await context.close();
});
