// Dragging a todo over a list of 10,000 todos in real Chromium: the engine's
// work per pointer-move frame (hit test, drop position, ghost, insertion line,
// auto-scroll), target under 16 ms for every frame.

import { chromium } from 'playwright-core';
import { serveBenchPage } from './benchPage';
import { median } from './support';

const FRAME_MS = 16;
const MOVES = Number(process.env.DND_MOVES ?? 200);

async function main(): Promise<void> {
  const served = await serveBenchPage('dnd', 'dnd.page.tsx', ['app.css', 'todos.css'], '<div id="list" style="height:100vh;overflow:auto"></div>');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.goto(served.url);
    await page.waitForFunction(() => window.benchReady === true, null, { timeout: 120_000 });
    const row = (await page.locator('.todo-row').first().boundingBox())!;
    await page.mouse.move(row.x + 40, row.y + row.height / 2);
    await page.mouse.down();
    // Down the list to its bottom edge (the list scrolls under the pointer), then back up.
    for (let i = 1; i <= MOVES; i++) {
      const y = i <= MOVES / 2 ? row.y + (880 - row.y) * (i / (MOVES / 2)) : 880 - 860 * ((i - MOVES / 2) / (MOVES / 2));
      await page.mouse.move(row.x + 40 + (i % 7), y);
    }
    await page.mouse.up();
    const frames = await page.evaluate(() => window.frameTimes);
    const worst = Math.max(...frames);
    const over = frames.filter((ms) => ms >= FRAME_MS).length;
    console.log(`Drag over 10,000 todos (all rows in the page), Chromium: ${frames.length} frames`);
    console.log(`per frame: median ${median(frames).toFixed(2)} ms · worst ${worst.toFixed(2)} ms · ${over} at or over ${FRAME_MS} ms (${over === 0 ? 'ok' : 'OVER target'})`);
  } finally {
    await browser.close();
    served.close();
  }
}

await main();
