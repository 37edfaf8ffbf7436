// The Files panel at 10,000 contacts in 500 folders against the page the real
// host serves, in real Chromium: opening the panel (from a press on the rail's
// Files button until the tree's rows are in the page, and how many rows are
// rendered), and expanding a folder of 2,000 contacts (from the key press
// until its rows are in the page).
//
// Needs `make build` (the host). Run: npx tsx bench/notes-tree.ts

import { resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { serveApp } from '../tests/e2e/support/host';
import { bundleForPage, median } from './support';

const CONTACTS = 10_000;
const FOLDERS = 500;
const BIG = 2_000;
const ROUNDS = 7;

const spread = (values: number[]) => `median ${median(values).toFixed(1)} ms · worst ${Math.max(...values).toFixed(1)} ms`;

/** Arms a watch in the page: milliseconds from the next press of the event until `done()` holds after a DOM change. */
const WATCH = `(watch) => {
  const [event, test] = watch;
  window.__took = new Promise((settle) => {
    let start = 0;
    addEventListener(event, () => (start = performance.now()), { capture: true, once: true });
    const observer = new MutationObserver(() => {
      if (start && new Function('return ' + test)()) {
        observer.disconnect();
        settle(performance.now() - start);
      }
    });
    observer.observe(document, { subtree: true, childList: true, attributes: true });
  });
}`;

async function main(): Promise<void> {
  const seed = await bundleForPage(resolve(import.meta.dirname, 'notes-tree.page.ts'), 'treeBench');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  const served = await serveApp();
  try {
    const context = await browser.newContext({ bypassCSP: true, viewport: { width: 1512, height: 900 } });
    await context.addInitScript('window.__name = (f) => f;');
    const page = await context.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.goto(`${served.url}bench-seed`);
    await page.addScriptTag({ content: seed });
    await page.evaluate(([c, f, b]) => window.seedTreeVault(c!, f!, b!), [CONTACTS, FOLDERS, BIG]);
    await page.goto(`${served.url}#/notes?library=all`);
    const tree = page.getByRole('tree', { name: 'Notes folders' });
    await tree.waitFor({ timeout: 120_000 });

    const opens: number[] = [];
    const recents: number[] = [];
    let rendered = 0;
    for (let round = 0; round < ROUNDS; round++) {
      await page.evaluate(`(${WATCH})(['pointerdown', "document.querySelector('[role=tree]') === null"])`);
      await page.getByRole('button', { name: 'Recent contacts', exact: true }).click();
      recents.push(await page.evaluate(() => (window as unknown as { __took: Promise<number> }).__took));
      await page.evaluate(`(${WATCH})(['pointerdown', "document.querySelectorAll('[role=treeitem]').length > 1"])`);
      await page.getByRole('button', { name: 'Contact folders', exact: true }).click();
      opens.push(await page.evaluate(() => (window as unknown as { __took: Promise<number> }).__took));
      rendered = await tree.getByRole('treeitem').count();
    }

    const expands: number[] = [];
    const big = tree.getByRole('treeitem', { name: 'Folder 000', exact: true });
    for (let round = 0; round < ROUNDS; round++) {
      await big.focus();
      await page.evaluate(`(${WATCH})(['keydown', "document.querySelector('[role=treeitem][aria-label=\\"Folder 000\\"]')?.getAttribute('aria-expanded') === 'true'"])`);
      await page.keyboard.press('ArrowRight');
      expands.push(await page.evaluate(() => (window as unknown as { __took: Promise<number> }).__took));
      await big.focus();
      await page.keyboard.press('ArrowLeft');
      await page.waitForFunction(() => document.querySelector('[role=treeitem][aria-label="Folder 000"]')?.getAttribute('aria-expanded') === 'false');
    }

    console.log(`Files panel, ${CONTACTS.toLocaleString('en')} contacts in ${FOLDERS} folders, Chromium against the host`);
    console.log('| path | figure |');
    console.log('|---|---|');
    console.log(`| open the Files panel | ${spread(opens)} (${rendered} rows in the page) |`);
    console.log(`| switch to the Recent panel (for comparison) | ${spread(recents)} |`);
    console.log(`| expand a folder of ${BIG.toLocaleString('en')} | ${spread(expands)} |`);
    await context.close();
  } finally {
    await served.stop();
    await browser.close();
  }
}

await main();
