import { describe, expect, it } from 'vitest';
import { todo, stateOf } from './executor.fixture';
import { compareTodos, defaultRank, firstRank, isValidRank, keyBetween } from './ranks';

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
