import { describe, expect, it } from 'vitest';
import { recentAfter, usageAfter } from './frecency';

const ids = (n: number) => Array.from({ length: n }, (_, i) => `note:${i}`);

describe('opening a contact for frecency', () => {
  it.each<[string, unknown, string, string[]]>([
    ['puts it first in an empty list', undefined, 'note:a', ['note:a']],
    ['moves an earlier opening to the front', ['note:b', 'note:a', 'note:c'], 'note:a', ['note:a', 'note:b', 'note:c']],
    ['keeps twenty', ids(25), 'note:new', ['note:new', ...ids(19)]],
    ['drops duplicates and what is not an id', ['note:b', 'note:b', 7, null], 'note:a', ['note:a', 'note:b']],
    ['starts afresh over a value that is not a list', { 'note:b': 1 }, 'note:a', ['note:a']],
  ])('%s', (_name, recent, id, expected) => {
    expect(recentAfter(recent, id)).toEqual(expected);
  });

  it.each<[string, unknown, Record<string, number>]>([
    ['counts a first opening', undefined, { 'note:a': 1 }],
    ['adds one, keeping the others', { 'note:a': 2, 'note:b': 5 }, { 'note:a': 3, 'note:b': 5 }],
    ['stops at fifty', { 'note:a': 50 }, { 'note:a': 50 }],
    ['drops counts that are not numbers', { 'note:a': 'x', 'note:b': Number.NaN, 'note:c': 4 }, { 'note:a': 1, 'note:c': 4 }],
  ])('usage %s', (_name, usage, expected) => {
    expect(usageAfter(usage, 'note:a')).toEqual(expected);
  });
});
