import { describe, expect, it } from 'vitest';
import { releasedSize } from '../../core/workspace/regions';
import { laneLayout } from './lane';

describe('the todo list beside the grid', () => {
  it.each([
    ['keeps the chosen width when the grid has room', 1400, 'week', 400, false, { fits: true, docked: true, width: 400 }],
    ['narrows so the week grid keeps 720 px', 1100, 'week', 500, false, { fits: true, docked: true, width: 380 }],
    ['never docks under 260 px', 980, 'week', 320, false, { fits: true, docked: true, width: 260 }],
    ['folds when list and week grid do not both fit', 979, 'week', 320, false, { fits: false, docked: false, width: 320 }],
    ['docks beside a day grid at the same width', 979, 'day', 320, false, { fits: true, docked: true, width: 320 }],
    ['stays folded while collapsed, its handle still shown', 1400, 'month', 320, true, { fits: true, docked: false, width: 320 }],
  ] as const)('%s', (_, page, view, width, collapsed, expected) => {
    expect(laneLayout(page, view, { width, collapsed })).toEqual(expected);
  });
});

describe('releasing the todo list handle', () => {
  it.each([
    ['under 200 px it snaps shut, keeping its width to come back to', 199, 340, 1280, { size: 340, collapsed: true }],
    ['at 200 px it stays open at its least width', 200, 340, 1280, { size: 260 }],
    ['at most half the window', 900, 340, 1280, { size: 640 }],
    ['dragged out of the collapsed state it opens at the dragged width', 300, 340, 1280, { size: 300 }],
  ])('%s', (_, dragged, before, windowWidth, expected) => {
    expect(releasedSize('todoLane', dragged, before, windowWidth)).toEqual(expected);
  });
});
