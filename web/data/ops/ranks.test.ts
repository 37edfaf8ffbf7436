import { describe, expect, it } from 'vitest';
import { todo, stateOf } from './executor.fixture';
import { compareTodos, defaultRank, firstRank, isValidRank, keyBetween, keysBetween, placeRanks } from './ranks';

describe('keyBetween', () => {
  it.each<[string | undefined, string | undefined, string]>([
    [undefined, undefined, 'a0'],
    ['a0', undefined, 'a1'],
    [undefined, 'a0', 'Zz'],
    ['a0', 'a1', 'a0V'],
    ['a1', 'a2', 'a1V'],
    ['a0V', 'a1', 'a0l'],
    ['Zz', 'a0', 'ZzV'],
    ['Zz', undefined, 'a0'],
    ['az', undefined, 'b00'],
    [undefined, 'b00', 'az'],
    ['a1', 'a0', 'a2'], // not below: the key after a
    ['a1', 'a1', 'a2'],
  ])('between %s and %s is %s', (a, b, key) => {
    expect(keyBetween(a, b)).toBe(key);
  });

  it('stays between its bounds over many inserts at one place', () => {
    let low = 'a0';
    const high = 'a1';
    for (let i = 0; i < 200; i++) {
      const key = keyBetween(low, high);
      expect(key > low && key < high).toBe(true);
      expect(isValidRank(key)).toBe(true);
      low = key;
    }
  });
});

describe('isValidRank', () => {
  it.each(['a0', 'a0V', 'Zz', 'b00', 'zzzzzzzzzzzzzzzzzzzzzzzzzzzzz'.slice(0, 27)])('accepts %j', (key) => {
    expect(isValidRank(key)).toBe(true);
  });

  it.each(['', 'a', 'b0', 'a00', 'a0 ', '0a', `A${'0'.repeat(26)}`, 'x'.repeat(65), 5, null])('refuses %j', (key) => {
    expect(isValidRank(key)).toBe(false);
  });
});

describe('todo order', () => {
  it('sorts a todo without a rank by its id, after "a0"', () => {
    expect(defaultRank('todo:01j-x')).toBe(`a001j0x${'0'.repeat(21)}V`);
    const ranked = todo('todo:b', 'B', { rank: 'a0' });
    const unranked = todo('todo:a', 'A');
    expect([unranked, ranked].sort(compareTodos).map((t) => t.id)).toEqual(['todo:b', 'todo:a']);
  });

  it('puts a new todo before all others', () => {
    expect(firstRank(stateOf([]))).toBe('a0');
    expect(firstRank(stateOf([todo('todo:b', 'B', { rank: 'a5' })]))).toBe('a4');
    expect(firstRank(stateOf([todo('todo:a', 'A'), todo('todo:b', 'B', { rank: 'a0' })]))).toBe('Zz');
  });
});

describe('placeRanks', () => {
  const r = (id: string, rank: string) => ({ id, rank });
  // Neighbours whose keys already fill all 64 characters: nothing fits between them.
  const tight = [r('a', `a0${'0'.repeat(61)}1`), r('b', `a0${'0'.repeat(61)}2`), r('c', 'a5')];

  it.each([
    ['between two', [r('a', 'a0'), r('b', 'a1')], [r('m', 'a5')], 'a', 'b', ['a', 'm', 'b']],
    ['at the top', [r('a', 'a0'), r('b', 'a1')], [r('m', 'a5')], undefined, 'a', ['m', 'a', 'b']],
    ['at the bottom', [r('a', 'a0'), r('b', 'a1')], [r('m', 'Zz')], 'b', undefined, ['a', 'b', 'm']],
    ['three between two', [r('a', 'a0'), r('b', 'a1')], [r('x', 'a7'), r('y', 'a6'), r('z', 'a5')], 'a', 'b', ['a', 'x', 'y', 'z', 'b']],
    ['between tight neighbours', tight, [r('m', 'a9')], 'a', 'b', ['a', 'm', 'b', 'c']],
    ['three between tight neighbours', tight, [r('x', 'a7'), r('y', 'a8'), r('z', 'a9')], 'a', 'b', ['a', 'x', 'y', 'z', 'b', 'c']],
  ])('%s keeps the order, every key valid', (_name, order, moving, after, before, expected) => {
    const changes = placeRanks({ order, moving, after, before });
    const rankOfId = (t: { id: string; rank: string }) => changes.get(t.id) ?? t.rank;
    const result = [...order, ...moving].sort((p, q) => (rankOfId(p) < rankOfId(q) ? -1 : 1)).map((t) => t.id);
    expect(result).toEqual(expected);
    for (const rank of changes.values()) expect(isValidRank(rank)).toBe(true);
  });

  it('re-spaces the whole group rather than growing a key past 64 characters', () => {
    const changes = placeRanks({ order: tight, moving: [r('m', 'a9')], after: 'a', before: 'b' });
    expect([...changes.keys()].sort()).toEqual(['a', 'b', 'c', 'm']);
    expect(Math.max(...[...changes.values()].map((k) => k.length))).toBeLessThan(8);
  });

  it('leaves a single todo that is already between its neighbours', () => {
    expect(placeRanks({ order: [r('a', 'a0'), r('b', 'a2')], moving: [r('m', 'a1')], after: 'a', before: 'b' }).size).toBe(0);
  });

  it('spreads several keys evenly: none longer than a bisection of their count needs', () => {
    const keys = keysBetween('a0', 'a1', 100);
    expect(keys).toHaveLength(100);
    expect([...keys].sort()).toEqual(keys);
    expect(new Set(keys).size).toBe(100);
    expect(Math.max(...keys.map((k) => k.length))).toBeLessThanOrEqual(5);
  });
});
