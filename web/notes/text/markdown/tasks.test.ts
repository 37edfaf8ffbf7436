import { describe, expect, it } from 'vitest';
import { parseBlocks } from './blocks';
import { countText } from './plain';
import { toggleTask } from './tasks';

describe('toggleTask', () => {
  it.each([
    ['unchecked becomes checked', '- [ ] a', 0, '- [x] a'],
    ['checked (either case) becomes unchecked', '* [X] a\n+ [x] b', 1, '* [X] a\n+ [ ] b'],
    ['numbered item', '1) [ ] a', 0, '1) [x] a'],
    ['CR LF line ends stay CR LF', 'x\r\n- [ ] a\r\n- [ ] b\r\n', 2, 'x\r\n- [ ] a\r\n- [x] b\r\n'],
    ['lone CR line ends stay CR', 'x\r- [ ] a\r', 1, 'x\r- [x] a\r'],
    ['only the marker, not the same text elsewhere on the line', '- [ ] write [ ] here', 0, '- [x] write [ ] here'],
  ])('%s', (_name, text, line, expected) => {
    expect(toggleTask(text, line)).toBe(expected);
  });

  it.each([
    ['a line that is no list item', 'say [ ] now', 0],
    ['a quoted task', '> - [ ] a', 0],
    ['a list item without a marker', '- a', 0],
    ['a line past the end', '- [ ] a', 3],
    ['a negative line', '- [ ] a', -1],
  ])('refuses %s', (_name, text, line) => {
    expect(toggleTask(text, line)).toBeNull();
  });

  it('round-trips with the line numbers the parser gives nested tasks', () => {
    const text = 'a\r\n\r\n- top\r\n  - [ ] inner\r\n';
    const list = parseBlocks(text)[1];
    const inner = list?.t === 'list' && list.items[0]!.children[0];
    expect(inner && inner.t === 'list' && inner.items[0]!.line).toBe(3);
    expect(toggleTask(text, 3)).toBe('a\r\n\r\n- top\r\n  - [x] inner\r\n');
  });
});

describe('countText', () => {
  it.each([
    ['words with apostrophes and hyphens', "it's a well-known fact_1", 4],
    ['embed-only lines are left out', 'one\n![[kesto-attachment:a1]]\ntwo', 2],
    ['emoji and accents count as letters only when they are', 'Čaša 🙂 x', 2],
  ])('%s', (_name, text, words) => {
    expect(countText(text).words).toBe(words);
  });

  it('counts code points, not UTF-16 units', () => {
    expect(countText('🙂a').characters).toBe(2);
  });
});
