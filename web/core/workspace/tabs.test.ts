import { describe, expect, it } from 'vitest';
import {
  addSidePane, closeMany, closeTab, cycle, groups, moveTab, reorderTab, select, setPinned, showInPane1, type Outcome, type Result, type TabsModel,
} from './tabs';

const E1 = 'note:empty-00000000-0000-4000-8000-000000000001';

/** Pane 1 shows note:a of a, b, c; pane 2 shows note:d of d, e; pane 3 shows note:f. */
function model(extra: Partial<TabsModel> = {}): TabsModel {
  return {
    open: ['note:a', 'note:b', 'note:c', 'note:d', 'note:e', 'note:f'],
    pane1Note: 'note:a',
    side: [
      { ids: ['note:d', 'note:e'], shown: 'note:d' },
      { ids: ['note:f'], shown: 'note:f' },
    ],
    active: 0,
    pinned: [],
    ...extra,
  };
}

function ok(result: Result): Outcome {
  if ('error' in result) throw new Error(result.error);
  return result;
}

const layout = (m: TabsModel) => groups(m).map((g) => `${g.ids.map((id) => id.slice(5)).join(',')}|${g.active?.slice(5) ?? ''}`);

describe('closing tabs', () => {
  it('a pinned tab is refused and kept', () => {
    expect(closeTab(model({ pinned: ['note:b'] }), 'note:b')).toEqual({ error: 'Unpin this tab before closing it.' });
  });

  it.each([
    ['the shown tab of pane 1 shows its neighbour', 'note:a', ['b,c|b', 'd,e|d', 'f|f'], { note: 'note:b' }],
    ['the last tab of pane 3 closes pane 3', 'note:f', ['a,b,c|a', 'd,e|d'], { note: 'note:a' }],
    ['a tab that is not shown keeps the view', 'note:e', ['a,b,c|a', 'd|d', 'f|f'], { note: 'note:a' }],
  ])('%s', (_name, id, expected, pane1) => {
    const outcome = ok(closeTab(model(), id));
    expect(layout(outcome.model)).toEqual(expected);
    expect(outcome.pane1).toEqual(pane1);
  });

  it('closing the last tab of pane 2 lets pane 3 become pane 2', () => {
    const start = ok(closeTab(model(), 'note:e')).model;
    const outcome = ok(closeTab(start, 'note:d'));
    expect(layout(outcome.model)).toEqual(['a,b,c|a', 'f|f']);
  });

  it('closing the last tab of pane 1 shows the library', () => {
    const outcome = ok(closeTab({ open: ['note:a'], pane1Note: 'note:a', side: [], active: 0, pinned: [] }, 'note:a'));
    expect(outcome.pane1).toEqual({ library: true });
    expect(outcome.model.open).toEqual([]);
  });

  it.each([
    ['others', ['b,d|b']],
    ['right', ['a,b,d|b']],
    ['unpinned', ['d|d']],
  ] as const)('close %s with b shown and d pinned', (mode, expected) => {
    const start = model({ pane1Note: 'note:b', pinned: ['note:d'], side: [], open: ['note:a', 'note:b', 'note:c', 'note:d'] });
    expect(layout(ok(closeMany(start, 0, mode)).model)).toEqual(expected);
  });
});

