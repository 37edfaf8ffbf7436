import { describe, expect, it } from 'vitest';
import { Session } from '../../data/ops/executor.fixture';
import { project, stateOf, todo } from '../../data/model/fixtures';
import { todoView } from '../../data/model/views';
import { formatNumber } from '../../data/parse';
import type { WorkspaceState } from '../../data/types';
import { planBulk, type BulkId, type Picked } from './bulkActions';
import { all, click, extend, hidden, ordered, prune, range, selectionAnnouncement, toggle, type TodoSelection } from './selection';

const ORDER = ['a', 'b', 'c', 'd', 'e'];
const sel = (ids: string[], anchor?: string): TodoSelection => ({ ids, ...(anchor ? { anchor } : {}) });
const plain = { shiftKey: false, ctrlKey: false, metaKey: false };

describe('the page selection', () => {
  it.each([
    ['Ctrl-click adds a row', click(sel(['a'], 'a'), { ...plain, ctrlKey: true }, 'c', ORDER), ['a', 'c'], 'c'],
    ['Ctrl-click takes a selected row out', click(sel(['a', 'c'], 'a'), { ...plain, metaKey: true }, 'a', ORDER), ['c'], 'a'],
    ['Shift-click adds the range from the anchor', click(sel(['e'], 'b'), { ...plain, shiftKey: true }, 'd', ORDER), ['e', 'b', 'c', 'd'], 'b'],
    ['Shift-click upwards', range(sel([], 'd'), 'b', ORDER), ['b', 'c', 'd'], 'd'],
    ['Shift-click without an anchor selects the row', range(sel([]), 'c', ORDER), ['c'], 'c'],
    ['x toggles', toggle(sel(['a'], 'a'), 'b'), ['a', 'b'], 'b'],
    ['Ctrl+A selects every row, the first as anchor', all(ORDER), ORDER, 'a'],
  ])('%s', (_, next, ids, anchor) => {
    expect(next).toEqual({ ids, anchor });
  });

  it('leaves a plain click to the row', () => expect(click(sel(['a']), plain, 'b', ORDER)).toBeUndefined());

  it.each([
    ['Shift+Down', 'b', 1, false, ['b', 'c'], 'c'],
    ['Shift+Up at the top', 'a', -1, false, ['a'], 'a'],
    ['Ctrl+Shift+Down to the end of the group', 'b', 1, true, ['b', 'c', 'd', 'e'], 'e'],
    ['Ctrl+Shift+Up to the start', 'c', -1, true, ['a', 'b', 'c'], 'a'],
  ] as const)('%s', (_, focused, direction, toEnd, ids, focus) => {
    const out = extend(sel([]), focused, direction, ORDER, toEnd);
    expect([[...out.selection.ids].sort(), out.focus]).toEqual([ids, focus]);
  });

  it('counts hidden rows and orders the selected ones by the view, strangers last', () => {
    const s = sel(['x', 'd', 'a']);
    expect([hidden(s, ['a', 'b']), ordered(s, ORDER)]).toEqual([2, ['a', 'd', 'x']]);
  });

  it('drops ids that left the view and keeps the same object when none did', () => {
    const s = sel(['a', 'gone', 'c'], 'gone');
    expect(prune(s, (id) => id !== 'gone')).toEqual({ ids: ['a', 'c'] });
    expect(prune(s, () => true)).toBe(s);
  });

  it.each([
    [0, 0, 'Selection cleared'],
    [3, 0, '3 selected'],
    [1200, 2, '1.200 selected, 2 hidden'],
  ])('announces %i selected with %i hidden as %j', (count, h, text) => {
    expect(selectionAnnouncement(count, h, formatNumber)).toBe(text);
  });
});

describe('bulk actions', () => {
  const NOW = '2026-03-11T10:00:00';
  const task = (slug: string, fields: Record<string, unknown> = {}) =>
    todo(`todo:${slug}`, slug, { task: { status: 'todo', done: null, ...fields } });
  const start = stateOf([
    project('project:home', 'Home improvements and the garden shed'),
    task('a'),
    task('b', { day: '2026-03-12' }),
    task('c', { status: 'done', done: '2026-03-10T09:00:00' }),
  ]);
  const ids = ['todo:a', 'todo:b', 'todo:c', 'todo:gone'];

  it.each<[BulkId, Picked, string[], string, string]>([
    ['done', undefined, ['todo:a', 'todo:b'], 'Done · 2 todos', 'done'],
    ['day', { day: '2026-03-20' }, ids.slice(0, 3), 'Planned 3 todos', 'day'],
    ['day', { day: null }, ids.slice(0, 3), 'Unplanned 3 todos', 'day'],
    ['status', { status: 'waiting' }, ids.slice(0, 3), 'Moved 3 todos to Waiting', 'status'],
    ['project', { project: 'project:home' }, ids.slice(0, 3), 'Moved 3 todos to Home improvemen', 'project'],
    ['delete', undefined, ids.slice(0, 3), 'Deleted 3 todos', 'gone'],
  ])('%s runs as one change whose Undo restores every todo', (action, picked, touched, label, what) => {
    const session = new Session(start);
    const plan = planBulk(action, ids, start, NOW, picked);
    expect([plan.steps.map((s) => s.args.id), plan.label]).toEqual([touched, label]);
    const steps = plan.steps.map((s) => ({ ...s, args: { ...s.args, nextId: `todo:next-${String(s.args.id)}` } }));
    const bulk = action === 'delete' ? 'view.bulkOnline' : 'view.bulk';
    const result = session.run(bulk, { steps, label: plan.label }, NOW);
    const after = touched.map((id) => todoView(session.state.recs.get(id)));
    const changed = {
      done: () => after.every((t) => t?.done),
      day: () => after.every((t) => (t?.day ?? null) === (picked as { day: string | null }).day),
      status: () => after.every((t) => t?.status === 'waiting'),
      project: () => after.every((t) => t?.project === 'project:home'),
      gone: () => after.every((t) => t === null),
    }[what]!;
    expect([changed(), result.toast?.text]).toEqual([true, label]);
    session.run('undo', { txId: result.txId }, NOW);
    // Undo stamps the records anew; what the user sees is restored.
    const seen = (recs: WorkspaceState['recs']) => touched.map((id) => ({ ...todoView(recs.get(id)), updated: '', updatedBy: '' }));
    expect(seen(session.state.recs)).toEqual(seen(start.recs));
  });

  it('reopens when every selected todo is done', () => {
    expect(planBulk('done', ['todo:c'], start, NOW).label).toBe('Reopened 1 todo');
  });
});
