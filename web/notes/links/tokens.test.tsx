// @vitest-environment happy-dom
import { render } from 'preact';
import { describe, expect, it } from 'vitest';
import { parseBlocks } from '../text/markdown/blocks';
import { renderBlocks } from '../text/markdown/render';
import { extractTokens } from './tokens';

/** The keys the read view shows as references, in page order. */
function renderedKeys(text: string): string[] {
  const root = document.createElement('div');
  render(<>{renderBlocks(parseBlocks(text))}</>, root);
  return [...root.querySelectorAll<HTMLElement>('[data-key]')].map((el) => el.dataset.key!);
}

const SAME_TOKENS: [string, string][] = [
  ['labelled wiki link', 'See [[Ana Novak|Ana]] today'],
  ['wiki link with spaces to trim', 'See [[  Ana   Novak  ]]'],
  ['blank wiki target', 'See [[   ]] and [[ |x]]'],
  ['mention after a parenthesis', 'met (@ana) at noon'],
  ['at sign inside an e-mail address', 'write ana@example.com'],
  ['mention after an underscore, slash, ampersand or hyphen', 'x_@ana a/@ana a&@ana a-@ana'],
  ['tag after an underscore or hash', 'x_#trip ##trip a-#trip #trip'],
  ['tag of only digits', 'room #2026 and #2026a'],
  ['trailing hyphens dropped', '@ana-- #trip-'],
  ['mention in inline code and a fence', '`@ana` @bor\n```\n@cene [[X]]\n```\n#after'],
  ['unclosed code span leaves the line scanned', 'a ` @ana'],
  ['code span across two lines of one paragraph', 'a `b\n@ana` c'],
  ['invoice references', '5/26 and 12/2026x and 1/2026, x_5/26'],
  ['references in headings, lists, quotes, tables and callouts', '# @a\n- [ ] #b\n> [[C]]\n\n| @d |\n|---|\n| #e |\n\n> [!NOTE] @f\n> #g'],
  ['tokens inside emphasis and link labels', '**@ana** *[[B]]* [see #trip](#/x)'],
  ['escaped markers', '\\@ana \\#trip \\[[X]]'],
  ['unbalanced brackets', '[[a [[b]] c]] [[d|e|f]] ]]g[['],
  ['accented wiki target', '[[Čaša Vode]] @Žan'],
];

describe('one tokenizer for links and the read view', () => {
  it.each(SAME_TOKENS)('%s', (_, text) => {
    expect(extractTokens(text).map((t) => t.key)).toEqual(renderedKeys(text));
  });
});

describe('token extraction', () => {
  it.each([
    ['labelled wiki link', 'See [[ Ana Novak |Ana ]]', [{ kind: 'wikilink', key: 'page:ana novak', target: 'Ana Novak', label: 'Ana', raw: '[[ Ana Novak |Ana ]]', start: 4, end: 24 }]],
    ['mention keeps its place, not the one before it', 'x (@Ana-)', [{ kind: 'mention', key: 'person:ana', target: 'ana', raw: '@Ana-', start: 3, end: 8 }]],
    ['two-digit invoice year', 'paid 5/26.', [{ kind: 'invoice', key: 'invoice:5/2026', target: '5/2026', raw: '5/26', start: 5, end: 9 }]],
    ['a token in code is skipped when placing a later one', '`@ana` @ana', [{ kind: 'mention', key: 'person:ana', target: 'ana', raw: '@ana', start: 7, end: 11 }]],
    ['an escaped twin is skipped when placing', '\\@ana @ana', [{ kind: 'mention', key: 'person:ana', target: 'ana', raw: '@ana', start: 6, end: 10 }]],
    ['a tag must start with a letter', '#2026', []],
  ])('%s', (_, text, expected) => {
    expect(extractTokens(text)).toEqual(expected);
  });

  it.each([
    ['no mention after an underscore, slash, ampersand, hyphen, dot or at sign', 'x_@a b/@a c&@a d-@a e.@a f@@a', []],
    ['no tag after an underscore, hash, ampersand, slash or hyphen', 'x_#a ##a c&#a d/#a e-#a', []],
    ['no reference after an underscore', 'x_5/26', []],
    ['a blank wiki target is no link', '[[  ]] [[ | label]]', []],
    ['mentions and tags after punctuation and spaces', '(@a) "#b" ,@c', ['person:a', 'tag:b', 'person:c']],
  ])('boundary: %s', (_, text, keys) => {
    expect(extractTokens(text).map((t) => t.key)).toEqual(keys);
  });

  it('places tokens of joined paragraph lines on their own lines', () => {
    const text = 'first line\n  @ana here\nand [[Bor]]';
    const [mention, wiki] = extractTokens(text);
    expect(text.slice(mention!.start, mention!.end)).toBe('@ana');
    expect(text.slice(wiki!.start, wiki!.end)).toBe('[[Bor]]');
  });

  it('stays linear on 10,000 unclosed "[["', () => {
    const text = '[['.repeat(10_000) + ' @ana';
    const started = performance.now();
    expect(extractTokens(text).map((t) => t.key)).toEqual(['person:ana']);
    expect(performance.now() - started).toBeLessThan(1000);
  });
});
