// The todos page at full size in real Chromium (10,000 todos, 50 projects,
// 20 places): switching views and changing a filter until the list's first
// frame (target 50 ms), search (target one frame per keystroke and per applied
// search), a bulk complete of 1,000 todos before its save (target 100 ms), and
// how many rows a long list renders.

import { chromium } from 'playwright-core';
import { serveBenchPage } from './benchPage';
import { keystrokeMeter } from './scriptTime';
import { median } from './support';

const SWITCH_MS = 50;
const KEY_MS = 16;
const BULK_MS = 100;
const VIEWS = ['#/todos/today', '#/todos/upcoming', '#/todos/anytime', '#/todos', '#/todos/p/project-3', '#/todos/at/place-4', '#/todos/done'];
const FILTERS = ['#/todos?f=status:doing', '#/todos?f=day:this-week', '#/todos?f=status:waiting;-project:none', '#/todos?f=day:none', '#/todos'];

type Timed = { goTimed(hash: string): Promise<number>; searchTimed(text: string): Promise<number>; bulkDoneTimed(): number; rendered(): number };

async function main(): Promise<void> {
  const served = await serveBenchPage('todo-views', 'todo-views.page.tsx', ['app.css', 'shell.css', 'todos.css', 'todo-views.css'], '<div id="page"></div>');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
    await page.goto(served.url);
    await page.waitForFunction(() => (window as unknown as { benchReady?: boolean }).benchReady === true, null, { timeout: 60_000 });
    const go = (hash: string) => page.evaluate((h) => (window as unknown as Timed).goTimed(h), hash);

    const switches: number[] = [];
    for (let round = 0; round < 3; round++) for (const hash of VIEWS) switches.push(await go(hash));
    switches.splice(0, VIEWS.length); // the first round builds the memos and warms the compiler
    await go('#/todos');
    const rendered = await page.evaluate(() => (window as unknown as Timed).rendered());

    const filters: number[] = [];
    for (let round = 0; round < 3; round++) for (const hash of FILTERS) filters.push(await go(hash));
    filters.splice(0, FILTERS.length);

    await go('#/todos');
    await page.getByRole('button', { name: 'Search in list' }).click();
    const meter = await keystrokeMeter(page);
    const keys: number[] = [];
    for (const char of 'garden fence 12') keys.push(await meter.type(char));
    const searches: number[] = [];
    for (const text of ['g', 'ga', 'gar', 'garden', 'todo 12', 'fence 99', '']) searches.push(await page.evaluate((t) => (window as unknown as Timed).searchTimed(t), text));

    const bulks: number[] = [];
    for (let i = 0; i < 5; i++) bulks.push(await page.evaluate(() => (window as unknown as Timed).bulkDoneTimed()));

    console.log('todo views: 10,000 todos, 50 projects, 20 places, Chromium');
    console.log(`  switch view: median ${median(switches).toFixed(1)} ms · worst ${Math.max(...switches).toFixed(1)} ms · target < ${SWITCH_MS} ms`);
    console.log(`  change filter: median ${median(filters).toFixed(1)} ms · worst ${Math.max(...filters).toFixed(1)} ms · target < ${SWITCH_MS} ms`);
    console.log(`  rows rendered for All (≈8,000 open todos): ${rendered}`);
    console.log(`  search keystroke script time: median ${median(keys).toFixed(2)} ms · worst ${Math.max(...keys).toFixed(2)} ms · target < ${KEY_MS} ms`);
    console.log(`  applied search until the frame: median ${median(searches).toFixed(1)} ms · worst ${Math.max(...searches).toFixed(1)} ms`);
    console.log(`  bulk complete of 1,000 before the save: median ${median(bulks).toFixed(1)} ms · target < ${BULK_MS} ms`);
    if (median(switches) >= SWITCH_MS || median(filters) >= SWITCH_MS || median(keys) >= KEY_MS || median(bulks) >= BULK_MS) process.exitCode = 1;
  } finally {
    await browser.close();
    served.close();
  }
}

await main();
