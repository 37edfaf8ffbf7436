// Speed of the write path at 1,000 and 10,000 contacts with 1,000-character
// notes, in real Chromium: opening an unprotected vault to an open workspace,
// one contact edit from dispatch to committed (median and 95th percentile),
// the longest main-thread task while committing, and the floor every commit
// stands on (encrypting and storing the same document alone).
//
// Run: npx tsx bench/commit.ts          (Debian's Chromium, real IndexedDB and Web Crypto)
//      npx tsx bench/commit.ts --node   (Node's Web Crypto, IndexedDB from fake-indexeddb)
// Long tasks are reported by Chromium only for tasks over 50 ms; "none" means none was that long.

import { createServer } from 'node:http';
import { performance } from 'node:perf_hooks';
import { resolve } from 'node:path';
import type { AddressInfo } from 'node:net';
import type { CommitFigures } from './commit.scenario';
import { bundleForPage, median } from './support';

const SIZES = [1_000, 10_000];

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(sorted.length * p) - 1)]!;
}

const ms = (value: number) => `${value.toFixed(1)} ms`;

function report(where: string, f: CommitFigures): void {
  const longest = f.longestTask === null ? 'n/a' : f.longestTask === 0 ? 'none over 50 ms' : ms(f.longestTask);
  console.log(
    `[${where}] ${String(f.contacts).padStart(6)} contacts (${f.megabytes.toFixed(1)} MB): open ${ms(f.open)} · ` +
      `commit median ${ms(median(f.commits))}, p95 ${ms(percentile(f.commits, 0.95))} · longest task ${longest} · ` +
      `floor (encrypt + store) median ${ms(median(f.floor))}`,
  );
}

async function inNode(): Promise<void> {
  const { IDBFactory } = await import('fake-indexeddb');
  const { VaultStore } = await import('../web/vault/store');
  const { measureCommit } = await import('./commit.scenario');
  for (const contacts of SIZES) {
    const factory = new IDBFactory();
    report('node', await measureCommit(contacts, {
      openStore: () => VaultStore.open('kesto-people-v1', factory),
      now: () => performance.now(),
    }));
  }
}

async function inChromium(): Promise<void> {
  const script = await bundleForPage(resolve(import.meta.dirname, 'commit.page.ts'), 'commitBench');
  const { chromium } = await import('playwright-core');
  const server = createServer((request, response) => {
    if (request.url === '/bench.js') response.writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8' }).end(script);
    else response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end('<!doctype html><meta charset="utf-8"><script src="/bench.js"></script>');
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.goto(`http://127.0.0.1:${(server.address() as AddressInfo).port}/`);
    for (const contacts of SIZES) {
      report('chromium', await page.evaluate((n) => window.runCommitBench(n), contacts));
    }
  } finally {
    await browser.close();
    server.close();
  }
}

await (process.argv.includes('--node') ? inNode() : inChromium());
