// vCard reading speed: our reader beside ical.js on the same 1 MiB file in one
// run, in Node and in real Chromium, and preparing the review of a 200-card
// file against a large vault.

import { resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { chromium } from 'playwright-core';
import { prepareImport, readVCards } from '../web/contacts/exchange/vcard';
import { buildState, loadDocument } from '../web/data/index';
import { generateDocument } from './workspace';
import { fileOf, MiB } from './vcard.file';
import { bundleForPage } from './support';

const RUNS = 15;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)]!;
}

function time(run: () => unknown): number {
  const values: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const start = performance.now();
    run();
    values.push(performance.now() - start);
  }
  return median(values);
}

const text = fileOf();
const cards = (text.match(/BEGIN:VCARD/g) ?? []).length;
const ours = time(() => readVCards(text, MiB, cards));
const mbps = (ms: number) => (text.length / MiB / (ms / 1000)).toFixed(1);
console.log(`vCard reader, 1 MiB (${cards} cards)        ${ours.toFixed(1).padStart(8)} ms  ${mbps(ours)} MiB/s`);

try {
  const name = 'ical.js';
  const ICAL = ((await import(name)) as { default: { parse(text: string): unknown } }).default;
  const theirs = time(() => ICAL.parse(text));
  const verdict = ours <= theirs ? 'ok' : 'SLOWER than ical.js';
  console.log(`ical.js parse, same file                  ${theirs.toFixed(1).padStart(8)} ms  ${mbps(theirs)} MiB/s  ${verdict}`);
} catch {
  console.log('ical.js is not installed: add it as a development dependency to compare.');
}

const document = loadDocument(JSON.parse(JSON.stringify(generateDocument(10_000, 300))));
const state = buildState(document.recs, document.bodies, document.meta.rev);
const review = fileOf(200);
const prepared = time(() => prepareImport(review, state));
console.log(`prepare review, 200 cards, 10,000 contacts ${prepared.toFixed(1).padStart(8)} ms  ${prepared <= 100 ? 'ok' : 'OVER the 100 ms target'}`);

// The same file in real Chromium, both readers in one page.
const script = await bundleForPage(resolve(import.meta.dirname, 'vcard.page.ts'), 'vcardBench');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.addScriptTag({ content: script });
  const inPage = await page.evaluate((runs) => window.runVCardBench(runs), RUNS);
  const oursInPage = median(inPage.ours);
  const theirsInPage = median(inPage.theirs);
  const verdict = oursInPage <= theirsInPage ? 'ok' : 'SLOWER than ical.js';
  console.log(`[chromium] vCard reader, 1 MiB (${inPage.cards} cards) ${oursInPage.toFixed(1).padStart(8)} ms  ${mbps(oursInPage)} MiB/s`);
  console.log(`[chromium] ical.js parse, same file        ${theirsInPage.toFixed(1).padStart(8)} ms  ${mbps(theirsInPage)} MiB/s  ${verdict}`);
} finally {
  await browser.close();
}
