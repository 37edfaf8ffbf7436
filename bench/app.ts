// The everyday paths of the whole app at 2,000 and 10,000 contacts against the
// page the real host serves, in real Chromium and, on a display, in WebKitGTK
// (the engine the host embeds) side by side: start-up to the app and to the
// list, creating a contact (click on "Create contact" until the new contact
// shows in the details sidebar), and, in Chromium only, one keystroke in a
// contact's notes (script time per key, Chromium's ScriptDuration, as the
// search bench).
//
// Needs `make build` (the host).
// Run: npx tsx bench/app.ts [sizes…]                                (Chromium only without a display)
//      scripts/host/with-display.sh npx tsx bench/app.ts [sizes…]   (Chromium and WebKitGTK)
//      npx tsx bench/app.ts --note-windows [sizes…]                 (only the note window, in Chromium)
//      npx tsx bench/app.ts --window-commits [sizes…]               (only a note window's commits seen by its opener)

import { resolve } from 'node:path';
import { chromium, type Browser, type Page } from 'playwright-core';
import { serveApp } from '../tests/e2e/support/host';
import { LIST_ROUTE, START_MARKS, timeCreates, timeStarts, type AppFigures, type Marks } from './app.marks';
import { measureInWebKit } from './app.webkit';
import { noteWindows, windowCommits } from './app.windows';
import { keystrokeMeter } from './scriptTime';
import { bundleForPage, median } from './support';
import { webkitAvailable } from './webkit';

// Sizes may be given on the command line: npx tsx bench/app.ts 2000
const SIZES = process.argv.slice(2).map(Number).filter((n) => n > 0);
const ONLY_NOTE_WINDOWS = process.argv.includes('--note-windows');
const ONLY_WINDOW_COMMITS = process.argv.includes('--window-commits');
if (SIZES.length === 0) SIZES.push(2_000, 10_000);
const KEYS = 'met for coffee at the market';

const worst = (values: number[]) => Math.max(...values);

async function startUp(page: Page, url: string): Promise<Marks> {
  // A change of hash alone would not load the page again.
  await page.goto('about:blank');
  await page.goto(`${url}${LIST_ROUTE}`);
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
  // The notes show rendered until clicked; the text area comes then.
  await page.getByRole('region', { name: 'Notes. Edit' }).first().click({ timeout: 60_000 });
  const notes = page.getByRole('textbox', { name: 'Notes', exact: true }).first();
  await notes.click({ timeout: 60_000 });
  await page.keyboard.press('End');
  const meter = await keystrokeMeter(page);
  const perKey: number[] = [];
  for (const char of KEYS) perKey.push(await meter.type(char));
  await meter.detach();
  return perKey;
}

async function inChromium(browser: Browser, url: string, seed: string, contacts: number): Promise<AppFigures> {
  const context = await browser.newContext({ bypassCSP: true, viewport: { width: 1512, height: 900 } });
  try {
    // tsx names the functions it compiles with a helper the page lacks.
    await context.addInitScript('window.__name = (f) => f;');
    const page = await context.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    // A path the app does not run on: the vault is seeded before the app first opens.
    await page.goto(`${url}bench-seed`);
    await page.addScriptTag({ content: seed });
    await page.evaluate((n) => window.seedAppVault(n), contacts);
    await context.addInitScript(START_MARKS);
    if (ONLY_NOTE_WINDOWS) return { apps: [], lists: [], creates: [], noteWindows: await noteWindows(page, url) };
    if (ONLY_WINDOW_COMMITS) return { apps: [], lists: [], creates: [], commits: await windowCommits(page, url) };

    const { apps, lists } = await timeStarts(() => startUp(page, url));
    const creates = await timeCreates((name) => createOne(page, name), async () => {
      await page.goto(`${url}${LIST_ROUTE}`);
      await page.locator('.contact-selection-row').first().waitFor({ timeout: 120_000 });
    });
    const keys = await notesKeystrokes(page, url);
    return { apps, lists, creates, keys, noteWindows: await noteWindows(page, url), commits: await windowCommits(page, url) };
  } finally {
    await context.close();
  }
}

const spread = (values: number[], digits = 0) =>
  `median ${median(values).toFixed(digits)} ms · worst ${worst(values).toFixed(digits)} ms`;

function report(contacts: number, engines: [string, AppFigures][]): void {
  const all: [string, (f: AppFigures) => string][] = [
    ['start-up to the app', (f) => spread(f.apps)],
    ['start-up to the list', (f) => spread(f.lists)],
    ['create a contact', (f) => spread(f.creates)],
    ["keystroke in a contact's notes (script time)", (f) => (f.keys ? spread(f.keys, 1) : '— (Chromium reports script time only)')],
    ['open a contact in a note window until usable', (f) => (f.noteWindows ? spread(f.noteWindows) : '— (measured in Chromium)')],
    ['a note window\'s commit until its opener shows it', (f) => (f.commits ? spread(f.commits.visible) : '— (measured in Chromium)')],
    ['the opener\'s longest task meanwhile (0: none over 50 ms)', (f) => (f.commits ? spread(f.commits.longest) : '— (measured in Chromium)')],
  ];
  const rows = ONLY_NOTE_WINDOWS ? all.slice(-3, -2) : ONLY_WINDOW_COMMITS ? all.slice(-2) : all;
  console.log(`app, ${contacts.toLocaleString('en')} contacts, against the host`);
  console.log(`| path | ${engines.map(([engine]) => engine).join(' | ')} |`);
  console.log(`|---|${engines.map(() => '---').join('|')}|`);
  for (const [path, cell] of rows) console.log(`| ${path} | ${engines.map(([, figures]) => cell(figures)).join(' | ')} |`);
}

async function measure(browser: Browser, seed: string, contacts: number): Promise<void> {
  const served = await serveApp();
  try {
    const engines: [string, AppFigures][] = [['Chromium', await inChromium(browser, served.url, seed, contacts)]];
    if (webkitAvailable() && !ONLY_NOTE_WINDOWS && !ONLY_WINDOW_COMMITS) engines.push(['WebKitGTK', await measureInWebKit(served.url, seed, contacts)]);
    report(contacts, engines);
    if (!webkitAvailable()) console.log('WebKitGTK skipped: no display (run under scripts/host/with-display.sh).');
  } finally {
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
