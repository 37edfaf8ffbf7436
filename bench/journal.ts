// The vault's write path in both engines, the journal layout beside the
// previous one (the whole document as one envelope per commit): one-field
// edits from dispatch to committed (median, 95th percentile), the worst
// main-thread stall while committing and compacting (Chromium: the longest
// long task, 0 when none passed 50 ms; WebKitGTK: a timer heartbeat's longest
// gap), and opening with 200 journal entries.
//
// Run: npx tsx bench/journal.ts                 (Chromium only without a display)
//      scripts/host/with-display.sh npx tsx bench/journal.ts   (Chromium and WebKitGTK)
// Targets: median under 20 ms and p95 under 40 ms at both sizes; no stall over 50 ms; open under 1 s.

import { createServer } from 'node:http';
import { resolve } from 'node:path';
import type { AddressInfo } from 'node:net';
import type { JournalFigures, Layout } from './journal.scenario';
import { openInWebKit, webkitAvailable } from './webkit';

const SIZES = [1_000, 10_000];
const LAYOUTS: Layout[] = ['envelope', 'journal'];

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil(sorted.length * p) - 1))]!;
}

const ms = (value: number | null) => (value === null ? '—' : `${value.toFixed(1)}`);

function row(engine: string, f: JournalFigures): string {
  const cells = [
    engine, f.layout, String(f.contacts), f.megabytes.toFixed(1), ms(percentile(f.commits, 0.5)), ms(percentile(f.commits, 0.95)),
    ms(f.commitStall), ms(f.compaction), ms(f.compactionStall), ms(f.open),
  ];
  return `| ${cells.join(' | ')} |`;
}

async function bundle(): Promise<string> {
  const { build } = await import('vite');
  const output = await build({
    configFile: false,
    logLevel: 'warn',
    build: {
      write: false,
      minify: true,
      target: 'es2022',
      lib: { entry: resolve(import.meta.dirname, 'journal.page.ts'), formats: ['iife'], name: 'journalBench' },
    },
  });
  const chunk = (Array.isArray(output) ? output[0] : output) as { output: { type: string; code?: string }[] };
  return chunk.output.find((entry) => entry.type === 'chunk')!.code!;
}

async function inChromium(url: string, report: (engine: string, f: JournalFigures) => void): Promise<void> {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.goto(url);
    for (const contacts of SIZES) {
      for (const layout of LAYOUTS) {
        report('Chromium', await page.evaluate(([l, n]) => window.runJournalBench(l, n), [layout, contacts] as const));
      }
    }
  } finally {
    await browser.close();
  }
}

async function inWebKit(url: string, report: (engine: string, f: JournalFigures) => void): Promise<void> {
  const page = await openInWebKit(url);
  try {
    for (const contacts of SIZES) {
      for (const layout of LAYOUTS) {
        const figures = await page.run<JournalFigures | { error: string }>(
          `const done = arguments[arguments.length - 1];
           window.runJournalBench(arguments[0], arguments[1]).then(done, (e) => done({ error: String(e && e.message || e) }));`,
          layout,
          contacts,
        );
        if ('error' in figures) throw new Error(`WebKitGTK: ${figures.error}`);
        report('WebKitGTK', figures);
      }
    }
  } finally {
    await page.close();
  }
}

const script = await bundle();
const server = createServer((request, response) => {
  if (request.url === '/bench.js') response.writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8' }).end(script);
  else response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end('<!doctype html><meta charset="utf-8"><script src="/bench.js"></script>');
});
await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${(server.address() as AddressInfo).port}/`;
console.log('| engine | layout | contacts | MB | commit median ms | commit p95 ms | commit stall ms | compaction ms | compaction stall ms | open ms |');
console.log('|---|---|---|---|---|---|---|---|---|---|');
const report = (engine: string, f: JournalFigures) => console.log(row(engine, f));
try {
  await inChromium(url, report);
  if (webkitAvailable()) await inWebKit(url, report);
  else console.log('WebKitGTK skipped: no display (run under scripts/host/with-display.sh).');
} finally {
  server.close();
}
