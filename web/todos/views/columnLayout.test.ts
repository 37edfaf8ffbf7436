import { describe, expect, it } from 'vitest';
import { columnPlacement, couldDock, type ColumnSpace } from './columnLayout';

const wide: ColumnSpace = { phone: false, windowWidth: 1280, pageWidth: 1000, columnWidth: 240, collapsed: false };

describe('where the views column goes', () => {
  it.each([
    ['a wide window docks it', {}, 'docked'],
    ['a window of exactly 1000 px docks it', { windowWidth: 1000 }, 'docked'],
    ['a window narrower than 1000 px floats it', { windowWidth: 999 }, 'floating'],
    ['the user collapsed it', { collapsed: true }, 'floating'],
    ['side panes leave the view under 480 px', { windowWidth: 1400, pageWidth: 700 }, 'floating'],
    ['the view keeps exactly 480 px', { pageWidth: 480 + 73 + 240 }, 'docked'],
    ['the view would keep 479 px', { pageWidth: 479 + 73 + 240 }, 'floating'],
    ['a wider column leaves too little beside it', { pageWidth: 900, columnWidth: 360 }, 'floating'],
    ['a narrower column fits beside the same view', { pageWidth: 900, columnWidth: 200 }, 'docked'],
    ['the phone layout never shows it, even when wide', { phone: true }, 'none'],
  ] as const)('%s', (_, change, expected) => {
    expect(columnPlacement({ ...wide, ...change })).toBe(expected);
  });

  it('a collapsed column could dock again where there is room, not where there is none', () => {
    expect([couldDock({ ...wide, collapsed: true }), couldDock({ ...wide, collapsed: true, windowWidth: 900 })]).toEqual([true, false]);
  });
});
