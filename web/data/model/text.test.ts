import { describe, expect, it } from 'vitest';
import { foldLetters, normalise, slugify } from './text';

describe('normalise', () => {
  it.each([
    ['Čevapčiči', 'cevapcici'],
    ['Đurđa Łukasz', 'durda lukasz'],
    ['Straße', 'strasse'],
    ['Ørsted ØRE', 'orsted ore'],
    ['  Ana \t\n  Novak  ', 'ana novak'],
    ['Crème Brûlée', 'creme brulee'],
    ['ŽIVJO', 'zivjo'],
    ['', ''],
  ])('%j → %j', (input, expected) => {
    expect(normalise(input)).toBe(expected);
  });

  it('is idempotent', () => {
    const once = normalise(' Ğüłßø  Đ ');
    expect(normalise(once)).toBe(once);
  });
});

describe('foldLetters', () => {
  it.each([
    ['Žužek', 'zuzek'],
    ['Đurđa Łukasz', 'durda lukasz'],
    ['Straße', 'strasse'],
    ['ØRE', 'ore'],
    ['  Ana \t Novak ', '  ana \t novak '],
    ['Plays  chess ', 'plays  chess '],
  ])('%j → %j: the letters of normalise, white space untouched', (input, expected) => {
    expect(foldLetters(input)).toBe(expected);
  });
});

describe('slugify', () => {
  it.each([
    ['Čevapčiči & Co.', 'cevapcici-co'],
    ['', 'untitled'],
    ['?!… —', 'untitled'],
    ['Plan', 'plan'],
    ['--Hello,   World--', 'hello-world'],
    ['Tom&Jerry', 'tom-jerry'],
    ['Straße 5', 'strasse-5'],
  ])('%j → %j', (input, expected) => {
    expect(slugify(input)).toBe(expected);
  });

  it('cuts a long title at the maximum without a trailing dash', () => {
    // 59 letters, a space, then more: the cut falls right after the dash.
    const title = `${'a'.repeat(59)} ${'b'.repeat(10)}`;
    expect(title).toHaveLength(70);
    expect(slugify(title)).toBe('a'.repeat(59));
    expect(slugify('x'.repeat(70))).toBe('x'.repeat(60));
    expect(slugify('abc def', 4)).toBe('abc');
  });
});
