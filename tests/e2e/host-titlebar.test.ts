import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { BrowserContext } from 'playwright-core';
import { launchChromium } from './support/chromium';

// The title bar's layout in a real engine: the host's chrome script on a page of the app's origin
// with the page's title-bar style sheet, and nothing else.
const root = resolve(import.meta.dirname, '../..');
const chromeScript = readFileSync(resolve(root, 'host/src/chrome/titlebar.js'), 'utf8');
const styleSheet = readFileSync(resolve(root, 'web/assets/titlebar.css'), 'utf8');
const ORIGIN = 'http://kesto.localhost';

let browser: BrowserContext;

beforeAll(async () => {
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
});

interface Box {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

async function titleBar(appName: string, width: number) {
  const page = await browser.newPage();
  await page.setViewportSize({ width, height: 600 });
  await page.route(`${ORIGIN}/**`, (route) => {
    const css = route.request().url().endsWith('.css');
    return route.fulfill({
      contentType: css ? 'text/css' : 'text/html',
      body: css ? styleSheet : '<!doctype html><html><head><link rel="stylesheet" href="/titlebar.css"></head><body style="margin:0"></body></html>',
    });
  });
  // As the host injects it: the function expression called with the name as a JSON string.
  await page.addInitScript({ content: `${chromeScript}(${JSON.stringify(appName)});` });
  await page.goto(`${ORIGIN}/index.html`);
  await page.waitForSelector('.kesto-titlebar-drag');
  const boxes = await page.evaluate(() => {
    const plain = (r: DOMRect) => ({ left: r.left, right: r.right, top: r.top, bottom: r.bottom });
    const drag = document.querySelector('.kesto-titlebar-drag')!;
    const range = document.createRange();
    range.selectNodeContents(drag);
    return {
      bar: plain(document.querySelector('.kesto-titlebar')!.getBoundingClientRect()),
      drag: plain(drag.getBoundingClientRect()),
      text: plain(range.getBoundingClientRect()),
    };
  });
  await page.close();
  return boxes;
}

const middle = (box: Box, axis: 'x' | 'y') => (axis === 'x' ? (box.left + box.right) / 2 : (box.top + box.bottom) / 2);

describe('the drag area of the title bar', () => {
  test('shows a name that fits centred in the bar', async () => {
    const { bar, drag, text } = await titleBar('Brem Rovivi', 1100);
    expect(bar.bottom - bar.top).toBe(36);
    expect(Math.abs(middle(text, 'x') - middle(drag, 'x'))).toBeLessThan(1);
    expect(Math.abs(middle(text, 'y') - middle(bar, 'y'))).toBeLessThan(2);
  });

  test('keeps the start of a name that does not fit in view, still vertically centred', async () => {
    const { bar, drag, text } = await titleBar('Brem Rovivi with a name far too long for a narrow window', 340);
    expect(text.right).toBeGreaterThan(drag.right);
    expect(text.left).toBeGreaterThanOrEqual(drag.left);
    expect(Math.abs(middle(text, 'y') - middle(bar, 'y'))).toBeLessThan(2);
  });
});
