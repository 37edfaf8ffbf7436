// The everyday paths of the whole app at 2,000 and 10,000 contacts, in real
// Chromium against the page the real host serves: start-up to the app and to
// the list, creating a contact (click on "Create contact" until the new
// contact shows in the details sidebar), and one keystroke in a contact's
// notes (script time per key, Chromium's ScriptDuration, as the search bench).
//
// Needs `make build` (the host). Run: npx tsx bench/app.ts

import { resolve } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { serveApp } from '../tests/e2e/support/host';
import { bundleForPage, median } from './support';

// Sizes may be given on the command line: npx tsx bench/app.ts 2000
const SIZES = process.argv.slice(2).map(Number).filter((n) => n > 0);
if (SIZES.length === 0) SIZES.push(2_000, 10_000);
const STARTS = 3;
const CREATES = 5;
const KEYS = 'met for coffee at the market';

const worst = (values: number[]) => Math.max(...values);
const ms = (value: number) => `${value.toFixed(0)} ms`;

// Marks, in page time, when the shell and the first contact row first show.
const START_MARKS = `(() => {
  const marks = (window.__startMarks = {});
  const look = () => {
    if (marks.app === undefined && document.querySelector('.workspace')) marks.app = performance.now();
    if (marks.list === undefined && document.querySelector('.contact-selection-row')) marks.list = performance.now();
    if (marks.list !== undefined) observer.disconnect();
  };
  const observer = new MutationObserver(look);
  observer.observe(document, { subtree: true, childList: true });
})();`;

interface Marks {
  app?: number;
  list?: number;
}

async function startUp(page: Page, url: string): Promise<Marks> {
  // A change of hash alone would not load the page again.
  await page.goto('about:blank');
  await page.goto(`${url}#/notes?library=all`);
  await page.locator('.contact-selection-row').first().waitFor({ timeout: 120_000 });
  return page.evaluate(() => (window as unknown as { __startMarks: Marks }).__startMarks);
}

/** From the press on "Create contact" until the details sidebar shows the new name. */
async function createOne(page: Page, name: string): Promise<number> {
  await page.getByRole('searchbox', { name: 'Search contacts' }).click();
  await page.keyboard.press('Control+n');
  const panel = page.getByRole('complementary', { name: 'New contact' });
  await panel.getByLabel('Name', { exact: true }).fill(name);
  const create = panel.getByRole('button', { name: 'Create contact' });
  await create.evaluate((button, wanted) => {
    const bench = window as unknown as { __created: Promise<number> };
    bench.__created = new Promise<number>((done) => {
      let start = 0;
      button.addEventListener('pointerdown', () => (start = performance.now()), { capture: true, once: true });
      const shown = () => {
        const details = document.querySelector('[aria-label="Contact details"] input[aria-label="Name"]') as HTMLInputElement | null;
        if (start && details?.value === wanted) {
          observer.disconnect();
          done(performance.now() - start);
        }
      };
      const observer = new MutationObserver(shown);
      observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    });
  }, name);
  await create.click();
  return page.evaluate(() => (window as unknown as { __created: Promise<number> }).__created);
}

async function notesKeystrokes(page: Page, url: string): Promise<number[]> {
  await page.goto(`${url}#/notes/contact-7?view=pane`);
  const notes = page.getByRole('textbox', { name: 'Notes', exact: true }).first();
  await notes.click({ timeout: 60_000 });
  await page.keyboard.press('End');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const script = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return (metrics.find((m) => m.name === 'ScriptDuration')?.value ?? 0) * 1000;
  };
  const settle = () => page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  const idle: number[] = [];
  for (let i = 0; i < 10; i++) {
    const before = await script();
    await settle();
    idle.push((await script()) - before);
  }
  const overhead = median(idle);
  const perKey: number[] = [];
  for (const char of KEYS) {
    const before = await script();
    await page.keyboard.type(char);
    await settle();
    perKey.push(Math.max(0, (await script()) - before - overhead));
  }
  await cdp.detach();
  return perKey;
}

async function measure(browser: Browser, seed: string, contacts: number): Promise<void> {
  const served = await serveApp();
  const context = await browser.newContext({ bypassCSP: true, viewport: { width: 1512, height: 900 } });
  try {
    // tsx names the functions it compiles with a helper the page lacks.
    await context.addInitScript('window.__name = (f) => f;');
    const page = await context.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    // A path the app does not run on: the vault is seeded before the app first opens.
    await page.goto(`${served.url}bench-seed`);
    await page.addScriptTag({ content: seed });
    await page.evaluate((n) => window.seedAppVault(n), contacts);
    await context.addInitScript(START_MARKS);

    const apps: number[] = [];
    const lists: number[] = [];
    for (let i = 0; i < STARTS; i++) {
      const marks = await startUp(page, served.url);
      apps.push(marks.app ?? Number.NaN);
      lists.push(marks.list ?? Number.NaN);
    }
    const creates: number[] = [];
    for (let i = 0; i < CREATES; i++) {
      creates.push(await createOne(page, `Bench person ${i}`));
      await page.goto(`${served.url}#/notes?library=all`);
      await page.locator('.contact-selection-row').first().waitFor({ timeout: 120_000 });
    }
    const keys = await notesKeystrokes(page, served.url);
    console.log(`app, ${contacts.toLocaleString('en')} contacts, in Chromium against the host`);
    console.log(`  start-up: to the app median ${ms(median(apps))} (worst ${ms(worst(apps))}) · to the list median ${ms(median(lists))} (worst ${ms(worst(lists))})`);
    console.log(`  create a contact: median ${ms(median(creates))} · worst ${ms(worst(creates))}`);
    console.log(`  keystroke in a contact's notes: median ${median(keys).toFixed(1)} ms · worst ${worst(keys).toFixed(1)} ms script time`);
  } finally {
    await context.close();
    await served.stop();
  }
}

async function main(): Promise<void> {
  const seed = await bundleForPage(resolve(import.meta.dirname, 'app.page.ts'), 'appBench');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    for (const contacts of SIZES) await measure(browser, seed, contacts);
  } finally {
    await browser.close();
  }
}

await main();
