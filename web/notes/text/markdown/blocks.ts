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

const isBlank = (line: string) => line.trim() === '';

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
  const ordered = /\d/.test(marker[0]!);
  return { indent: match[1]!.length, ordered, start: ordered ? Number.parseInt(marker, 10) : 1, text: match[3]! };
}

function startsBlock(line: string): boolean {
  return FENCE.test(line) || HEADING.test(line) || QUOTE.test(line) || listMarker(line) !== null;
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
  const { text, at } = lines;
  const blocks: Block[] = [];
  let i = 0;
  while (i < text.length) {
    const line = text[i]!;
    if (isBlank(line)) {
      i++;
      continue;
    }
    const fence = FENCE.exec(line);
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
    const heading = HEADING.exec(line);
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
    if (BREAK.test(line)) {
      blocks.push({ t: 'hr' });
      i++;
      continue;
    }
    if (QUOTE.test(line)) {
      const inner: string[] = [];
      while (i < text.length && QUOTE.test(text[i]!)) inner.push(text[i++]!.replace(QUOTE, ''));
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
    const marker = listMarker(line);
    if (marker) {
      i = listBlock(lines, i, marker.indent, marker.ordered, marker.start, ctx, blocks);
      continue;
    }
    const para: string[] = [line];
    i++;
    while (i < text.length && !isBlank(text[i]!) && !startsBlock(text[i]!)) para.push(text[i++]!);
    blocks.push({ t: 'paragraph', c: paragraphInline(para, ctx.options) });
  }
  return blocks;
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

/** The blocks of a note text; never throws. Over 1 MB the text is cut with a closing notice. */
export function parseBlocks(source: string, options: ParseOptions = {}): Block[] {
  try {
    const cut = source.length > MAX_TEXT;
    const text = (cut ? source.slice(0, MAX_TEXT) : source).replace(/\r\n?/g, '\n').split('\n');
    const blocks = parseLines({ text, at: text.map((_, n) => n) }, { options, ids: new Map(), quoteDepth: 0, listDepth: 0 });
    if (cut) blocks.push({ t: 'paragraph', c: [{ t: 'text', v: CUT_NOTICE }] });
    return blocks;
  } catch {
    return [{ t: 'paragraph', c: [{ t: 'text', v: source.slice(0, 10_000) }] }];
  }
}
