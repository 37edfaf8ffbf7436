import { describe, expect, it } from 'vitest';
import { CUT_NOTICE, MAX_TEXT, parseBlocks } from './blocks';
import { renderBlocks } from './render';

// A guard against freezing, not a measurement: the bench holds the real
// figures, mounted in a real browser.
const GUARD_MS = 200 * 5;

const nestedList = Array.from({ length: 1000 }, (_, n) => `${' '.repeat(2 * n)}- level ${n}`).join('\n');
const nestedQuote = Array.from({ length: 1000 }, (_, n) => `${'>'.repeat(n + 1)} level ${n}`).join('\n');

describe('hostile note texts', () => {
  it.each([
    ['the maximum body size', 'word '.repeat(MAX_TEXT / 5)],
    ['unbalanced markers', '**a _b ~~c `d [e](f [[g | h '.repeat(4_000)],
    ['unclosed fences and brackets', '```\n[[[[((((**__'.repeat(5_000)],
    ['1,000-level nested lists', nestedList],
    ['1,000-level nested quotes', nestedQuote],
    ['one 50,000-character line', 'x*'.repeat(25_000)],
    ['a 50,000-character line of backtick runs', '`` ` '.repeat(10_000)],
    ['control characters', Array.from({ length: 32 }, (_, n) => String.fromCharCode(n)).join('').repeat(1000)],
    ['many tables rows without end', '| a | b |\n|---|---|\n' + '| 1 | 2 |\n'.repeat(2_000)],
  ])('%s renders without throwing and in time', (_name, text) => {
    const started = performance.now();
    const elements = renderBlocks(parseBlocks(text));
    expect(performance.now() - started).toBeLessThan(GUARD_MS);
    expect(elements.length).toBeGreaterThan(0);
  });

  it('cuts a text over 1 MB and says so', () => {
    const blocks = parseBlocks('a'.repeat(MAX_TEXT + 10));
    expect(blocks.at(-1)).toEqual({ t: 'paragraph', c: [{ t: 'text', v: CUT_NOTICE }] });
  });
});
