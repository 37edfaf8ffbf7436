// Durations typed in sentences: "1h", "1,5h", "30min", "2 hours", "45 m".

import { DURATION_UNITS } from './words';

const ATTACHED = /^(\d+(?:[.,]\d+)?)(h|m|min|d)$/i;
const NUMBER = /^\d+(?:[.,]\d+)?$/;

export interface ParsedDuration {
  minutes: number;
  /** How many words the duration took: 1 ("1h") or 2 ("1 h"). */
  words: number;
}

function toMinutes(number: string, perUnit: number): number | undefined {
  const exact = Number(number.replace(',', '.')) * perUnit;
  // Less than a minute is not a duration, even where it would round up to one.
  if (!(exact >= 1)) return undefined;
  const minutes = Math.round(exact);
  return Number.isSafeInteger(minutes) ? minutes : undefined;
}

/** The duration at the start of `words` (one word with its unit, or a number and a unit word). */
export function parseDurationWords(words: readonly string[]): ParsedDuration | undefined {
  const [first, second] = words;
  if (first === undefined) return undefined;
  const attached = ATTACHED.exec(first);
  if (attached) {
    const minutes = toMinutes(attached[1] ?? '', DURATION_UNITS.get((attached[2] ?? '').toLowerCase()) ?? 0);
    return minutes === undefined ? undefined : { minutes, words: 1 };
  }
  if (NUMBER.test(first) && second !== undefined) {
    const perUnit = DURATION_UNITS.get(second.toLowerCase());
    if (perUnit === undefined) return undefined;
    const minutes = toMinutes(first, perUnit);
    return minutes === undefined ? undefined : { minutes, words: 2 };
  }
  return undefined;
}

/** Whole minutes of a typed duration ("1h", "1,5 h", "90 min"), or none. */
export function parseDuration(text: string): number | undefined {
  if (typeof text !== 'string') return undefined;
  const words = text.trim().split(/\s+/);
  const parsed = words.length <= 2 ? parseDurationWords(words) : undefined;
  return parsed && parsed.words === words.length ? parsed.minutes : undefined;
}
