// Blocks of a note text. Lines carry their source line numbers, so a task can
// be toggled by the line its list item starts on even inside nested lists.

import { foldLetters } from '../../../data/model/text';
import { inlineText, parseInline } from './inline';
import type { Align, Block, ListItem, ParseOptions } from './types';

export const MAX_TEXT = 1_048_576;
export const CUT_NOTICE = '… (page cut at 1 MB)';
const MAX_QUOTE_DEPTH = 8;
// Deeper lists are kept as one paragraph, so hostile nesting stays cheap.
const MAX_LIST_DEPTH = 16;

const FENCE = /^ {0,3}(`{3,}|~{3,})([A-Za-z0-9_+-]*)\s*$/;
const HEADING = /^ {0,3}(#{1,6})(?:[ \t]+(.*))?$/;
const BREAK = /^ {0,3}([-*_])(?: *\1){2,} *$/;
const QUOTE = /^ {0,3}> ?/;
const LIST = /^( *)([-*+]|\d{1,9}[.)])[ \t]+(.*)$/;
const DELIMITER_CELL = /^:?-+:?$/;
const CALLOUT = /^\[!([A-Za-z]{1,20})\][+-]?(?:\s+(.*))?$/;
const TASK = /^\[([ xX])\] /;

interface Lines {
  text: string[];
  /** Source line numbers; -1 where tasks may not be toggled (inside quotes). */
  at: number[];
}

interface Context {
  options: ParseOptions;
  ids: Map<string, number>;
  quoteDepth: number;
  listDepth: number;
}

const NON_BLANK = /\S/;
const isBlank = (line: string) => !NON_BLANK.test(line);

/** Number of leading spaces (tabs do not count, as in the block patterns). */
function leadingSpaces(line: string): number {
  let n = 0;
  while (line.charCodeAt(n) === 32) n++;
  return n;
}

// A cheap look at a line's first character decides which patterns could
// match at all, so most lines meet one pattern instead of five.
const isDigit = (c: string) => c >= '0' && c <= '9';
const mayFence = (c: string, lead: number) => lead <= 3 && (c === '`' || c === '~');
const mayHeading = (c: string, lead: number) => lead <= 3 && c === '#';
const mayBreak = (c: string, lead: number) => lead <= 3 && (c === '-' || c === '*' || c === '_');
const mayQuote = (c: string, lead: number) => lead <= 3 && c === '>';
const mayList = (c: string) => c === '-' || c === '*' || c === '+' || isDigit(c);

/** The heading anchor slug: accents removed, runs of other characters as "-", at most 60. */
export function headingSlug(text: string): string {
  const slug = foldLetters(text)
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, 60);
  return slug || 'section';
}

function headingId(ctx: Context, plain: string): string {
  const base = 'h-' + headingSlug(plain);
  const seen = (ctx.ids.get(base) ?? 0) + 1;
  ctx.ids.set(base, seen);
  return seen === 1 ? base : `${base}-${seen}`;
}

function listMarker(line: string) {
  const match = LIST.exec(line);
  if (!match) return null;
  const marker = match[2]!;
  const ordered = isDigit(marker[0]!);
  return { indent: match[1]!.length, ordered, start: ordered ? Number.parseInt(marker, 10) : 1, text: match[3]! };
}

function startsBlock(line: string): boolean {
  const lead = leadingSpaces(line);
  const c = line[lead] ?? '';
  return (
    (mayFence(c, lead) && FENCE.test(line)) ||
    (mayHeading(c, lead) && HEADING.test(line)) ||
    mayQuote(c, lead) ||
    (mayList(c) && listMarker(line) !== null)
  );
}

function isQuoteLine(line: string): boolean {
  const lead = leadingSpaces(line);
  return mayQuote(line[lead] ?? '', lead);
}

function splitCells(line: string): string[] {
  let row = line.trim();
  if (row.startsWith('|')) row = row.slice(1);
  if (row.endsWith('|') && !row.endsWith('\\|')) row = row.slice(0, -1);
  return row.split(/(?<!\\)\|/).map((cell) => cell.replace(/\\\|/g, '|').trim());
}

function alignOf(cell: string): Align {
  const left = cell.startsWith(':');
  const right = cell.endsWith(':');
  return left && right ? 'center' : right ? 'right' : left ? 'left' : null;
}

