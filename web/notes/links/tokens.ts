// Link tokens of a text, found by the same tokenizer the read view renders
// with, so a link that shows is a link that counts and nothing else does.

import { parseBlocks } from '../text/markdown/blocks';
import type { Block, Inline } from '../text/markdown/types';

export type LinkTokenKind = 'wikilink' | 'mention' | 'tag' | 'invoice';

export interface LinkToken {
  kind: LinkTokenKind;
  /** The token as written: "[[a|b]]", "@Ana", "#trip", "5/26". */
  raw: string;
  key: string;
  /** The wiki target, handle, tag or reference. */
  target: string;
  /** Where the token starts and ends in the text (end exclusive). */
  start: number;
  end: number;
  label?: string;
}

type RefInline = Extract<Inline, { t: 'wiki' | 'mention' | 'tag' | 'invoice' }>;

function collectInline(tokens: readonly Inline[], out: RefInline[]): void {
  for (const token of tokens) {
    switch (token.t) {
      case 'wiki':
      case 'mention':
      case 'tag':
      case 'invoice':
        out.push(token);
        break;
      case 'strong':
      case 'em':
      case 'del':
      case 'link':
        collectInline(token.c, out);
        break;
      default:
        break;
    }
  }
}

function collectBlocks(blocks: readonly Block[], out: RefInline[]): void {
  for (const block of blocks) {
    switch (block.t) {
      case 'heading':
      case 'paragraph':
        collectInline(block.c, out);
        break;
      case 'quote':
        collectBlocks(block.blocks, out);
        break;
      case 'callout':
        collectInline(block.title, out);
        collectBlocks(block.blocks, out);
        break;
      case 'table':
        for (const cell of block.head) collectInline(cell, out);
        for (const row of block.rows) for (const cell of row) collectInline(cell, out);
        break;
      case 'list':
        for (const item of block.items) {
          collectInline(item.c, out);
          collectBlocks(item.children, out);
        }
        break;
      default:
        break;
    }
  }
}

/** The reference tokens of a text in reading order, as the renderer sees them. */
export function refTokens(text: string): RefInline[] {
  const out: RefInline[] = [];
  collectBlocks(parseBlocks(text), out);
  return out;
}

const rawOf = (token: RefInline) => (token.t === 'invoice' ? token.v : token.raw);

const FENCE = /^ {0,3}(`{3,}|~{3,})/;

// A run of n backticks up to the next run of exactly n; an unclosed run is plain.
function spansOfLine(line: string, offset: number, out: [number, number][]): void {
  const runs = [...line.matchAll(/`+/g)].map((m) => [m.index!, m[0].length] as const);
  for (let r = 0; r < runs.length; r++) {
    const [start, n] = runs[r]!;
    const close = runs.findIndex(([, m], k) => k > r && m === n);
    if (close < 0) continue;
    const [end, m] = runs[close]!;
    out.push([offset + start, offset + end + m]);
    r = close;
  }
}

/** The [start, end) stretches of fenced blocks and code spans, where no token lives. */
function codeStretches(text: string): [number, number][] {
  if (!text.includes('`') && !text.includes('~~~')) return [];
  const stretches: [number, number][] = [];
  let fence: string | null = null;
  let fenceStart = 0;
  let offset = 0;
  for (const line of text.split('\n')) {
    const end = offset + line.length;
    const opening = FENCE.exec(line);
    if (fence !== null) {
      const closing = line.trim();
      if (closing.startsWith(fence) && [...closing].every((c) => c === fence![0])) {
        stretches.push([fenceStart, end]);
        fence = null;
      }
    } else if (opening) {
      fence = opening[1]!;
      fenceStart = offset;
    } else {
      spansOfLine(line, offset, stretches);
    }
    offset = end + 1;
  }
  if (fence !== null) stretches.push([fenceStart, text.length]);
  return stretches;
}

/**
 * The start of `raw` at or after `from`, outside code and escapes. The
 * tokenizer joins paragraph lines, so positions are found again in the source.
 */
function locate(text: string, raw: string, from: number, code: readonly [number, number][]): number {
  let at = text.indexOf(raw, from);
  while (at >= 0 && ((at > 0 && text[at - 1] === '\\') || code.some(([a, b]) => at >= a && at < b))) {
    at = text.indexOf(raw, at + 1);
  }
  return at;
}

/** The link tokens of a text with their keys and places; never throws. */
export function extractTokens(text: string): LinkToken[] {
  const found: LinkToken[] = [];
  let cursor = 0;
  const tokens = refTokens(text);
  const code = tokens.length > 0 ? codeStretches(text) : [];
  for (const token of tokens) {
    const raw = rawOf(token);
    let start = locate(text, raw, cursor, code);
    // Lines are trimmed and joined before scanning; fall back to the cursor.
    if (start < 0) start = cursor;
    const end = start + raw.length;
    cursor = end;
    switch (token.t) {
      case 'wiki':
        found.push({ kind: 'wikilink', raw, key: token.key, target: token.target, start, end, ...(token.label !== token.target || raw.includes('|') ? { label: token.label } : {}) });
        break;
      case 'mention':
        found.push({ kind: 'mention', raw, key: token.key, target: token.handle, start, end });
        break;
      case 'tag':
        found.push({ kind: 'tag', raw, key: token.key, target: token.tag, start, end });
        break;
      case 'invoice':
        found.push({ kind: 'invoice', raw, key: token.key, target: token.key.slice('invoice:'.length), start, end });
        break;
    }
  }
  return found;
}
