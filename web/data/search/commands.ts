// How a command's label answers a typed query.

import { normalise } from '../model/text';

const clean = (text: string) => normalise(text).replace(/…$/, '').trim();
const wordsOf = (text: string) => text.split(/[\s›]+/).filter((word) => word !== '');

/** 92 equal, 85 starts with, 75 every word starts a label word, 60 … or a keyword, else 0. */
export function commandScore(label: string, query: string, keywords = ''): number {
  const q = clean(query);
  const l = clean(label);
  if (q === '') return 0;
  if (l === q) return 92;
  if (l.startsWith(q)) return 85;
  const words = wordsOf(q);
  const labelWords = wordsOf(l);
  if (words.every((word) => labelWords.some((w) => w.startsWith(word)))) return 75;
  const withKeywords = [...labelWords, ...wordsOf(clean(keywords))];
  if (words.every((word) => withKeywords.some((w) => w.startsWith(word)))) return 60;
  return 0;
}