function paragraphInline(lines: string[], options: ParseOptions) {
  let joined = '';
  lines.forEach((line, n) => {
    if (n > 0) joined += lines[n - 1]!.endsWith('  ') ? '\n' : ' ';
    joined += line.trim();
  });
  return parseInline(joined, options);
}

function parseLines(lines: Lines, ctx: Context): Block[] {
  const blocks: Block[] = [];
  parseLinesInto(blocks, lines, ctx, 0, Number.POSITIVE_INFINITY);
  return blocks;
}

// Parses whole blocks from line `from` until line `until` is reached or passed;
// returns the line after the last block read.
function parseLinesInto(blocks: Block[], lines: Lines, ctx: Context, from: number, until: number): number {
  const { text, at } = lines;
  let i = from;
  while (i < text.length && i < until) {
    const line = text[i]!;
    if (isBlank(line)) {
      i++;
      continue;
    }
    const lead = leadingSpaces(line);
    const first = line[lead]!;
    const fence = mayFence(first, lead) ? FENCE.exec(line) : null;
    if (fence) {
      const run = fence[1]!;
      const body: string[] = [];
      i++;
      while (i < text.length) {
        const closing = text[i]!.trim();
        if (closing.startsWith(run) && closing.split('').every((c) => c === run[0])) break;
        body.push(text[i]!);
        i++;
      }
      i++;
      blocks.push({ t: 'code', lang: fence[2]!, text: body.join('\n') });
      continue;
    }
    const heading = mayHeading(first, lead) ? HEADING.exec(line) : null;
    if (heading) {
      let content = (heading[2] ?? '').replace(/\s+$/, '');
      content = /^#+$/.test(content) ? '' : content.replace(/ +#+$/, '');
      const c = parseInline(content.trim(), ctx.options);
      const plain = content.trim();
      // The id is made from the heading's plain text (link labels, not their targets), as heading bookmarks expect.
      blocks.push({ t: 'heading', level: heading[1]!.length, id: headingId(ctx, inlineText(c)), c, plain, line: at[i]! });
      i++;
      continue;
    }
    if (mayBreak(first, lead) && BREAK.test(line)) {
      blocks.push({ t: 'hr' });
      i++;
      continue;
    }
    if (mayQuote(first, lead)) {
      const inner: string[] = [];
      while (i < text.length && isQuoteLine(text[i]!)) inner.push(text[i++]!.replace(QUOTE, ''));
      blocks.push(quoteBlock(inner, ctx));
      continue;
    }
    if (line.includes('|') && i + 1 < text.length) {
      const delimiter = splitCells(text[i + 1]!);
      if (delimiter.every((cell) => DELIMITER_CELL.test(cell)) && text[i + 1]!.includes('-')) {
        const header = splitCells(line);
        const width = header.length;
        const cellsOf = (cells: string[]) =>
          Array.from({ length: width }, (_, n) => parseInline(cells[n] ?? '', ctx.options));
        const rows: ReturnType<typeof cellsOf>[] = [];
        i += 2;
        while (i < text.length && !isBlank(text[i]!) && text[i]!.includes('|')) rows.push(cellsOf(splitCells(text[i++]!)));
        const align = Array.from({ length: width }, (_, n) => (delimiter[n] ? alignOf(delimiter[n]!) : null));
        blocks.push({ t: 'table', align, head: cellsOf(header), rows });
        continue;
      }
    }
    const marker = mayList(first) ? listMarker(line) : null;
    if (marker) {
      i = listBlock(lines, i, marker.indent, marker.ordered, marker.start, ctx, blocks);
      continue;
    }
    const para: string[] = [line];
    i++;
    while (i < text.length && !isBlank(text[i]!) && !startsBlock(text[i]!)) para.push(text[i++]!);
    blocks.push({ t: 'paragraph', c: paragraphInline(para, ctx.options) });
  }
  return i;
}

function quoteBlock(inner: string[], ctx: Context): Block {
  const callout = CALLOUT.exec(inner[0] ?? '');
  const depth = ctx.quoteDepth + 1;
  const nested = (rest: string[]): Block[] =>
    depth > MAX_QUOTE_DEPTH
      ? [{ t: 'paragraph', c: parseInline(rest.map((l) => l.trim()).join(' '), ctx.options) }]
      : parseLines({ text: rest, at: rest.map(() => -1) }, { ...ctx, quoteDepth: depth });
  if (callout) {
    return { t: 'callout', kind: callout[1]!.toUpperCase(), title: parseInline(callout[2]?.trim() ?? '', ctx.options), blocks: nested(inner.slice(1)) };
  }
  return { t: 'quote', blocks: nested(inner) };
}

