// The notes and record screens in the app's own dark theme, wide and at phone
// width: screenshots to look at, and text that stays readable on its
// background (contrast of at least 4.5:1 for body text, 3:1 for muted text).

import { mkdirSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp } from './support/contacts';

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

/** The contrast of an element's text against the first opaque background behind it. */
function contrastOf(page: Page, selector: string): Promise<number> {
  return page.locator(selector).first().evaluate((element) => {
    const probe = document.createElement('canvas').getContext('2d')!;
    const rgba = (color: string): number[] => {
      probe.clearRect(0, 0, 1, 1);
      probe.fillStyle = '#000';
      probe.fillStyle = color;
      probe.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = probe.getImageData(0, 0, 1, 1).data;
      return [r!, g!, b!, a! / 255];
    };
    const luminance = ([r, g, b]: number[]) => {
      const lin = (c: number) => ((c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
      return 0.2126 * lin(r!) + 0.7152 * lin(g!) + 0.0722 * lin(b!);
    };
    const text = rgba(getComputedStyle(element).color);
    let back: number[] = [0, 0, 0, 0];
    for (let node: Element | null = element; node && back[3]! < 1; node = node.parentElement) {
      const color = getComputedStyle(node).backgroundColor;
      if (color === 'rgba(0, 0, 0, 0)' || color === 'transparent') continue;
      back = rgba(color);
    }
    if (back[3]! < 1) back = rgba(getComputedStyle(document.documentElement).backgroundColor || '#fff');
    const [a, b] = [luminance(text), luminance(back)].sort((x, y) => y - x);
    return (a! + 0.05) / (b! + 0.05);
  });
}

async function useDarkTheme(page: Page): Promise<void> {
  const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
  if ((await theme()) !== 'dark') await page.getByRole('button', { name: 'Switch colour theme' }).click();
  await expect.poll(theme).toBe('dark');
}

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
    await useDarkTheme(page);

    const low: string[] = [];
    const check = async (name: string, selector: string, least: number) => {
      const ratio = await contrastOf(page, selector);
      if (ratio < least) low.push(`${name}: ${ratio.toFixed(2)}`);
    };

    for (const [size, width] of [['wide', 1280], ['phone', 390]] as const) {
      await page.setViewportSize({ width, height: 860 });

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
