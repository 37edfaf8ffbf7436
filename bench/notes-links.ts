// Links and the notes search at 10,000 contacts with 1,000-character texts and
// three properties each, in real Chromium: the script time of a keystroke in
// the notes search, the backlinks of a record mentioned by 1,000 notes, and the
// link graph following a one-note edit.

import { chromium } from 'playwright-core';
import { serveBenchPage } from './benchPage';
import { keystrokeMeter } from './scriptTime';
import { median } from './support';

const KEY_TARGET_MS = 16;
const BACKLINKS_TARGET_MS = 20;
const GRAPH_TARGET_MS = 5;
const QUERIES = ['garden coffee', 'size4', 'zz', 'ana'];

type Bench = { benchSearch(query: string): number; benchBacklinks(): { ms: number; total: number }; benchGraphEdit(): number };

async function main(): Promise<void> {
  const served = await serveBenchPage('notes-links', 'notes-links.page.tsx', [], '<div id="app"></div>');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.goto(served.url);
    await page.waitForFunction(() => (window as unknown as { benchReady?: boolean }).benchReady === true, null, { timeout: 120_000 });

    const search = page.getByRole('searchbox', { name: 'Search file tree' });
    await search.click();
    const settle = () => page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))));
    const meter = await keystrokeMeter(page);
    const perKey: number[] = [];
    // The first round warms the compiler up and is not counted.
    for (let round = 0; round < 3; round++) {
      if (round === 1) perKey.length = 0;
      for (const query of QUERIES) {
        for (const char of query) perKey.push(await meter.type(char));
        await search.fill('');
        await settle();
      }
    }
    await meter.detach();
    await search.fill('size4');
    const found = await page.locator('p').first().textContent();
    const sorted = [...perKey].sort((a, b) => a - b);
    const p95 = sorted[Math.floor(sorted.length * 0.95)]!;
    console.log(`notes search, 10,000 contacts with 1,000-character texts and 3 properties, ${perKey.length} keystrokes (script time per keystroke)`);
    console.log(`  median ${median(perKey).toFixed(2)} ms · p95 ${p95.toFixed(2)} ms · target < ${KEY_TARGET_MS} ms · "size4": ${found}`);
    if (p95 >= KEY_TARGET_MS) process.exitCode = 1;
    // The search alone, timed in the page, as a check on the metric above.
    const prefixes = QUERIES.flatMap((query) => [...query].map((_, n) => query.slice(0, n + 1)));
    const alone: number[] = [];
    for (const query of [...prefixes, ...prefixes]) alone.push(await page.evaluate((q) => (window as unknown as Bench).benchSearch(q), query));
    const counted = alone.slice(prefixes.length).sort((a, b) => a - b);
    const aloneP95 = counted[Math.floor(counted.length * 0.95)]!;
    console.log(`  the notes search alone per query: median ${median(counted).toFixed(2)} ms · p95 ${aloneP95.toFixed(2)} ms · target < ${KEY_TARGET_MS} ms`);
    if (aloneP95 >= KEY_TARGET_MS) process.exitCode = 1;

    const links: number[] = [];
    let total = 0;
    for (let round = 0; round < 12; round++) {
      const result = await page.evaluate(() => (window as unknown as Bench).benchBacklinks());
      total = result.total;
      if (round >= 2) links.push(result.ms);
    }
    console.log(`backlinks of a record mentioned by ${total} notes`);
    console.log(`  median ${median(links).toFixed(2)} ms · worst ${Math.max(...links).toFixed(2)} ms · target < ${BACKLINKS_TARGET_MS} ms`);
    if (median(links) >= BACKLINKS_TARGET_MS) process.exitCode = 1;

    const edits: number[] = [];
    for (let round = 0; round < 22; round++) {
      const ms = await page.evaluate(() => (window as unknown as Bench).benchGraphEdit());
      if (round >= 2) edits.push(ms);
    }
    console.log('link graph after a one-note edit');
    console.log(`  median ${median(edits).toFixed(2)} ms · worst ${Math.max(...edits).toFixed(2)} ms · target < ${GRAPH_TARGET_MS} ms`);
    if (median(edits) >= GRAPH_TARGET_MS) process.exitCode = 1;
  } finally {
    await browser.close();
    served.close();
  }
}

await main();
