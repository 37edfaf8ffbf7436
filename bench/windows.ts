// Window sessions and backups at 10,000 contacts in Chromium: how long a
// commit in one window takes to be read by a second window of the session
// (from the stored commit to the second window's catch-up), and exporting a
// backup under a new passphrase, with the longest main-thread stall meanwhile.
//
// Run: npx tsx bench/windows.ts
// Targets: a commit visible in the other window within 200 ms; export under 3 s, no stall over 50 ms.

import { createServer } from 'node:http';
import { resolve } from 'node:path';
import type { AddressInfo } from 'node:net';
import { bundleForPage, median } from './support';

const CONTACTS = 10_000;
const ROUNDS = 10;

const script = await bundleForPage(resolve(import.meta.dirname, 'windows.page.ts'), 'windowsBench');
const server = createServer((request, response) => {
  if (request.url === '/bench.js') response.writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8' }).end(script);
  else response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end('<!doctype html><meta charset="utf-8"><script src="/bench.js"></script>');
});
await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${(server.address() as AddressInfo).port}/`;
const { chromium } = await import('playwright-core');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
try {
  const context = await browser.newContext();
  const first = await context.newPage();
  const second = await context.newPage();
  for (const page of [first, second]) page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await first.goto(url);
  await second.goto(url);
  const db = `bench-windows-${Date.now()}`;
  const salt = await first.evaluate(([n, name]) => window.setUp(n, null, name), [CONTACTS, db] as const);
  await second.evaluate(([s, name]) => window.setUp(0, s, name), [salt, db] as const);

  const session = crypto.randomUUID();
  await second.evaluate((id) => window.follow(id), session);
  const sent = await first.evaluate(([id, n]) => window.commitAndTell(id, n), [session, ROUNDS] as const);
  const seen = await second.evaluate(() => window.seen);
  const delays = sent.map((at, i) => (seen[i] ?? Number.NaN) - at);
  const exported = await first.evaluate(() => window.exportBackup());

  console.log('| figure | value | target |');
  console.log('|---|---|---|');
  console.log(`| commit visible in a second window, median of ${ROUNDS} (ms) | ${median(delays).toFixed(1)} | < 200 |`);
  console.log(`| the slowest of those (ms) | ${Math.max(...delays).toFixed(1)} | < 200 |`);
  console.log(`| export of ${CONTACTS} contacts under a new passphrase (ms) | ${exported.ms.toFixed(0)} | < 3000 |`);
  console.log(`| of which deriving the file's key / folding the journal (ms) | ${exported.key.toFixed(0)} / ${exported.compaction.toFixed(0)} | |`);
  console.log(`| longest main-thread stall while exporting (ms; 0: none over 50) | ${exported.stall.toFixed(0)} | ≤ 50 |`);
} finally {
  await browser.close();
  server.close();
}
