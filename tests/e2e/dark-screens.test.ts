// The notes and record screens in the app's own dark theme, wide and at phone
// width: screenshots to look at, and text that stays readable on its
// background (contrast of at least 4.5:1 for body text, 3:1 for muted text).

import { mkdirSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Browser } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp } from './support/contacts';
import { contrastOf, useTheme } from './support/contrast';

const SHOTS = '/tmp/shots-finish';

let served: Served;
let browser: Browser;

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

const MARKDOWN = [
  '# Plans',
  '',
  'Met at the **lake**; see [the site](https://example.org) and #garden.',
  '',
  '- [ ] call back',
  '- [x] send photos',
  '',
  '| Item | Cost |',
  '| --- | ---: |',
  '| Tent | 120 |',
  '',
  '> [!WARNING] Mind',
  '> the step',
  '',
  '```',
  'code block',
  '```',
].join('\n');

describe('dark theme', () => {
  test('tree, read view, editor, palette and record page: screenshots wide and phone, readable text', async () => {
    mkdirSync(SHOTS, { recursive: true });
    const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
    const page = await context.newPage();
    page.on('dialog', (dialog) => void dialog.dismiss());
    await openApp(page, served.url);
    await createContact(page, { name: 'Ana' });
    await page.waitForURL((url) => url.hash.startsWith('#/notes/ana'));
    const readView = page.getByRole('region', { name: 'Notes. Edit' });
    await readView.click();
    await page.getByRole('textbox', { name: 'Notes', exact: true }).fill(MARKDOWN);
    await page.keyboard.press('Escape');
    await readView.getByRole('heading', { name: 'Plans' }).waitFor();
    // Activity on the own person's page: renamed here.
    await page.goto(`${served.url}#/rovivi/me`);
    const record = page.locator('article.record-page');
    await record.waitFor();
    await record.locator('.record-title').click();
    await record.locator('.record-title-input').fill('Tovik Kos');
    await record.locator('.record-title-input').press('Enter');
    await record.locator('.activity-line').waitFor();
    await useTheme(page, 'dark');

    const low: string[] = [];
    const check = async (name: string, selector: string, least: number) => {
      const ratio = await contrastOf(page, selector);
      if (ratio < least) low.push(`${name}: ${ratio.toFixed(2)}`);
    };

    for (const [size, width] of [['wide', 1280], ['phone', 390]] as const) {
      await page.setViewportSize({ width, height: 860 });
      // The app reads the new width on its resize event, which runs before the next frames; shrinking
      // into the phone layout on a notes page would open the phone sidebar over the read view.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

      await page.goto(`${served.url}#/notes/ana?view=pane`);
      await readView.getByRole('heading', { name: 'Plans' }).waitFor();
      await page.screenshot({ path: `${SHOTS}/read-dark-${size}.png` });
      await check(`read view text (${size})`, '.note-read p', 4.5);
      await check(`read view table cell (${size})`, '.note-read td', 4.5);
      await check(`read view callout (${size})`, '.note-read .md-callout p', 4.5);
      await check(`read view code (${size})`, '.note-read pre code', 4.5);

      await readView.click({ position: { x: 5, y: 5 } });
      const area = page.getByRole('textbox', { name: 'Notes', exact: true });
      await area.waitFor();
      await page.screenshot({ path: `${SHOTS}/editor-dark-${size}.png` });
      await check(`editor text (${size})`, '.note-textarea', 4.5);
      await check(`editor hint (${size})`, '.note-hint', 3);
      await page.keyboard.press('Escape');
      await readView.waitFor();

      await page.goto(`${served.url}#/notes`);
      const tree = page.getByRole('tree', { name: 'Notes folders' });
      if (!(await tree.isVisible())) await page.keyboard.press('Control+Shift+E');
      await tree.waitFor();
      await page.screenshot({ path: `${SHOTS}/tree-dark-${size}.png` });
      await check(`tree row (${size})`, '[role="tree"] [role="treeitem"]', 4.5);

      await page.keyboard.press('Escape');
      await page.keyboard.press('Control+k');
      const palette = page.getByRole('dialog', { name: 'Search contacts and commands' });
      await palette.getByRole('combobox').fill('an');
      await palette.getByRole('option').first().waitFor();
      await page.screenshot({ path: `${SHOTS}/palette-dark-${size}.png` });
      await check(`palette row (${size})`, '.palette-label', 4.5);
      await page.keyboard.press('Escape');

      await page.goto(`${served.url}#/rovivi/me`);
      await record.waitFor();
      await record.locator('.activity-line').click();
      await record.locator('.activity-row').first().waitFor();
      await page.screenshot({ path: `${SHOTS}/record-dark-${size}.png`, fullPage: true });
      await check(`record title (${size})`, '.record-title', 4.5);
      await check(`record property label (${size})`, '.property-label', 3);
      await check(`record activity (${size})`, '.activity-what', 4.5);
    }
    expect(low).toEqual([]);
    await context.close();
  });
});
