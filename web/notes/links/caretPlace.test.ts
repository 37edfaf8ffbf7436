import { describe, expect, it } from 'vitest';
import { placeList } from './caretPlace';

const VIEWPORT = { width: 800, height: 600 };
const LIST = { width: 240, height: 200 };

describe('where the completion list floats', () => {
  it.each<[string, { left: number; top: number; height: number }, { left: number; top: number }]>([
    ['under the caret line when there is room', { left: 120, top: 100, height: 20 }, { left: 120, top: 124 }],
    ['above the caret line near the bottom', { left: 120, top: 500, height: 20 }, { left: 120, top: 296 }],
    ['pulled left at the right edge', { left: 700, top: 100, height: 20 }, { left: 552, top: 124 }],
    ['never left of the viewport', { left: -30, top: 100, height: 20 }, { left: 8, top: 124 }],
  ])('%s', (_, caret, expected) => {
    expect(placeList(caret, LIST, VIEWPORT)).toEqual(expected);
  });

  it('a list taller than the room above and below stays inside the viewport', () => {
    expect(placeList({ left: 10, top: 150, height: 20 }, { width: 240, height: 500 }, { width: 800, height: 520 })).toEqual({ left: 10, top: 12 });
  });
});
