// Typing in the contact search box at 10,000 contacts, in real Chromium: the
// script time each keystroke costs (Chromium's own ScriptDuration metric),
// from the key press until the list has rendered. The target is one frame.

import { chromium, type Page } from 'playwright-core';
import { serveBenchPage } from './benchPage';
import { keystrokeMeter } from './scriptTime';
import { median } from './support';

const TARGET_MS = 16;
const QUERIES = ['ljubljana garden', 'coffee', 'zz', '2025-0', 'ana@'];

async function main(): Promise<void> {
  const served = await serveBenchPage('contacts', 'contacts-page.tsx', ['contacts.css'], '<div id="app" style="height:100vh;display:flex;flex-direction:column"></div>');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(served.url);
    await page.waitForFunction(() => (window as unknown as { benchReady?: boolean }).benchReady === true, null, { timeout: 60_000 });
    const search = page.getByRole('searchbox', { name: 'Search contacts' });
    await search.click();
    const settle = () => page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))));
    const meter = await keystrokeMeter(page);
    const perKey: number[] = [];
    // The first round warms the compiler up and is not counted.
    for (let round = 0; round < 4; round++) {
      if (round === 1) perKey.length = 0;
      for (const query of QUERIES) {
        for (const char of query) perKey.push(await meter.type(char));
        await search.fill('');
        await settle();
      }
    }
    const sorted = [...perKey].sort((a, b) => a - b);
    const p95 = sorted[Math.floor(sorted.length * 0.95)]!;
    const worst = sorted.at(-1)!;
    const rows = await page.locator('.contact-selection-row').count();
    console.log(`contact search, 10,000 contacts, ${perKey.length} keystrokes in Chromium (script time per keystroke)`);
    console.log(`  median ${median(perKey).toFixed(2)} ms · p95 ${p95.toFixed(2)} ms · worst ${worst.toFixed(2)} ms · target < ${TARGET_MS} ms`);
    console.log(`  rows in the page after clearing: ${rows}`);
    if (p95 >= TARGET_MS) process.exitCode = 1;
    await outOfTouchCase(page, served.url);
  } finally {
    await browser.close();
    served.close();
  }
}

/** "Out of touch" and the birthday layer at 10,000 contacts, a third of them with a rhythm. */
async function outOfTouchCase(page: Page, url: string): Promise<void> {
  await page.goto(`${url}?touch=1`);
  await page.waitForFunction(() => (window as unknown as { benchReady?: boolean }).benchReady === true, null, { timeout: 60_000 });
  const meter = await keystrokeMeter(page);
  const settle = () => page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  const views: number[] = [];
  const choose = async (label: string) => {
    await page.getByRole('button', { name: 'Filter contacts' }).click();
    await settle();
    views.push(await meter.run(() => page.getByRole('menuitemcheckbox', { name: label }).click()));
  };
  // The first round loads the menu and warms the compiler up and is not counted.
  for (let round = 0; round < 5; round++) {
    if (round === 1) views.length = 0;
    await choose('Out of touch');
    await choose('All contacts');
  }
  await choose('Out of touch');
  const listed = await page.locator('.contact-selection-row').count();
  const search = page.getByRole('searchbox', { name: 'Search contacts' });
  await search.click();
  const perKey: number[] = [];
  for (let round = 0; round < 3; round++) {
    for (const query of QUERIES) {
      for (const char of query) perKey.push(await meter.type(char));
      await search.fill('');
      await settle();
    }
  }
  // The layer for twelve months in turn, after one call has indexed the state.
  const months = await page.evaluate(() => {
    const layer = (window as unknown as { benchTouchLayer: (from: string, to: string) => number }).benchTouchLayer;
    const build = performance.now();
    layer('2026-01-01', '2026-01-01');
    const indexed = performance.now() - build;
    const each: number[] = [];
    for (let month = 1; month <= 12; month++) {
      const from = `2026-${String(month).padStart(2, '0')}-01`;
      const start = performance.now();
      layer(from, `2026-${String(month).padStart(2, '0')}-28`);
      each.push(performance.now() - start);
    }
    return { indexed, each };
  });
  const p95 = (list: number[]) => [...list].sort((a, b) => a - b)[Math.floor(list.length * 0.95)]!;
  console.log(`out of touch, 10,000 contacts (a third with a rhythm), ${listed} rows in the page`);
  console.log(`  filter change: median ${median(views).toFixed(2)} ms · p95 ${p95(views).toFixed(2)} ms · target < ${TARGET_MS} ms`);
  console.log(`  keystroke: median ${median(perKey).toFixed(2)} ms · p95 ${p95(perKey).toFixed(2)} ms · target < ${TARGET_MS} ms`);
  console.log(`  birthday layer: index ${months.indexed.toFixed(2)} ms once per state · a month ${median(months.each).toFixed(2)} ms (worst ${Math.max(...months.each).toFixed(2)} ms)`);
  if (p95(views) >= TARGET_MS || p95(perKey) >= TARGET_MS || Math.max(...months.each) >= TARGET_MS) process.exitCode = 1;
}

await main();
