import { describe, expect, it } from 'vitest';
import { inbox, note, stateOf } from '../../data/ops/executor.fixture';
import type { FolderRec, Rec } from '../../data/types';
import { moveTargets, stepPlacement, untitledName } from './arrange';
import { dropAt } from './drop';
import { lastEditLabel } from './meta';
import { recentRows } from './recent';
import { ancestors, MAX_DEPTH, pageCounts, treeRows, type TreeRow } from './rows';
import { range, shrink, toggle, EMPTY } from './selection';

const folder = (id: string, title: string, parent: string | null, extra: Partial<FolderRec> = {}): FolderRec => ({
  ...inbox, id, slug: id.slice(7), title, parent, dir: id.slice(7), locked: false, role: undefined, ...extra,
});
const stamp = (day: number) => `2026-01-0${day}T10:00:00`;

const work = folder('folder:work', 'Work', inbox.id);
const home = folder('folder:home', 'Home', inbox.id, { kestoOrder: ['note:c', 'note:a'] });
const deep = folder('folder:deep', 'Deep', work.id);
const a = note('note:a', 'Ana', { body: { folder: home.id }, updated: stamp(3), created: stamp(1) });
const b = note('note:b', 'bo', { body: { folder: home.id }, updated: stamp(2), created: stamp(3) });
const c = note('note:c', 'Cene', { body: { folder: home.id }, updated: stamp(1), created: stamp(2) });
const d = note('note:d', 'Dan', { body: { folder: deep.id } });
const gone = note('note:gone', 'Gone', { body: { folder: home.id }, archived: stamp(4) });
const world: Rec[] = [inbox, work, home, deep, a, b, c, d, gone];
const s = stateOf(world);

const open = (...ids: string[]) => (id: string) => ids.includes(id);
const shape = (rows: TreeRow[]) => rows.map((r) => `${'  '.repeat(r.depth)}${r.title}`);

describe('treeRows', () => {
  it.each([
    ['manual', ['Vault', '  Home', '    Cene', '    Ana', '    bo', '  Work']],
    ['title', ['Vault', '  Home', '    Ana', '    bo', '    Cene', '  Work']],
    ['updated', ['Vault', '  Home', '    Ana', '    bo', '    Cene', '  Work']],
    ['created', ['Vault', '  Home', '    bo', '    Cene', '    Ana', '  Work']],
  ] as const)('lists folders first and orders notes by %s, leaving archived notes out', (sort, expected) => {
    expect(shape(treeRows(s, { sort, isExpanded: open(inbox.id, home.id) }))).toEqual(expected);
  });

  it('walks only expanded folders and counts notes of every level below', () => {
    const rows = treeRows(s, { sort: 'title', isExpanded: open(inbox.id) });
    expect(rows.map((r) => [r.title, r.count, r.expanded])).toEqual([['Vault', 4, true], ['Home', 3, false], ['Work', 1, false]]);
  });

  it('shows only matching notes and the folders on their paths, expanded, while searching', () => {
    const rows = treeRows(s, { sort: 'title', isExpanded: open(), matches: new Set(['note:d']) });
    expect(shape(rows)).toEqual(['Vault', '  Work', '    Deep', '      Dan']);
  });

  it('stops on a folder cycle instead of looping', () => {
    const x = folder('folder:x', 'X', 'folder:y');
    const y = folder('folder:y', 'Y', 'folder:x');
    const looped = stateOf([...world, x, y, note('note:in-x', 'In X', { body: { folder: x.id } })]);
    expect(ancestors(looped, x.id).map((f) => f.id)).toEqual(['folder:y', 'folder:x']);
    expect(pageCounts(looped).get(y.id)).toBe(1);
    expect(moveTargets(looped, ['note:a']).map((t) => t.id)).toContain(x.id);
  });

  it('stops counting and walking after 64 levels', () => {
    const chain = Array.from({ length: 70 }, (_, i) => folder(`folder:l${i}`, `L${i}`, i === 0 ? inbox.id : `folder:l${i - 1}`));
    const tall = stateOf([inbox, ...chain, note('note:bottom', 'Bottom', { body: { folder: 'folder:l69' } })]);
    expect(ancestors(tall, 'folder:l69')).toHaveLength(MAX_DEPTH);
    expect(pageCounts(tall).get(inbox.id)).toBeUndefined();
    expect(treeRows(tall, { sort: 'manual', isExpanded: () => true }).length).toBe(MAX_DEPTH);
  });
});

