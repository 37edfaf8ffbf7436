// The page stays responsive while a large file is read and stored and while a
// large photo is normalised: long tasks (50 ms and more) observed in real
// Chromium, with the scripts the long animation frames blame for them.

import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp } from './support/contacts';
import { png } from './support/images';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

beforeAll(async () => {
  ({ served, browser } = await startServedChromium());
  context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  page = await context.newPage();
  await page.addInitScript(PLACE);
  await openApp(page, served.url);
});
afterAll(() => stopServedChromium(served, browser));

interface Observed {
  tasks: number[];
  scripts: { duration: number; source: string }[];
}

/** Starts collecting long tasks and the scripts of long animation frames. */
function observe(page: Page): Promise<void> {
  return page.evaluate(() => {
    const seen: { tasks: number[]; scripts: { duration: number; source: string }[] } = { tasks: [], scripts: [] };
    (window as unknown as { __observed: typeof seen }).__observed = seen;
    new PerformanceObserver((list) => seen.tasks.push(...list.getEntries().map((entry) => Math.round(entry.duration)))).observe({ type: 'longtask' });
    new PerformanceObserver((list) => {
      for (const frame of list.getEntries() as unknown as { scripts: { duration: number; sourceFunctionName: string; sourceURL: string; invoker: string }[] }[]) {
        for (const script of frame.scripts) {
          if (script.duration < 30) continue;
          const file = script.sourceURL.split('/').pop() ?? '';
          seen.scripts.push({ duration: Math.round(script.duration), source: `${script.invoker} ${script.sourceFunctionName || '?'} (${file})` });
        }
      }
    }).observe({ type: 'long-animation-frame' });
  });
}

/** Puts the file kept on the page under `key` into a file input, as the file dialog would before it reports the choice. */
declare function place(input: HTMLInputElement, key: string): void;
const PLACE = `window.place = (input, key) => {
  const transfer = new DataTransfer();
  transfer.items.add(window[key]);
  input.files = transfer.files;
};`;
const choose = (input: HTMLInputElement) => void input.dispatchEvent(new Event('change', { bubbles: true }));

/** What was observed since `observe`, after the page had one more frame to report it. */
async function observed(page: Page): Promise<Observed> {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  return page.evaluate(() => (window as unknown as { __observed: Observed }).__observed);
}

function report(what: string, seen: Observed): number {
  const longest = Math.max(0, ...seen.tasks);
  console.log(`${what}: ${seen.tasks.length} long tasks, longest ${longest} ms [${seen.tasks.join(', ')}]`);
  for (const script of seen.scripts) console.log(`  script ${script.duration} ms: ${script.source}`);
  return longest;
}

describe('long tasks', () => {
  test('attaching a 5 MB file and normalising a 4000 × 3000 photo keep tasks short', async () => {
    await createContact(page, { name: 'Ana' });
    await page.waitForURL(/#\/notes\/ana/);
    await page.goto(`${served.url}#/notes/ana?view=pane`);
    const panel = page.locator('.contact-panel').first();
    await panel.getByRole('button', { name: 'Contact actions' }).click();
    await page.getByRole('menuitem', { name: 'Add files' }).click();
    const attachments = page.getByRole('region', { name: 'Note attachments' });

    // The files are made in the page before observing, so the test's own transfer of them is not counted.
    await page.evaluate(() => {
      // Incompressible bytes, so that nothing along the way gets an easy ride.
      const bytes = new Uint8Array(5 * 1024 * 1024);
      for (let i = 0, x = 2463534242; i < bytes.length; i++) {
        x ^= x << 13;
        x ^= x >>> 17;
        x ^= x << 5;
        bytes[i] = x & 255;
      }
      (window as unknown as { __file: File }).__file = new File([bytes], 'scan.bin', { type: 'application/octet-stream' });
    });
    const photo = png(4000, 3000, (x, y) => [(x * 7) & 255, (y * 5) & 255, (x ^ y) & 255]);
    await page.evaluate((base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      (window as unknown as { __photo: File }).__photo = new File([bytes], 'big.png', { type: 'image/png' });
    }, photo.toString('base64'));

    const fileInput = attachments.getByLabel('Attach files');
    await fileInput.evaluate((input: HTMLInputElement) => place(input, '__file'));
    await observe(page);
    await fileInput.evaluate(choose);
    await attachments.getByRole('button', { name: 'Download scan.bin' }).waitFor({ timeout: 60_000 });
    const fileLongest = report('5 MB attachment', await observed(page));

    const photoInput = panel.getByLabel('Profile photo', { exact: true });
    await photoInput.evaluate((input: HTMLInputElement) => place(input, '__photo'));
    await observe(page);
    await photoInput.evaluate(choose);
    await panel.getByRole('button', { name: 'Change photo' }).waitFor({ timeout: 60_000 });
    const photoLongest = report(`${(photo.length / 1048576).toFixed(1)} MB 4000 × 3000 photo`, await observed(page));

    // Reading, encoding and writing the file go in slices now (a single task of over two seconds
    // before). What is left: encrypting and storing a commit that carries the whole notebook,
    // in a few tasks of a few hundred milliseconds on this shared machine.
    expect(fileLongest).toBeLessThan(1000);
    expect(photoLongest).toBeLessThan(1000);
  }, 120_000);
});
