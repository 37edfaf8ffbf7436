import { afterAll, beforeAll, expect, test } from 'vitest';
import type { BrowserContext } from 'playwright-core';
import { launchChromium } from './support/chromium';
import { serveDist, type Served } from './support/static-server';

let served: Served;
let browser: BrowserContext;

beforeAll(async () => {
  served = await serveDist();
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop();
});

test('the built page starts in a plain browser without script errors', async () => {
  const page = await browser.newPage();
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(served.url);
  await expect.poll(() => page.locator('#app').textContent()).not.toBe('');
  expect(errors).toEqual([]);
});
