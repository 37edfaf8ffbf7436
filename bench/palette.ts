// The search palette and record pages at full size, in real Chromium: script
// time per palette keystroke (target one frame), and the time to open the
// palette and a record page until their first frame (target 50 ms).

import { chromium } from 'playwright-core';
import { serveBenchPage } from './benchPage';
import { keystrokeMeter } from './scriptTime';
import { median } from './support';

const KEY_MS = 16;
const OPEN_MS = 50;
const QUERIES = ['contact 12', 'garden', 'novak', 'zz', 'p1@ex', 'new contact Ana', '>set'];

const p95 = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length * 0.95)]!;

async function main(): Promise<void> {
  const served = await serveBenchPage('palette', 'palette.page.tsx', ['app.css', 'shell.css'], '<div id="app"></div><div id="page"></div>');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(served.url);
    await page.waitForFunction(() => (window as unknown as { benchReady?: boolean }).benchReady === true, null, { timeout: 60_000 });
    type Timed = { openPaletteTimed(): Promise<number>; openRecordTimed(id: string): Promise<number> };

    const opens: number[] = [];
    for (let i = 0; i < 8; i++) {
      opens.push(await page.evaluate(() => (window as unknown as Timed).openPaletteTimed()));
      await page.keyboard.press('Escape');
    }
    opens.shift(); // the first opening builds the index and warms the compiler

    await page.evaluate(() => (window as unknown as Timed).openPaletteTimed());
    const input = page.getByRole('combobox', { name: 'Search contacts and commands' });
    const meter = await keystrokeMeter(page);
    const perKey: number[] = [];
    for (let round = 0; round < 3; round++) {
      if (round === 1) perKey.length = 0;
      for (const query of QUERIES) {
        for (const char of query) perKey.push(await meter.type(char));
        await input.fill('');
      }
    }
    await input.fill('');
    for (const char of 'garden') await meter.type(char);
    const listed = await page.getByRole('option').count();
    await page.keyboard.press('Escape');

    const records: number[] = [];
    for (let i = 0; i < 9; i++) records.push(await page.evaluate((id) => (window as unknown as Timed).openRecordTimed(id), `person:p${i * 2}`));
    records.shift();

    console.log('palette and record pages: 10,000 contacts, 5,000 todos, 1,000 events, 500 persons and organizations, Chromium');
    console.log(`  keystroke script time: median ${median(perKey).toFixed(2)} ms · p95 ${p95(perKey).toFixed(2)} ms · target < ${KEY_MS} ms`);
    console.log(`  rows listed after typing "garden": ${listed}`);
    console.log(`  open palette: median ${median(opens).toFixed(1)} ms · worst ${Math.max(...opens).toFixed(1)} ms · target < ${OPEN_MS} ms`);
    console.log(`  open record page: median ${median(records).toFixed(1)} ms · worst ${Math.max(...records).toFixed(1)} ms · target < ${OPEN_MS} ms`);
    if (p95(perKey) >= KEY_MS || median(opens) >= OPEN_MS || median(records) >= OPEN_MS) process.exitCode = 1;
  } finally {
    await browser.close();
    served.close();
  }
}

await main();