describe('moving tabs between panes', () => {
  it.each([
    ['into pane 2 before e', { pane: 1, kind: 'move', before: 'note:e' } as const, ['a,c|a', 'd,b,e|b', 'f|f']],
    ['to the end of pane 3', { pane: 2, kind: 'move' } as const, ['a,c|a', 'd,e|d', 'f,b|b']],
  ])('moves b %s', (_name, target, expected) => {
    const outcome = ok(moveTab(model(), 'note:b', target));
    expect(layout(outcome.model)).toEqual(expected);
    expect(outcome.announce).toBe('Tab moved.');
  });

  it('a split makes pane 2 and a fourth pane is refused', () => {
    const two = model({ side: [] , open: ['note:a', 'note:b', 'note:c']});
    const split = ok(moveTab(two, 'note:b', { pane: 0, kind: 'split', edge: 'after' }));
    expect(layout(split.model)).toEqual(['a,c|a', 'b|b']);
    expect(split.model.active).toBe(1);
    expect(moveTab(model(), 'note:b', { pane: 2, kind: 'split', edge: 'after' })).toEqual({ error: 'Up to three note panes can be open.' });
  });

  it('splitting a pane by its only tab is refused', () => {
    expect(moveTab(model(), 'note:f', { pane: 2, kind: 'split', edge: 'before' })).toEqual({
      error: 'Open another tab before splitting this pane.',
    });
  });

  it('moving the only tab of pane 1 away lets pane 2 become pane 1', () => {
    const start: TabsModel = { open: ['note:a', 'note:d'], pane1Note: 'note:a', side: [{ ids: ['note:d'], shown: 'note:d' }], active: 0, pinned: [] };
    const outcome = ok(moveTab(start, 'note:a', { pane: 1, kind: 'move' }));
    expect(layout(outcome.model)).toEqual(['d,a|a']);
    expect(outcome.pane1).toEqual({ note: 'note:a' });
  });

  it('a gone tab or pane is refused', () => {
    expect(moveTab(model(), 'note:zz', { pane: 1, kind: 'move' })).toEqual({ error: 'This tab or pane is no longer available.' });
    expect(moveTab(model(), 'note:a', { pane: 5, kind: 'move' })).toEqual({ error: 'This tab or pane is no longer available.' });
  });
});

describe('selecting and routing', () => {
  it('a note shown in another pane cannot be shown in a side pane too', () => {
    expect(select(model(), 1, 'note:a')).toEqual({ error: 'This note is already visible in another pane.' });
    expect(select(model(), 1, 'note:f')).toEqual({ error: 'This note is already visible in another pane.' });
  });

  it('selecting in pane 1 goes through the route, which pulls the note out of a side pane', () => {
    const outcome = ok(select(model(), 0, 'note:e'));
    expect(outcome.pane1).toEqual({ note: 'note:e' });
    const routed = showInPane1(outcome.model, 'note:e');
    expect(layout(routed)).toEqual(['a,b,c,e|e', 'd|d', 'f|f']);
  });

  it('a routed note that was not open joins the open tabs', () => {
    expect(showInPane1(model(), 'note:new').open.at(-1)).toBe('note:new');
  });

  it('an empty tab selected in pane 1 overrides the route', () => {
    const start = model({ open: [...model().open, E1] });
    const outcome = ok(select(start, 0, E1));
    expect(outcome.model.override1).toBe(E1);
    expect(outcome.pane1).toEqual({ library: true });
  });
});

describe('order, pins and cycling', () => {
  it('reordering keeps pins in strip order', () => {
    const start = setPinned(setPinned(model({ side: [], open: ['note:a', 'note:b', 'note:c'] }), 'note:a', true), 'note:c', true);
    const outcome = ok(reorderTab(start, 'note:c', 0));
    expect(outcome.model.open).toEqual(['note:c', 'note:a', 'note:b']);
    expect(outcome.model.pinned).toEqual(['note:c', 'note:a']);
    expect(outcome.announce).toBe('position 1 of 3');
  });

  it('pinning a note that is not open opens it', () => {
    expect(setPinned(model(), 'note:x', true).open.at(-1)).toBe('note:x');
  });

  it.each([
    [1, 'note:b'],
    [-1, 'note:c'],
  ] as const)('cycling %d from the first tab', (step, next) => {
    expect(cycle(model(), step)).toBe(next);
  });

  it('a side pane opens with a spare note, and not past three panes', () => {
    const two = model({ side: [] });
    expect(layout(ok(addSidePane(two, 'note:b')).model)).toEqual(['a,c,d,e,f|a', 'b|b']);
    expect(addSidePane(model(), 'note:b')).toEqual({ error: 'Three contact panes are already open.' });
  });
});
