// What a note says without its markup: previews, counts and chapter lists.

import { parseBlocks } from './blocks';
import { inlineText } from './inline';
import type { Block } from './types';

function blocksText(blocks: readonly Block[], out: string[]): void {
  for (const block of blocks) {
    switch (block.t) {
      case 'code':
        out.push(block.text);
        break;
      case 'heading':
      case 'paragraph':
        out.push(inlineText(block.c));
        break;
      case 'quote':
        blocksText(block.blocks, out);
        break;
      case 'callout':
        out.push(inlineText(block.title));
        blocksText(block.blocks, out);
        break;
      case 'table':
        for (const row of [block.head, ...block.rows]) out.push(row.map(inlineText).join(' · '));
        break;
      case 'list':
        for (const item of block.items) {
          out.push(inlineText(item.c));
          blocksText(item.children, out);
        }
        break;
      case 'hr':
        break;
    }
  }
}

/** The plain text of blocks, white space collapsed. */
export function plainOfBlocks(blocks: readonly Block[]): string {
  const out: string[] = [];
  blocksText(blocks, out);
  return out.join(' ').replace(/\s+/g, ' ').trim();
}

/** A preview of a note text: only its start is parsed, the result cut to `limit`. */
export function plainText(text: string, limit = 400): string {
  const parsed = text.slice(0, Math.max(8 * limit, 4000));
  return plainOfBlocks(parseBlocks(parsed)).slice(0, limit);
}

export interface Chapter {
  id: string;
  level: number;
  title: string;
  /** The plain text up to the next heading, at most 180 characters. */
  preview: string;
  line: number;
}

/** The headings of a text with the plain text that follows each. */
export function chaptersOf(blocks: readonly Block[]): Chapter[] {
  const chapters: Chapter[] = [];
  let following: Block[] = [];
  const close = () => {
    const last = chapters[chapters.length - 1];
    if (last) last.preview = plainOfBlocks(following).slice(0, 180);
    following = [];
  };
  for (const block of blocks) {
    if (block.t === 'heading') {
      close();
      chapters.push({ id: block.id, level: block.level, title: block.plain ? plainOfBlocks([block]) : '', preview: '', line: block.line });
    } else following.push(block);
  }
  close();
  return chapters;
}

const EMBED_LINE = /^[ \t]*!\[\[kesto-attachment:[^\]\r\n]*\]\][ \t]*(?:\r\n|\r|\n|$)/gm;
const WORDS = /[\p{L}\p{N}][\p{L}\p{N}_’'-]*/gu;

/** Words and characters (code points) of a note text, embed-only lines left out. */
export function countText(text: string): { words: number; characters: number } {
  const kept = text.replace(EMBED_LINE, '');
  let characters = 0;
  for (const _ of kept) characters++;
  return { words: kept.match(WORDS)?.length ?? 0, characters };
}
