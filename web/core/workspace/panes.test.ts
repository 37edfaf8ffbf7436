import { signal } from '@preact/signals';
import { describe, expect, it } from 'vitest';
import { emptyState } from '../../data/state/workspace';
import { FocusTargets } from './focus';
import { PaneStore, type PaneStoreDeps } from './panes';
import { DETAILS_WIDTH, PANE_MIN, paneRoom, panesFit, RAIL_WIDTH, SIDE_PANE_MIN, sidePaneWidth } from './paneWidths';
import { PANE_LIMIT } from './paneLimit';

/** A fresh store over no real window: the route is a signal, flushes succeed unless told otherwise. */
function store(over: Partial<PaneStoreDeps> = {}) {
  const hash = signal('#/notes');
  let ids = 0;
  const deps: PaneStoreDeps = {
    state: signal(emptyState()),
    hash,
    go: (to) => (hash.value = to),
    routeOf: (_s, id) => `#/notes/${id.slice(5)}`,
    live: () => true,
    noteTitle: (_s, id) => id,
    pref: () => undefined,
    setPref: () => undefined,
    flush: async () => undefined,
    focus: new FocusTargets(() => undefined),
    layout: { settingsOpen: signal(false), paletteOpener: signal(undefined) },
    fits: () => true,
    newEmptyId: () => `note:empty-00000000-0000-4000-8000-${String(++ids).padStart(12, '0')}`,
    ...over,
  };
  return { panes: new PaneStore(deps), hash };
}

describe('a note routed into pane 1', () => {
  it.each([
    ['shown alone in its pane keeps a tab', true, ['note:a']],
    ['shown beside the library (in the details sidebar) needs none', false, []],
  ])('%s', (_name, ownTab, open) => {
    const { panes } = store();
    panes.followRoute('note:a', ownTab);
    expect(panes.tabs.value.pane1Note).toBe('note:a');
    expect(panes.tabs.value.open).toEqual(open);
  });

  it('a note first seen beside the library gets its tab once it is shown alone', () => {
    const { panes } = store();
    panes.followRoute('note:a', false);
    panes.followRoute('note:a', true);
    expect(panes.tabs.value.open).toEqual(['note:a']);
  });

  it('creating contact after contact from the library opens no tabs', () => {
    const { panes } = store();
    for (let i = 0; i < 50; i++) panes.followRoute(`note:c${i}`, false);
    expect(panes.tabs.value.open).toEqual([]);
  });
});

describe('the third pane', () => {
  it.each([
    ['"Open new pane"', (p: PaneStore) => p.openNewPane()],
    ['"Add contact pane"', (p: PaneStore) => p.addContactPane('note:a')],
    ['"Move to new pane"', (p: PaneStore) => p.moveTab('note:b', { pane: 1, kind: 'split', edge: 'after' })],
  ])('%s is refused with a message when the window has no room for it', async (_name, act) => {
    const { panes } = store({ fits: (count) => count < 3 });
    panes.followRoute('note:a', true);
    await panes.openNote('note:b');
    await panes.addContactPane('note:c');
    expect(panes.paneCount.value).toBe(2);
    await act(panes);
    expect(panes.paneCount.value).toBe(2);
    expect(panes.workspaceError.value).toMatch(/no room for another pane/);
  });

  it('past three panes the limit speaks, whatever the room', async () => {
    const { panes } = store();
    await panes.openNewPane();
    await panes.openNewPane();
    await panes.openNewPane();
    expect(panes.paneCount.value).toBe(3);
    expect(panes.workspaceError.value).toBe(PANE_LIMIT.openNewPane);
  });

  it('a failed save stops the action and shows its message', async () => {
    const { panes } = store({ flush: async () => Promise.reject(new Error('An edit is still saving. Try again.')) });
    await panes.openNewPane();
    expect(panes.paneCount.value).toBe(1);
    expect(panes.workspaceError.value).toBe('An edit is still saving. Try again.');
  });
});

describe('pane widths', () => {
  // The tree sidebar at its default width; the details sidebar open or not.
  it.each([
    [1280, 280, false],
    [1280, 280, true],
    [1512, 280, false],
    [1512, 280, true],
    [1280, 0, true],
    [1920, 420, true],
  ])('at %i px with a %i px sidebar (details %s) three panes fit each at its least width, or are refused', (window, sidebar, details) => {
    const room = paneRoom({ window, rail: RAIL_WIDTH, sidebar, details: details ? DETAILS_WIDTH : 0 });
    const side = sidePaneWidth(room, 480, 2);
    const pane1 = room - 2 * (side + 6);
    if (panesFit(room, 3)) {
      expect(side).toBeGreaterThanOrEqual(SIDE_PANE_MIN);
      expect(pane1).toBeGreaterThanOrEqual(PANE_MIN);
    } else {
      expect(PANE_MIN + 2 * SIDE_PANE_MIN).toBeGreaterThan(room);
    }
  });

  it('one side pane follows the chosen width while there is room, and yields to pane 1 when there is not', () => {
    expect(sidePaneWidth(1400, 480, 1)).toBe(480);
    expect(sidePaneWidth(600, 480, 1)).toBe(SIDE_PANE_MIN);
    expect(sidePaneWidth(900, 720, 1)).toBe(900 - PANE_MIN - 6);
  });
});
