import { describe, expect, it } from 'vitest';
import { rowPieces } from './rowWindow';

describe('rows of a long group in the calendar todo list', () => {
  it.each([
    ['a span in the middle leaves gaps on both sides', 1000, { start: 400, end: 440 }, [], [{ gap: 400 }, { from: 400, to: 440 }, { gap: 560 }]],
    ['the whole group', 3, { start: 0, end: 3 }, [], [{ from: 0, to: 3 }]],
    ['a group wholly off screen is one gap', 50, { start: 0, end: 0 }, [], [{ gap: 50 }]],
    ['the focused row far above stays rendered', 1000, { start: 400, end: 440 }, [2], [{ gap: 2 }, { from: 2, to: 3 }, { gap: 397 }, { from: 400, to: 440 }, { gap: 560 }]],
    ['a focused row next to the span joins it', 1000, { start: 400, end: 440 }, [440], [{ gap: 400 }, { from: 400, to: 441 }, { gap: 559 }]],
    ['a pinned row inside the span adds nothing', 100, { start: 10, end: 20 }, [15], [{ gap: 10 }, { from: 10, to: 20 }, { gap: 80 }]],
    ['a pinned row in an off-screen group', 50, { start: 0, end: 0 }, [49], [{ gap: 49 }, { from: 49, to: 50 }]],
    ['pins outside the group are ignored', 10, { start: 0, end: 10 }, [-1, 10], [{ from: 0, to: 10 }]],
    ['two pins below the span, in any order', 100, { start: 0, end: 5 }, [90, 60], [{ from: 0, to: 5 }, { gap: 55 }, { from: 60, to: 61 }, { gap: 29 }, { from: 90, to: 91 }, { gap: 9 }]],
  ])('%s', (_, count, span, pinned, pieces) => {
    expect(rowPieces(count, span, pinned)).toEqual(pieces);
  });

  it('covers every row exactly once', () => {
    for (const [count, span, pinned] of [[1000, { start: 400, end: 440 }, [2, 999]], [7, { start: 3, end: 7 }, [0]]] as const) {
      const total = rowPieces(count, span, pinned).reduce((sum, p) => sum + ('gap' in p ? p.gap : p.to - p.from), 0);
      expect(total).toBe(count);
    }
  });
});
