import { describe, expect, it } from 'vitest';
import { notePreview } from './dayHubText';

describe('daily note preview', () => {
  it.each([
    ['skips headings and blanks, strips marks', '# 11. 3.\n\n- [x] **Call** _Ana_\n> `quote`\n1. first\nfourth', ['Call Ana', 'quote', 'first']],
    ['empty text', '# Title\n\n', []],
  ])('%s', (_name, text, lines) => {
    expect(notePreview(text)).toEqual(lines);
  });
});