// Parses the list starting at line `start`; returns the line after it.
function listBlock(lines: Lines, start: number, indent: number, ordered: boolean, first: number, ctx: Context, out: Block[]): number {
  const { text, at } = lines;
  if (ctx.listDepth >= MAX_LIST_DEPTH) {
    let end = start;
    while (end < text.length && !isBlank(text[end]!)) end++;
    out.push({ t: 'paragraph', c: parseInline(text.slice(start, end).map((l) => l.trim()).join(' '), ctx.options) });
    return end;
  }
  const items: ListItem[] = [];
  let i = start;
  for (;;) {
    const marker = listMarker(text[i] ?? '');
    if (!marker || marker.indent !== indent || marker.ordered !== ordered) break;
    const task = at[i]! >= 0 ? TASK.exec(marker.text) : null;
    let own = task ? marker.text.slice(4) : marker.text;
    const itemLine = at[i]!;
    const child: Lines = { text: [], at: [] };
    const cut = indent + 2;
    i++;
    while (i < text.length && !isBlank(text[i]!)) {
      const next = text[i]!;
      const nested = listMarker(next);
      if (nested && nested.indent <= indent) break;
      const lead = next.length - next.trimStart().length;
      if (lead <= indent && !nested) {
        if (child.text.length > 0 || startsBlock(next)) break;
        own += ' ' + next.trim();
      } else {
        child.text.push(next.slice(Math.min(cut, lead)));
        child.at.push(at[i]!);
      }
      i++;
    }
    items.push({
      task: task ? task[1] !== ' ' : null,
      c: parseInline(own.trim(), ctx.options),
      children: child.text.length ? parseLines(child, { ...ctx, listDepth: ctx.listDepth + 1 }) : [],
      line: itemLine,
    });
    // One blank line between two items of the same list keeps the list going.
    const after = isBlank(text[i] ?? 'x') ? i + 1 : i;
    const again = listMarker(text[after] ?? '');
    if (!again || again.indent !== indent || again.ordered !== ordered) break;
    i = after;
  }
  out.push({ t: 'list', ordered, start: first, items });
  return i;
}

const fallback = (source: string): Block => ({ t: 'paragraph', c: [{ t: 'text', v: source.slice(0, 10_000) }] });

/**
 * Reads a note text's blocks a slice at a time, so a long note can show its
 * start before the rest is parsed. Slices joined equal `parseBlocks`.
 */
export class BlockReader {
  private readonly lines: Lines;
  private readonly ctx: Context;
  private readonly cut: boolean;
  private next = 0;
  private finished = false;

  constructor(
    private readonly source: string,
    options: ParseOptions = {},
  ) {
    this.cut = source.length > MAX_TEXT;
    const text = (this.cut ? source.slice(0, MAX_TEXT) : source).replace(/\r\n?/g, '\n').split('\n');
    this.lines = { text, at: text.map((_, n) => n) };
    this.ctx = { options, ids: new Map(), quoteDepth: 0, listDepth: 0 };
  }

  get done(): boolean {
    return this.finished;
  }

  /** The source lines read so far. */
  get linesRead(): number {
    return this.next;
  }

  /** The next whole blocks, reading at least `lineCount` more source lines unless the text ends; never throws. */
  read(lineCount: number): Block[] {
    if (this.finished) return [];
    const blocks: Block[] = [];
    try {
      this.next = parseLinesInto(blocks, this.lines, this.ctx, this.next, this.next + lineCount);
      if (this.next >= this.lines.text.length) {
        this.finished = true;
        if (this.cut) blocks.push({ t: 'paragraph', c: [{ t: 'text', v: CUT_NOTICE }] });
      }
      return blocks;
    } catch {
      this.finished = true;
      return [fallback(this.source)];
    }
  }
}

/** The blocks of a note text; never throws. Over 1 MB the text is cut with a closing notice. */
export function parseBlocks(source: string, options: ParseOptions = {}): Block[] {
  try {
    return new BlockReader(source, options).read(Number.POSITIVE_INFINITY);
  } catch {
    return [fallback(source)];
  }
}
