// Typing in the contact search box at 10,000 contacts, in real Chromium: the
// script time each keystroke costs (Chromium's own ScriptDuration metric),
// from the key press until the list has rendered. The target is one frame.

import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { build } from 'vite';
import { chromium } from 'playwright-core';
import { keystrokeMeter } from './scriptTime';

const TARGET_MS = 16;
const QUERIES = ['ljubljana garden', 'coffee', 'zz', '2025-0', 'ana@'];

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}

async function buildPage(): Promise<string> {
  const root = mkdtempSync(join(tmpdir(), 'rovivi-bench-'));
  const entry = resolve(import.meta.dirname, 'contacts-page.tsx');
  writeFileSync(join(root, 'index.html'), `<!doctype html><meta charset="utf-8"><link rel="stylesheet" href="${resolve(import.meta.dirname, '../web/assets/contacts.css')}"><div id="app" style="height:100vh;display:flex;flex-direction:column"></div><script type="module" src="${entry}"></script>`);
  const out = join(root, 'dist');
  await build({
    root,
    configFile: false,
    logLevel: 'warn',
    base: './',
    oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
    build: { outDir: out, emptyOutDir: true, target: 'es2022', modulePreload: { polyfill: false } },
  } as Parameters<typeof build>[0]);
  return out;
}

const TYPES: Record<string, string> = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };

async function main(): Promise<void> {
  const dir = await buildPage();
  const server = createServer((req, res) => {
    const path = join(dir, decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname));
    const file = existsSync(path) && !path.endsWith('/') ? path : join(dir, 'index.html');
    res.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const port = (server.address() as { port: number }).port;
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await page.goto(`http://127.0.0.1:${port}/index.html`);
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
    server.close();
  }
}

await main();
