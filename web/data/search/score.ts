// How well one search entry matches a query: the first rule that holds wins.

import { wordsOf, type SearchEntry } from './entries';

export type Why = 'key' | 'title' | 'related' | 'alias' | 'prop' | 'fuzzy' | 'body';

/** A prepared query: q normalised, s without a leading "@" or "#", and the words of s. */
export interface Query {
  raw: string;
  q: string;
  s: string;
  words: string[];
  /** s without spaces, for the fuzzy rule. */
  joined: string;
  /** Digits with dots, commas and spaces, or an "@" or "." somewhere: looks like a phone, e-mail or number. */
  literal: boolean;
  invoiceLike: boolean;
}

export function prepareQuery(raw: string, q: string): Query {
  const s = q.replace(/^[@#]/, '');
  return {
    raw,
    q,
    s,
    words: wordsOf(s),
    joined: s.replace(/\s+/g, ''),
    literal: /^[\d., ]+$/.test(q) || q.includes('@') || q.includes('.'),
    invoiceLike: /^\d{1,3}\/\d{0,4}$/.test(q),
  };
}

const startsAnyWord = (word: string, list: readonly string[]) => list.some((w) => w.startsWith(word));

/** True when `rest` can be spelled by non-empty prefixes of consecutive words from `at`, at most `left` of them. */
function spells(rest: string, words: readonly string[], at: number, left: number): boolean {
  if (rest === '') return true;
  if (left === 0 || at >= words.length) return false;
  const word = words[at]!;
  for (let take = Math.min(word.length, rest.length); take >= 1; take--) {
    if (word.charCodeAt(take - 1) !== rest.charCodeAt(take - 1)) continue;
    if (rest.startsWith(word.slice(0, take)) && spells(rest.slice(take), words, at + 1, left - 1)) return true;
  }
  return false;
}

/** The fuzzy rule: prefixes of up to three consecutive title words, in order, spell the query. */
export function fuzzyMatch(joined: string, words: readonly string[]): boolean {
  if (joined.length < 2) return false;
  for (let at = 0; at < words.length; at++) {
    if (words[at]!.charCodeAt(0) === joined.charCodeAt(0) && spells(joined, words, at, 3)) return true;
  }
  return false;
}

/** The score and reason of an entry, or null when it does not match. */
export function scoreEntry(entry: SearchEntry, query: Query): { score: number; why: Why } | null {
  const { q, s, words } = query;
  if (s === '' && q === '') return null;
  if (entry.keys.some((key) => key === q || key === s)) return { score: 100, why: 'key' };
  if (query.invoiceLike && entry.type === 'invoice' && entry.keys[0]?.startsWith(q)) return { score: 95, why: 'key' };
  if (s === '') return null;
  if (entry.norm === s) return { score: 92, why: 'title' };
  if (entry.norm.startsWith(s)) return { score: 85, why: 'title' };
  if (words.length > 0 && words.every((word) => startsAnyWord(word, entry.words))) return { score: 75, why: 'title' };
  if (entry.keys.some((key) => !key.startsWith('@') && !key.startsWith('#') && key.startsWith(s))) return { score: 72, why: 'key' };
  if (words.length > 1 && words.every((word) => startsAnyWord(word, entry.words) || startsAnyWord(word, entry.related))) {
    return { score: 70, why: 'related' };
  }
  if (entry.aliases.some((alias) => alias.startsWith(s))) return { score: 65, why: 'alias' };
  if (words.length === 1 && s.length >= 3 && entry.norm.includes(s)) return { score: 55, why: 'title' };
  const inProps = s.length >= 2 && entry.props.some((prop) => prop.includes(s));
  if (inProps && query.literal) return { score: 40, why: 'prop' };
  if (fuzzyMatch(query.joined, entry.words)) return { score: 35, why: 'fuzzy' };
  if (inProps) return { score: 25, why: 'prop' };
  return null;
}