describe('stepPlacement', () => {
  it.each([
    ['up past its upper neighbour', 'note:a', -1, { args: { id: 'note:a', folder: home.id, before: 'note:c' } }],
    ['down past its lower neighbour', 'note:a', 1, { args: { id: 'note:a', folder: home.id, after: 'note:b' } }],
    ['up from the top', 'note:c', -1, { refused: 'Already first.' }],
    ['down from the bottom', 'note:b', 1, { refused: 'Already last.' }],
    ['the locked root', inbox.id, 1, { refused: 'This folder stays here.' }],
  ] as const)('moves %s', (_name, id, direction, expected) => {
    expect(stepPlacement(s, id, direction, 'manual')).toEqual(expected);
  });

  it('refuses outside the custom order', () => {
    expect(stepPlacement(s, 'note:a', 1, 'title')).toEqual({ refused: 'Choose Custom order to rearrange.' });
  });
});

describe('moveTargets', () => {
  it('offers every folder but the current one, and no folder inside a moving folder', () => {
    expect(moveTargets(s, ['note:a']).map((t) => t.path)).toEqual(['Vault', 'Vault/Work', 'Vault/Work/Deep']);
    expect(moveTargets(s, ['folder:work']).map((t) => t.path)).toEqual(['Vault/Home']);
  });
});

describe('dropAt', () => {
  const rows = treeRows(s, { sort: 'manual', isExpanded: open(inbox.id, home.id) });
  // Vault, Home, Cene, Ana, bo, Work — 30 px each.
  const at = (dragged: string, x: number, y: number) => dropAt(s, rows, dragged, x, y, 30)?.args;

  it.each([
    ['the top half of a note row', 'note:b', 100, 62, { id: 'note:b', folder: home.id, before: 'note:c' }],
    ['the bottom half of a note row', 'note:c', 100, 110, { id: 'note:c', folder: home.id, after: 'note:a' }],
    ['the middle of a folder row, right of its indent', 'note:a', 100, 165, { id: 'note:a', folder: work.id }],
    ['the root folder row', 'note:a', 100, 10, { id: 'note:a', folder: inbox.id }],
    ['below all rows', 'note:a', 100, 400, { id: 'note:a', folder: inbox.id }],
    ['under the last row of a folder, pointer left', 'note:c', 10, 145, { id: 'note:c', folder: inbox.id, after: home.id }],
  ])('places on %s', (_name, dragged, x, y, expected) => {
    expect(at(dragged, x, y)).toEqual(expected);
  });

  it.each([
    ['a folder into its own row', 'folder:home', 100, 45],
    ['a row onto itself', 'note:c', 100, 62],
  ])('offers no target for %s', (_name, dragged, x, y) => {
    expect(at(dragged, x, y)).toBeUndefined();
  });
});

describe('recentRows', () => {
  it('keeps the first 20 distinct live notes, in the order opened or by the chosen sort', () => {
    const stored = ['note:b', 'note:gone', 'note:a', 'note:b', 'folder:work', 7, 'note:missing', 'note:c'];
    expect(recentRows(s, stored, 'recent').map((r) => r.id)).toEqual(['note:b', 'note:a', 'note:c']);
    expect(recentRows(s, stored, 'title').map((r) => r.id)).toEqual(['note:a', 'note:b', 'note:c']);
    expect(recentRows(s, 'not a list', 'recent')).toEqual([]);
  });
});

describe('untitledName', () => {
  it('takes the next free number', () => {
    expect(untitledName(s)).toBe('Untitled');
    expect(untitledName(stateOf([...world, note('note:u', 'untitled'), note('note:u2', 'Untitled 2')]))).toBe('Untitled 3');
  });
});

describe('lastEditLabel', () => {
  it.each([
    ['2026-02-03T14:05:00', '3 Feb · 14:05'],
    ['2025-12-31T09:00:00', '31 Dec 2025 · 09:00'],
    ['2026-02-03', '3 Feb'],
  ])('labels %s', (stampText, label) => {
    expect(lastEditLabel(stampText, '2026-06-01')).toBe(label);
  });
});

describe('selection', () => {
  const order = ['a', 'b', 'c', 'd', 'e'];
  it('toggles, extends from the last toggled row, and shrinks to the rows shown', () => {
    const one = toggle(EMPTY, 'b');
    expect([...range(one, order, 'd', false).ids]).toEqual(['b', 'c', 'd']);
    expect([...range(toggle(one, 'e'), order, 'c', true).ids].sort()).toEqual(['b', 'c', 'd', 'e']);
    expect([...shrink(range(one, order, 'd', false), new Set(['a', 'c'])).ids]).toEqual(['c']);
    expect(toggle(one, 'b').ids.size).toBe(0);
  });
});
