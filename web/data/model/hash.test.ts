import { describe, expect, it } from 'vitest';
import { blobHash, fnv1a32 } from './hash';

describe('blobHash', () => {
  // Vectors from `git hash-object --stdin`.
  it.each([
    ['', 'e69de29bb2d1d6434b8b29ae775ad8c2e48c5391'],
    ['hello\n', 'ce013625030ba8dba906f756967f9e9ca394464a'],
    ['what is up, doc?', 'bd9dbf5aae1a3862dd1526723246b20206e5fc37'],
    // Multi-byte text: the header counts UTF-8 bytes, not characters.
    ['Čevapčiči & Co.', '2fed723cc45e533a6694af1453aad8d44cd2753f'],
    ['ß→ss\n', '631497bfb812013a62760ccf203598d851f9b18e'],
  ])('%j', (text, hash) => {
    expect(blobHash(text)).toBe(hash);
  });
});

describe('fnv1a32', () => {
  it.each([
    ['', 2166136261],
    ['a', 0xe40c292c],
    ['foobar', 0xbf9cf968],
  ])('%j', (text, hash) => {
    expect(fnv1a32(text)).toBe(hash);
  });
});
