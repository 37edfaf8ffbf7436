// Typing in the contact search box at 10,000 contacts, in real Chromium: the
// script time each keystroke costs (Chromium's own ScriptDuration metric),
// from the key press until the list has rendered. The target is one frame.

import { chromium } from 'playwright-core';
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
  } finally {
    await browser.close();
    served.close();
  }
}

await main();
