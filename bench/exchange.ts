// The overview's responsiveness while a file is read and a photo is
// normalised, in real Chromium against the page the real host serves: the
// longest main-thread task while a 200-card vCard file (about 1 MiB) is read
// into its review, while a 4000 × 3000 photo is normalised and stored, and,
// for comparison, while a 5 MB file is attached. Each run starts a fresh vault.
// On a display the first two are measured in WebKitGTK too, side by side.
//
// Needs `make build` (the host). Run: npx tsx bench/exchange.ts [runs]
//                                     scripts/host/with-display.sh npx tsx bench/exchange.ts [runs]

import { chromium } from 'playwright-core';
import { serveApp } from '../tests/e2e/support/host';
import { png } from '../tests/e2e/support/images';
import { describeObserved, largeVCardFile, longest, observeLongTasks, PLACE_FILES, type LongTaskFigures } from '../tests/e2e/support/longTasks';
import { stallsInWebKit, type WebKitStalls } from './exchange.webkit';
import { median } from './support';
import { webkitAvailable } from './webkit';

const RUNS = Number(process.argv[2]) || 5;
const TARGET_MS = 50;

const served = await serveApp();
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
const runs: LongTaskFigures[] = [];
const webkitRuns: WebKitStalls[] = [];
try {
  for (let i = 0; i < RUNS; i++) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
    const page = await context.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.addInitScript(PLACE_FILES);
    runs.push(await observeLongTasks(page, served.url));
    await context.close();
  }
  if (webkitAvailable()) {
    const photo = png(4000, 3000, (x, y) => [(x * 7) & 255, (y * 5) & 255, (x ^ y) & 255]).toString('base64');
    for (let i = 0; i < RUNS; i++) webkitRuns.push(await stallsInWebKit(served.url, largeVCardFile(), photo));
  }
} finally {
  await browser.close();
  await served.stop();
}

const rows: [string, keyof LongTaskFigures, boolean][] = [
  ['200-card vCard file read into the review', 'vcard', true],
  ['4000 × 3000 photo normalised and stored', 'photo', true],
  ['5 MB file attached (no target)', 'file', false],
];
console.log(`[chromium] longest task, ${RUNS} runs (median / worst)`);
for (const [what, key, targeted] of rows) {
  const values = runs.map((run) => longest(run[key]));
  const worst = Math.max(...values);
  const verdict = targeted ? (worst < TARGET_MS ? 'ok' : `OVER the ${TARGET_MS} ms target`) : '';
  console.log(`${what.padEnd(44)} ${String(median(values)).padStart(5)} / ${String(worst).padStart(5)} ms  ${verdict}  [${values.join(', ')}]`);
}
// What the worst run blamed, to look at when a figure is over.
for (const [what, key] of rows) {
  const worst = runs.reduce((a, b) => (longest(b[key]) > longest(a[key]) ? b : a));
  if (longest(worst[key]) > 0) console.log(describeObserved(`worst run, ${what}`, worst[key]));
}

if (webkitRuns.length > 0) {
  console.log(`[webkitgtk] longest stall (timer heartbeat), ${webkitRuns.length} runs (median / worst)`);
  for (const [what, key] of [['200-card vCard file read into the review', 'vcard'], ['4000 × 3000 photo normalised and stored', 'photo']] as const) {
    const values = webkitRuns.map((run) => run[key]);
    const worst = Math.max(...values);
    console.log(`${what.padEnd(44)} ${String(median(values)).padStart(5)} / ${String(worst).padStart(5)} ms  ${worst < TARGET_MS ? 'ok' : `OVER the ${TARGET_MS} ms target`}  [${values.join(', ')}]`);
  }
} else console.log('[webkitgtk] not measured: run on a display (scripts/host/with-display.sh) to compare.');
