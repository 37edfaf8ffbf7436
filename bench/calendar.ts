// The calendar at full size in real Chromium: the month view with 2,000
// events and 2,000 dated todos (target 100 ms of script), moving a week back
// and forth (50 ms), and pointer moves while drawing and dragging (16 ms).

import { chromium, type Page } from 'playwright-core';
import { serveBenchPage } from './benchPage';
import { median } from './support';

const MONTH_MS = 100;
const WEEK_MS = 50;
const FRAME_MS = 16;

type Timed = { timed(view: { view: string; date: string }): Promise<number> };
const show = (page: Page, view: string, date: string) => page.evaluate(([v, d]) => (window as unknown as Timed).timed({ view: v!, date: d! }), [view, date]);

/** Script time of each pointer move of a drag (CDP ScriptDuration around one move and its frame). */
async function pointerFrames(page: Page, from: { x: number; y: number }, steps: number): Promise<number[]> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const script = async () => ((await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration')?.value ?? 0) * 1000;
  const frame = () => page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  const out: number[] = [];
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= steps; i++) {
    const before = await script();
    await page.mouse.move(from.x + (i % 3) * 40, from.y + i * 6);
    await frame();
    out.push((await script()) - before);
  }
  await page.mouse.up();
  await page.keyboard.press('Escape');
  await cdp.detach();
  return out;
}

async function main(): Promise<void> {
  const served = await serveBenchPage('calendar', 'calendar.page.tsx', ['app.css', 'shell.css', 'todos.css'], '<div id="page" style="height:900px"></div>');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(served.url);
    await page.waitForFunction(() => (window as unknown as { benchReady?: boolean }).benchReady === true, null, { timeout: 60_000 });

    const months: number[] = [];
    for (let i = 0; i < 8; i++) {
      await show(page, 'week', '2026-03-09');
      months.push(await show(page, 'month', '2026-03'));
    }
    months.shift();
    const weeks: number[] = [];
    for (let i = 0; i < 10; i++) {
      weeks.push(await show(page, 'week', i % 2 ? '2026-03-16' : '2026-03-09'));
    }
    weeks.shift();

    await show(page, 'week', '2026-03-09');
    const col = (await page.locator('[data-dnd-target="calendar.slot"]').nth(2).boundingBox())!;
    const drawing = await pointerFrames(page, { x: col.x + col.width / 2, y: col.y + 11 * 60 * 0.8 + 3 }, 30);
    const blockBox = (await page.locator('.plan-timed:not(.read-only)').first().boundingBox())!;
    const dragging = await pointerFrames(page, { x: blockBox.x + 5, y: blockBox.y + 5 }, 30);

    const worst = (v: number[]) => Math.max(...v).toFixed(1);
    console.log('calendar: 2,000 events and 2,000 dated todos in March, Chromium');
    console.log(`  month view render: median ${median(months).toFixed(1)} ms · worst ${worst(months)} ms · target < ${MONTH_MS} ms`);
    console.log(`  week back and forth: median ${median(weeks).toFixed(1)} ms · worst ${worst(weeks)} ms · target < ${WEEK_MS} ms`);
    console.log(`  pointer move while drawing: median ${median(drawing).toFixed(2)} ms · worst ${worst(drawing)} ms · target < ${FRAME_MS} ms`);
    console.log(`  pointer move while dragging: median ${median(dragging).toFixed(2)} ms · worst ${worst(dragging)} ms · target < ${FRAME_MS} ms`);
    if (median(months) >= MONTH_MS || median(weeks) >= WEEK_MS || Math.max(...drawing, ...dragging) >= FRAME_MS) process.exitCode = 1;
  } finally {
    await browser.close();
    served.close();
  }
}

await main();
