import { describe, expect, it } from 'vitest';
import { applyFormat } from './format';

// "[" and "]" mark the selection in and out.
function marked(text: string) {
  const start = text.indexOf('[');
  const end = text.indexOf(']') - 1;
  return { text: text.replace('[', '').replace(']', ''), start, end };
}
const show = ({ text, start, end }: { text: string; start: number; end: number }) =>
  text.slice(0, start) + '[' + text.slice(start, end) + ']' + text.slice(end);

describe('applyFormat', () => {
  it.each([
    ['bold', 'a [word] b', 'a **[word]** b'],
    ['inline-code', '[x]', '`[x]`'],
    ['h2', 'x\n# ti[tle]\ny', 'x\n[## title]\ny'],
    ['numbered', '[a\nb]', '[1. a\n2. b]'],
    ['checklist', '- [a]', '[- [ ] a]'],
    ['text', '> [quoted]', '[quoted]'],
    ['divider', 'a[]', 'a\n---\n[]'],
    ['clear', '[# **bold** *it*]', '[bold it]'],
    ['unknown', 'a[b]', 'a[b]'],
  ])('%s', (id, before, after) => {
    expect(show(applyFormat(id, marked(before)))).toBe(after);
  });
});
