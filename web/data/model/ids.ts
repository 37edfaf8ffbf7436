// Record identifiers and OpIds.

import type { OpId } from '../types';

export const ID_PATTERN = /^[a-z]+:[^\s]{1,200}$/;

/** The 32 symbols of OpIds, in sort order (no i, l, o, u). */
export const OPID_ALPHABET = '0123456789abcdefghjkmnpqrstvwxyz';
export const OPID_PATTERN = /^[0-9a-hjkmnp-tv-z]{26}$/;

// Prefixes that all mean an item record.
const ITEM_PREFIXES = new Set(['todo', 'event', 'note', 'item']);

export function isRecordId(value: unknown): value is string {
  return typeof value === 'string' && ID_PATTERN.test(value);
}

/** The record type an id names: todo/event/note/item prefixes mean `item`. */
export function typeOfId(id: string): string {
  const prefix = id.slice(0, Math.max(0, id.indexOf(':')));
  return ITEM_PREFIXES.has(prefix) ? 'item' : prefix;
}

/** Everything after the first colon of an id. */
export function idRest(id: string): string {
  const colon = id.indexOf(':');
  return colon < 0 ? id : id.slice(colon + 1);
}

/**
 * Where OpIds take their time and randomness. Ids need epoch milliseconds
 * (not the zone's wall time), so this is the one place the data layer reads
 * the system time directly. Tests replace it through `setOpIdSource`.
 */
export interface OpIdSource {
  now(): number;
  /** Fills the array with random bytes; may throw when no random source is available. */
  random(bytes: Uint8Array): void;
}

const systemSource: OpIdSource = {
  now: () => Date.now(),
  random: (bytes) => {
    globalThis.crypto.getRandomValues(bytes);
  },
};

let source: OpIdSource = systemSource;
let lastIssued = '';

/** Replaces the time and random source of OpIds (tests); no argument restores the system's. */
export function setOpIdSource(next?: OpIdSource): void {
  source = next ?? systemSource;
  lastIssued = '';
}

/** The 26-character OpId of a time and 10 random bytes (no ordering guard). */
export function encodeOpId(timeMs: number, bytes: Uint8Array): OpId {
  let time = Math.max(0, Math.floor(timeMs));
  let head = '';
  for (let i = 0; i < 10; i++) {
    head = OPID_ALPHABET[time % 32] + head;
    time = Math.floor(time / 32);
  }
  let tail = '';
  let buffer = 0;
  let bits = 0;
  for (let i = 0; i < 10; i++) {
    buffer = (buffer << 8) | (bytes[i] ?? 0);
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      tail += OPID_ALPHABET[(buffer >> bits) & 31];
    }
    buffer &= (1 << bits) - 1;
  }
  return head + tail;
}

// The OpId that sorts immediately after `id`.
function successor(id: string): string {
  const digits = [...id];
  for (let i = digits.length - 1; i >= 0; i--) {
    const value = OPID_ALPHABET.indexOf(digits[i]!);
    if (value < 31) {
      digits[i] = OPID_ALPHABET[value + 1]!;
      return digits.join('');
    }
    digits[i] = '0';
  }
  throw new Error('OpId space exhausted');
}

/**
 * A fresh time-ordered OpId. Every id sorts above the one issued before it
 * on this page, even within one millisecond, when the clock steps back, or
 * when the random source fails and the fallback bytes repeat.
 */
export function newOpId(): OpId {
  const now = source.now();
  const bytes = new Uint8Array(10);
  try {
    source.random(bytes);
  } catch {
    for (let i = 0; i < 10; i++) bytes[i] = Math.floor(Math.max(0, now) * (i + 7)) & 255;
  }
  let id = encodeOpId(now, bytes);
  if (id <= lastIssued) id = successor(lastIssued);
  lastIssued = id;
  return id;
}
