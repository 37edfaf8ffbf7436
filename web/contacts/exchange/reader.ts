// Reading vCard text into parsed cards with line-numbered problems. Any
// version is read; bad cards and values are left out with a problem, never
// thrown.

import { parseProperty, unfold, type Property } from './lines';
import { interpretCard } from './interpret';
import { runAtOnce } from '../../core/tasks/slices';

export interface CardEntry {
  value: string;
  label?: string;
  preferred?: boolean;
}

export interface ParsedCard {
  fn: string;
  kind: 'individual' | 'org';
  emails: CardEntry[];
  phones: CardEntry[];
  addresses: CardEntry[];
  urls: CardEntry[];
  categories: string[];
  firstName?: string;
  lastName?: string;
  org?: string;
  title?: string;
  note?: string;
  birthday?: string;
  anniversary?: string;
  /** Names of properties that were not read, each cut to 40 characters. */
  dropped: string[];
}

export interface Problem {
  line: number;
  message: string;
}

export interface ReadResult {
  cards: ParsedCard[];
  /** The physical line each card began on, by card index. */
  cardLines: number[];
  problems: Problem[];
  truncated: boolean;
}

const MAX_PROPERTIES = 200;
const MAX_RAW_VALUE = 8192;
const MAX_PROBLEMS = 100;
const MAX_DROPPED_NAME = 40;

export const ACCEPTED = new Set([
  'FN', 'N', 'NICKNAME', 'EMAIL', 'TEL', 'ADR', 'BDAY', 'ANNIVERSARY', 'ORG', 'TITLE', 'ROLE', 'URL', 'NOTE',
  'CATEGORIES', 'RELATED', 'X-ABRELATEDNAMES', 'X-ABLABEL', 'X-ABDATE', 'KIND', 'X-ABSHOWAS',
]);

const NO_END = 'A contact without END:VCARD was left out';
const UNREADABLE = 'This file could not be read as contacts';

export function utf8Length(text: string, from = 0, to = text.length): number {
  let bytes = 0;
  for (let i = from; i < to; i++) {
    const code = text.charCodeAt(i);
    // Each half of a surrogate pair counts 2, so the pair counts its 4 bytes.
    bytes += code < 0x80 ? 1 : code < 0x800 || (code >= 0xd800 && code <= 0xdfff) ? 2 : 3;
  }
  return bytes;
}

// Characters counted per step: a megabyte of text is counted in several tasks.
const COUNT_STEP = 1 << 16;

function* fitsBytes(text: string, maxBytes: number): Generator<void, boolean> {
  if (text.length > maxBytes) return false;
  let bytes = 0;
  for (let at = 0; at < text.length; at += COUNT_STEP) {
    bytes += utf8Length(text, at, Math.min(text.length, at + COUNT_STEP));
    if (bytes > maxBytes) return false;
    yield;
  }
  return true;
}

interface OpenCard {
  line: number;
  properties: Property[];
  dropped: string[];
  count: number;
  bad: string;
}

class ProblemList {
  readonly list: Problem[] = [];
  private extra = 0;

  add(line: number, message: string): void {
    if (this.list.length < MAX_PROBLEMS) this.list.push({ line, message });
    else this.extra++;
  }

  done(): Problem[] {
    return this.extra > 0 ? [...this.list, { line: 0, message: `${this.extra} more problems are not listed` }] : this.list;
  }
}

/** Reads vCard text; `maxBytes` applies to characters and UTF-8 bytes alike. */
export function readVCards(text: string, maxBytes: number, maxCards: number): ReadResult {
  return runAtOnce(readingVCards(text, maxBytes, maxCards));
}

/** `readVCards` a line per step, so that a caller can read a large file in slices. */
export function* readingVCards(text: string, maxBytes: number, maxCards: number): Generator<void, ReadResult> {
  const result: ReadResult = { cards: [], cardLines: [], problems: [], truncated: false };
  if (!(yield* fitsBytes(text, maxBytes))) return { ...result, truncated: true };
  const problems = new ProblemList();
  try {
    yield* readInto(text.startsWith('\ufeff') ? text.slice(1) : text, maxCards, result, problems);
  } catch {
    problems.add(0, UNREADABLE);
  }
  result.problems = problems.done();
  return result;
}

function* readInto(text: string, maxCards: number, result: ReadResult, problems: ProblemList): Generator<void, void> {
  let card: OpenCard | null = null;
  for (const logical of unfold(text)) {
    yield;
    const property = parseProperty(logical.text);
    if (!property) continue;
    const { name } = property;
    if (name === 'BEGIN') {
      if (card) problems.add(card.line, NO_END);
      card = property.raw.trim().toUpperCase() === 'VCARD'
        ? { line: logical.line, properties: [], dropped: [], count: 0, bad: '' }
        : null;
      continue;
    }
    if (!card) continue;
    if (name === 'END' && property.raw.trim().toUpperCase() === 'VCARD') {
      const ended: OpenCard = card;
      card = null;
      if (ended.bad) {
        problems.add(ended.line, ended.bad);
        continue;
      }
      if (result.cards.length >= maxCards) {
        result.truncated = true;
        return;
      }
      const { card: parsed, messages } = interpretCard(ended.properties, ended.dropped);
      result.cards.push(parsed);
      result.cardLines.push(ended.line);
      for (const message of messages) problems.add(ended.line, message);
      continue;
    }
    if (name === 'VERSION') continue;
    collect(card, property, logical.oversize);
  }
  if (card) problems.add(card.line, NO_END);
}

function collect(card: OpenCard, property: Property, oversize: boolean): void {
  card.count++;
  if (card.count > MAX_PROPERTIES) {
    card.bad ||= `A contact with more than ${MAX_PROPERTIES} fields was left out`;
    return;
  }
  if (!ACCEPTED.has(property.name)) {
    card.dropped.push(property.name.slice(0, MAX_DROPPED_NAME));
    return;
  }
  if (oversize) card.bad ||= `A contact with a ${property.name} longer than 64 kB was left out`;
  else if (property.raw.length > MAX_RAW_VALUE) card.bad ||= `A contact with a ${property.name} longer than 8 kB was left out`;
  else card.properties.push(property);
}
