// vCard reading speed: our reader beside ical.js on the same 1 MiB file in one
// run, and preparing the review of a 200-card file against a large vault.

import { performance } from 'node:perf_hooks';
import { prepareImport, readVCards } from '../web/contacts/exchange/vcard';
import { buildState, loadDocument } from '../web/data/index';
import { generateDocument } from './workspace';

const MiB = 1_048_576;
const RUNS = 15;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)]!;
}

function card(i: number): string {
  return [
    'BEGIN:VCARD', 'VERSION:3.0', `FN:Contact ${i} Žagar`, `N:Žagar;Contact ${i};;;`,
    `EMAIL;TYPE=INTERNET,HOME:contact${i}@example.com`, `TEL;TYPE=CELL:+386 31 ${String(i).padStart(6, '0')}`,
    `ORG:Company ${i % 97}`, 'TITLE:Engineer', `BDAY:19${String(50 + (i % 50))}-0${1 + (i % 9)}-1${i % 9}`,
    `ADR;TYPE=HOME:;;Main St ${i};Ljubljana;;1000;Slovenia`,
    `NOTE:Met at the conference in ${2000 + (i % 25)}\\, talked about boats and the weather.`,
    'CATEGORIES:friends,work', 'END:VCARD',
  ].join('\r\n');
}

/** Cards until the text is just under 1 MiB. */
function fileOf(limitCards = Infinity): string {
  const cards: string[] = [];
  let size = 0;
  for (let i = 0; cards.length < limitCards; i++) {
    const next = card(i);
    if (size + next.length + 2 > MiB - 1024) break;
    cards.push(next);
    size += next.length + 2;
  }
  return `${cards.join('\r\n')}\r\n`;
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
