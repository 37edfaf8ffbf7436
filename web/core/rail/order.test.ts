import { describe, expect, it } from 'vitest';
import { DEFAULT_RAIL, moveTo, moveWithin, readRailOrder, type RailOrder } from './order';

describe('reading the stored rail order', () => {
  it.each([
    ['nothing', undefined, DEFAULT_RAIL],
    ['a text', 'top', DEFAULT_RAIL],
    ['a duplicate', { top: ['new-tab', 'search', 'search', 'bookmarks', 'files'], bottom: ['theme', 'settings', 'lock'] }, DEFAULT_RAIL],
    ['an unknown id', { top: ['new-tab', 'search', 'recent', 'bookmarks', 'files', 'x'], bottom: ['theme', 'settings', 'lock'] }, DEFAULT_RAIL],
    ['a missing id', { top: ['new-tab', 'search', 'recent', 'bookmarks'], bottom: ['theme', 'settings', 'lock'] }, DEFAULT_RAIL],
    ['a prototype key', { top: ['constructor'], bottom: [] }, DEFAULT_RAIL],
    ['one list only', { top: DEFAULT_RAIL.top }, DEFAULT_RAIL],
    [
      'an order from before the new-contact tool',
      { top: ['search', 'recent', 'bookmarks', 'files'], bottom: ['theme', 'settings', 'lock'] },
      DEFAULT_RAIL,
    ],
    [
      'the same with search at the bottom',
      { top: ['recent', 'bookmarks', 'files'], bottom: ['theme', 'search', 'settings', 'lock'] },
      { top: ['recent', 'bookmarks', 'files'], bottom: ['theme', 'new-tab', 'search', 'settings', 'lock'] },
    ],
    [
      'a rearranged order',
      { top: ['files', 'new-tab'], bottom: ['search', 'recent', 'bookmarks', 'theme', 'settings', 'lock'] },
      { top: ['files', 'new-tab'], bottom: ['search', 'recent', 'bookmarks', 'theme', 'settings', 'lock'] },
    ],
  ])('%s', (_name, stored, expected) => {
    expect(readRailOrder(stored)).toEqual(expected);
  });
});

describe('moving rail tools', () => {
  const order: RailOrder = readRailOrder(undefined);

  it.each([
    ['search up', 'search', -1, ['search', 'new-tab', 'recent', 'bookmarks', 'files']],
    ['files down past the end', 'files', 1, undefined],
    ['new-tab up past the start', 'new-tab', -1, undefined],
  ] as const)('%s', (_name, id, step, top) => {
    expect(moveWithin(order, id, step)?.top).toEqual(top);
  });

  it('settings cannot move past the lock tool', () => {
    expect(moveWithin(order, 'settings', 1)).toBeUndefined();
  });

  it('moves skip tools that do not exist', () => {
    const next = moveWithin(order, 'bookmarks', -1, (id) => id !== 'recent');
    expect(next?.top).toEqual(['new-tab', 'bookmarks', 'search', 'recent', 'files']);
  });

  it('moving the last top tool to the bottom leaves an empty top area, the lock stays last', () => {
    let next = order;
    for (const id of order.top) next = moveTo(next, id, 'bottom');
    expect(next.top).toEqual([]);
    expect(next.bottom.at(-1)).toBe('lock');
    expect(moveTo(next, 'files', 'top', 0).top).toEqual(['files']);
  });
});
