import { describe, expect, it } from 'vitest';
import { BlockReader, CUT_NOTICE, MAX_TEXT, parseBlocks } from './blocks';

// Texts whose blocks span slice boundaries: lists across a blank line, nested
// children, fences, quotes, tables and repeated heading ids.
const meeting = (n: number) =>
  [`## Notes`, '', `Talked about [x](https://e.org/${n}) and #tag`, '', '- [ ] call', '', '- [x] sent', '  - nested', '', '| a | b |', '|---|--:|', `| ${n} | y |`, ''].join('\n');

const TEXTS: [string, string][] = [
  ['meetings with repeated headings', Array.from({ length: 12 }, (_, n) => meeting(n)).join('\n')],
  ['a fence longer than a slice', '```\n' + 'code line\n'.repeat(30) + '```\nafter'],
  ['a quote and a callout', '> [!NOTE] t\n> body\n\n> plain\n> more\n\ntext'],
  ['an ordered list across blank lines', Array.from({ length: 20 }, (_, n) => `${n + 1}. item`).join('\n\n')],
  ['CR LF line ends', '# A\r\n\r\npara\r\n- a\r\n- b'],
  ['blank lines only', '\n\n\n'],
];

describe('reading a note text in slices', () => {
  it.each(TEXTS.flatMap(([name, text]) => [1, 3, 7, 50].map((lines) => [name, lines, text] as const)))(
    '%s, %i lines at a time, gives the blocks of the whole text',
    (_name, lines, text) => {
      const reader = new BlockReader(text);
      const slices = [];
      while (!reader.done) slices.push(...reader.read(lines));
      expect(slices).toEqual(parseBlocks(text));
    },
  );

  it('ends a cut text with its notice only once, after the last slice', () => {
    const reader = new BlockReader('line\n\n'.repeat(10) + 'a'.repeat(MAX_TEXT));
    const first = reader.read(2);
    expect(first.at(-1)).not.toEqual({ t: 'paragraph', c: [{ t: 'text', v: CUT_NOTICE }] });
    const rest = reader.read(Number.POSITIVE_INFINITY);
    expect(rest.at(-1)).toEqual({ t: 'paragraph', c: [{ t: 'text', v: CUT_NOTICE }] });
    expect(reader.read(10)).toEqual([]);
  });
});
