// The reader over a corpus of odd and hostile files, and over seeded random
// mutations of it: it never throws, and every card it meets is either read
// or named in a problem at its line.

import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { inbox, stateOf } from '../../data/ops/executor.fixture';
import { parseProperty, unfold } from './lines';
import { prepareImport, readVCards, vcardFileText } from './vcard';

const MiB = 1_048_576;
const dir = join(import.meta.dirname, 'fixtures');
const corpus = Object.fromEntries(
  readdirSync(dir).map((name) => [name, vcardFileText(new Uint8Array(readFileSync(join(dir, name))))]),
);
const card = (fn: string, ...lines: string[]) => ['BEGIN:VCARD', `FN:${fn}`, ...lines, 'END:VCARD'].join('\r\n');
// Made here rather than stored: large and regular.
corpus['201-cards.vcf'] = Array.from({ length: 201 }, (_, i) => card(`C${i}`)).join('\r\n');
corpus['over-1-mib.vcf'] = card('Big', `NOTE:${'x'.repeat(MiB)}`).slice(0, MiB + 1);
corpus['64k-line.vcf'] = `${card('Long', `NOTE:${'y'.repeat(65_537)}`)}\r\n${card('After')}`;

/** Lines where a card begins, as the reader numbers them. */
function cardStarts(text: string): number[] {
  return unfold(text.replace(/^\ufeff/, ''))
    .filter((l) => {
      const p = parseProperty(l.text);
      return p?.name === 'BEGIN' && p.raw.trim().toUpperCase() === 'VCARD';
    })
    .map((l) => l.line);
}

function expectAccounted(text: string) {
  const result = readVCards(text, MiB, 200);
  if (result.truncated) return result;
  const read = new Set(result.cardLines);
  const named = new Set(result.problems.map((p) => p.line));
  const crowded = result.problems.some((p) => p.line === 0);
  for (const line of cardStarts(text)) {
    if (!read.has(line) && !named.has(line) && !crowded) throw new Error(`card at line ${line} vanished`);
  }
  return result;
}

describe('vCard corpus', () => {
  it.each(Object.keys(corpus))('%s is read or refused, never lost', (name) => {
    expect(() => expectAccounted(corpus[name]!)).not.toThrow();
  });

  it('reads the odd files as their writers meant', () => {
    const names = (file: string) => readVCards(corpus[file]!, MiB, 200).cards.map((c) => c.fn);
    expect(names('v21-quoted-printable.vcf')).toEqual(['Mojca Žagar']);
    expect(readVCards(corpus['v21-quoted-printable.vcf']!, MiB, 200).cards[0]?.note).toBe('Vrt čez potok\nškoljka');
    expect(names('v30-base64.vcf')).toEqual(['Žiga Konopnik']);
    expect(names('v40-apple.vcf')).toEqual(['Ana Novak', 'Lake club']);
    expect(names('charsets.vcf')).toEqual(['Špela Čuk']);
    expect(names('missing-end.vcf')).toEqual(['Closed']);
    expect(readVCards(corpus['201-cards.vcf']!, MiB, 200).truncated).toBe(true);
    expect(readVCards(corpus['over-1-mib.vcf']!, MiB, 200).truncated).toBe(true);
    expect(names('64k-line.vcf')).toEqual(['After']);
  });

  it('keeps hostile text as plain text in every field', () => {
    const [row] = prepareImport(corpus['html-and-formulas.vcf']!, stateOf([inbox])).rows;
    expect(row!.title).toBe('<img src=x onerror=alert(1)>=HYPERLINK("http://evil")');
    expect(row!.details.organisation).toBe(row!.title);
    expect(row!.notes).toContain('Role: <img src=x onerror=alert(1)>');
  });
});

/** A small seeded generator, so that a failing run can be repeated. */
function mulberry32(seed: number): () => number {
  let a = seed;
  return () => {
    a = (a + 0x6d2b79f5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const PIECES = ['\r\n', '\n ', '=', '=\r\n', ';', ':', ',', '"', '\\', 'BEGIN:VCARD\r\n', 'END:VCARD\r\n', 'ENCODING=B;', 'QUOTED-PRINTABLE', '\u0000', '\ufeff', 'é', '😀', 'CHARSET=x;'];

function mutate(text: string, random: () => number): string {
  let out = text;
  const edits = 1 + Math.floor(random() * 8);
  for (let i = 0; i < edits; i++) {
    const at = Math.floor(random() * (out.length + 1));
    const kind = random();
    if (kind < 0.4) out = out.slice(0, at) + PIECES[Math.floor(random() * PIECES.length)] + out.slice(at);
    else if (kind < 0.7) out = out.slice(0, at) + out.slice(at + 1 + Math.floor(random() * 20));
    else out = out.slice(0, at) + out.slice(at, at + 40) + out.slice(at);
  }
  return out;
}

describe('vCard reader under random mutation', () => {
  const small = Object.entries(corpus).filter(([, text]) => text.length < 10_000);
  it.each([1, 2, 3, 4, 5])('seed %i: never throws and loses no card', (seed) => {
    const random = mulberry32(seed);
    for (let round = 0; round < 300; round++) {
      const [, text] = small[Math.floor(random() * small.length)]!;
      const mutated = mutate(text, random);
      expect(() => expectAccounted(mutated), `round ${round}`).not.toThrow();
      expect(() => prepareImport(mutated, stateOf([inbox]))).not.toThrow();
    }
  });
});
