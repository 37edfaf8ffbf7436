import { describe, expect, it } from 'vitest';
import { BASE64_PATTERN, decodeBase64, decodeCheckedBase64, encodeBase64, encodeTable, isBase64 } from './base64';

describe('base64', () => {
  it('agrees with the platform encoder on every length and byte value', () => {
    for (let n = 0; n < 70; n++) {
      const bytes = new Uint8Array(n).map((_, i) => (i * 97 + n * 13) & 255);
      const expected = Buffer.from(bytes).toString('base64');
      expect(encodeBase64(bytes)).toBe(expected);
      expect(encodeTable(bytes)).toBe(expected);
      expect(decodeBase64(expected)).toEqual(bytes);
    }
    const all = new Uint8Array(256).map((_, i) => i);
    expect(encodeTable(all)).toBe(Buffer.from(all).toString('base64'));
  });

  it.each([
    ['length not a multiple of four', 'QUJD='],
    ['padding in the middle', 'QQ==QUJD'],
    ['padding before a data character', 'QU=D'],
    ['three padding characters', 'Q==='],
    ['character outside the alphabet', 'QU-D'],
    ['non-ASCII character', 'QUJ\u0144'],
  ])('refuses %s', (_, text) => {
    expect(decodeBase64(text)).toBeNull();
  });

  it('isBase64 agrees with the envelope pattern on every short text over a tricky alphabet', () => {
    const letters = ['A', '/', '=', '-', '\n'];
    const texts = [''];
    for (const text of texts) if (text.length < 6) texts.push(...letters.map((c) => text + c));
    for (const text of texts) expect(isBase64(text), JSON.stringify(text)).toBe(BASE64_PATTERN.test(text));
  });

  it('decodes checked text like the full decoder', () => {
    for (let n = 0; n < 40; n++) {
      const bytes = new Uint8Array(n).map((_, i) => (i * 31 + 7) & 255);
      const text = encodeBase64(bytes);
      expect(decodeCheckedBase64(text)).toEqual(decodeBase64(text));
    }
    expect(decodeCheckedBase64('QUJD=')).toBeNull();
  });
});
