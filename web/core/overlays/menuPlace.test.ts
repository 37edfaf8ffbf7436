import { describe, expect, it } from 'vitest';
import { normalise } from '../../data/model/text';
import { tabWidth } from '../workspace/tabWidth';
import { filterMenu, type MenuItem } from './menu';
import { placeFloating } from './place';

const run = () => undefined;
const items: MenuItem[] = [
  { group: 'Move' },
  { id: 'up', label: 'Move up', run },
  { id: 'down', label: 'Move down', run, disabled: true },
  { separator: true },
  { group: 'Colour' },
  { id: 'red', label: 'Červena', run },
  { id: 'hidden', label: 'Archive all', run, searchOnly: true },
];

describe('menu search', () => {
  it.each([
    ['', ['Move', 'up', 'down', 'separator', 'Colour', 'red']],
    ['a', ['Colour', 'red']],
    ['ar', ['Colour', 'hidden']],
    ['cer', ['Colour', 'red']],
    ['move', ['Move', 'up', 'down']],
  ])('%j lists %j', (text, expected) => {
    const listed = filterMenu(items, normalise(text), normalise).map((i) => i.id ?? i.group ?? (i.separator ? 'separator' : '?'));
    expect(listed).toEqual(expected);
  });
});

describe('floating placement', () => {
  const viewport = { width: 1000, height: 800 };
  const size = { width: 200, height: 300 };
  it.each([
    ['below the anchor when it fits', { left: 100, top: 100, bottom: 120 }, { x: 100, y: 124, maxHeight: 668 }],
    ['above when only above fits', { left: 100, top: 600, bottom: 620 }, { x: 100, y: 296, maxHeight: 588 }],
    ['clamped from the right edge', { left: 950, top: 100, bottom: 120 }, { x: 792, y: 124, maxHeight: 668 }],
    ['on the larger side when neither fits', { left: 10, top: 420, bottom: 440 }, { x: 10, y: 8, maxHeight: 408 }],
  ])('%s', (_name, anchor, expected) => {
    const tall = _name.startsWith('on the larger') ? { width: 200, height: 500 } : size;
    expect(placeFloating(anchor, tall, viewport, { x: 0, y: 0 })).toEqual(expected);
  });

  it('without an anchor the point is clamped into the viewport', () => {
    expect(placeFloating(undefined, size, viewport, { x: 900, y: 700 })).toEqual({ x: 792, y: 492, maxHeight: 784 });
  });
});

describe('tab width', () => {
  it.each([
    [0, 500, 148],
    [2, 500, 148],
    [5, 500, 96.8],
    [40, 500, 40],
    [3, 10, 28],
  ])('%d tabs in %d px are %d px wide', (count, available, width) => {
    expect(tabWidth(count, available)).toBeCloseTo(width);
  });
});
