// The vCard reader beside ical.js on the same 1 MiB file inside a real Chromium page (bundled by bench/vcard.ts).

import ICAL from 'ical.js';
import { readVCards } from '../web/contacts/exchange/vcard';
import { fileOf, MiB } from './vcard.file';

declare global {
  interface Window {
    runVCardBench(runs: number): { cards: number; bytes: number; ours: number[]; theirs: number[] };
  }
}

window.runVCardBench = (runs) => {
  const text = fileOf();
  const cards = (text.match(/BEGIN:VCARD/g) ?? []).length;
  const ours: number[] = [];
  const theirs: number[] = [];
  // Alternating, so that neither reader gets the warmer page.
  for (let i = 0; i < runs; i++) {
    let start = performance.now();
    readVCards(text, MiB, cards);
    ours.push(performance.now() - start);
    start = performance.now();
    ICAL.parse(text);
    theirs.push(performance.now() - start);
  }
  return { cards, bytes: text.length, ours, theirs };
};
