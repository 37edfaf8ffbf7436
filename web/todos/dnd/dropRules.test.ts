import { describe, expect, it } from 'vitest';
import { Session, inbox, stateOf, todo, NOW } from '../../data/ops/executor.fixture';
import { definition } from '../../data/ops/catalogue';
import { rankOf } from '../../data/ops/ranks';
import { withIds } from '../../data/pipeline/ids';
import type { ItemRec, ProjectRec, Rec } from '../../data/types';
import type { DropPosition } from '../../core/dnd/types';
import { navDropKey, parseDropKey, type DropKey } from './dropKeys';
import { ALREADY_THERE, PROJECT_GONE, TAKES_NO_DROPS, dropRefusal, dropSteps, hoverLabel, resultText } from './dropRules';

// NOW is Tuesday 2026-03-10, 09:30.
const TODAY = NOW.slice(0, 10);
const stamps = { aliases: [], archived: null, created: NOW, createdBy: 'manual', updated: NOW, updatedBy: 'manual' };
const home: ProjectRec = {
  id: 'project:home', type: 'project', slug: 'home', title: 'Home', ...stamps, folder: 'folder:wiki-projects', tag: 'home', status: 'Active',
};
const renovation: ProjectRec = { ...home, id: 'project:reno', slug: 'reno', title: 'The long renovation of the old cottage by the lake', tag: 'reno' };

const recs: Rec[] = [
  inbox, home, renovation,
  todo('todo:a', 'Alpha', { rank: 'a1' }),
  todo('todo:b', 'Beta', { rank: 'a2', day: '2026-03-11' }),
  todo('todo:c', 'Gamma', { rank: 'a3', status: 'doing', day: '2026-03-11' }, { links: { project: home.id } }),
  todo('todo:d', 'Delta', { rank: 'a4', status: 'done', done: '2026-03-09T10:00:00' }),
];
const state = stateOf(recs);
const key = (text: string) => parseDropKey(text)!;

describe('drop keys', () => {
  it.each<[string, DropKey | undefined]>([
    ['status:doing', { kind: 'status', status: 'doing' }],
    ['status:done', undefined],
    ['done', { kind: 'done' }],
    ['project:', { kind: 'project', project: '' }],
    ['project:project:home', { kind: 'project', project: 'project:home' }],
    ['day:2026-03-12', { kind: 'day', day: '2026-03-12' }],
    ['day:tomorrow', undefined],
    ['nodate', { kind: 'nodate' }],
    ['keep:p:home', { kind: 'keep', group: 'p:home' }],
    ['none:overdue', { kind: 'none', group: 'overdue' }],
    ['somewhere', undefined],
  ])('%s reads as %j', (text, expected) => {
    expect(parseDropKey(text)).toEqual(expected);
  });

  it.each<[string, DropKey | undefined]>([
    ['today', { kind: 'day', day: TODAY }],
    ['anytime', { kind: 'nodate' }],
    ['p:project:home', { kind: 'project', project: 'project:home' }],
    ['upcoming', undefined],
    ['at:place:x', undefined],
    ['done', undefined],
  ])('the views entry %s drops as %j', (view, expected) => {
    expect(navDropKey(view, TODAY)).toEqual(expected);
  });
});

describe('refusals and hover labels', () => {
  it.each<[string, string[], string, DropPosition | undefined, string | undefined, string]>([
    ['a group that takes no drops', ['todo:a'], 'none:overdue', undefined, TAKES_NO_DROPS, ''],
    ['a project that is gone', ['todo:a'], 'project:project:gone', undefined, PROJECT_GONE, 'Move to No project'],
    ['its own status without a place', ['todo:c'], 'status:doing', undefined, ALREADY_THERE, ''],
    ['its own day without a place', ['todo:b', 'todo:c'], 'day:2026-03-11', undefined, ALREADY_THERE, ''],
    ['its own day among rows', ['todo:b'], 'day:2026-03-11', { key: '', before: 'todo:c' }, undefined, ''],
    ['one of two already there', ['todo:a', 'todo:b'], 'day:2026-03-11', undefined, undefined, 'Plan for Wed 11. 3.'],
    ['a status', ['todo:a'], 'status:waiting', undefined, undefined, 'Move to Waiting'],
    ['done', ['todo:a'], 'done', undefined, undefined, 'Done'],
    ['a done todo onto done', ['todo:d'], 'done', undefined, ALREADY_THERE, ''],
    ['a project', ['todo:a'], 'project:project:home', undefined, undefined, 'Move to Home'],
    ['no project', ['todo:c'], 'project:', undefined, undefined, 'Move to No project'],
    ['no date', ['todo:b'], 'nodate', undefined, undefined, 'No date'],
    ['a todo without a date onto no date', ['todo:a'], 'nodate', undefined, ALREADY_THERE, ''],
  ])('%s', (_name, ids, text, position, refusal, label) => {
    const at = { key: text, ...position };
    expect(dropRefusal(ids, key(text), at, state)).toBe(refusal);
    expect(hoverLabel(ids, key(text), state, TODAY)).toBe(label);
  });
});

describe('drop operations', () => {
  const now = NOW;
  it.each<[string, string[], string, Partial<DropPosition>, { op: string; args: Record<string, unknown> }[]]>([
    ['status', ['todo:a'], 'status:doing', {}, [{ op: 'todo.move', args: { id: 'todo:a', status: 'doing', at: now } }]],
    ['done', ['todo:a'], 'done', {}, [{ op: 'todo.move', args: { id: 'todo:a', status: 'done', at: now } }]],
    ['done, already done: nothing', ['todo:d'], 'done', {}, []],
    ['project', ['todo:a'], 'project:project:home', {}, [{ op: 'todo.move', args: { id: 'todo:a', project: 'project:home' } }]],
    ['no project', ['todo:c'], 'project:', {}, [{ op: 'todo.move', args: { id: 'todo:c', project: null } }]],
    ['day', ['todo:a'], 'day:2026-03-12', {}, [{ op: 'todo.plan', args: { id: 'todo:a', day: '2026-03-12' } }]],
    ['no date', ['todo:b'], 'nodate', {}, [{ op: 'todo.unplan', args: { id: 'todo:b' } }]],
    ['a group that takes none', ['todo:a'], 'none:x', {}, []],
    ['day among rows', ['todo:a'], 'day:2026-03-11', { after: 'todo:b', before: 'todo:c', order: ['todo:b', 'todo:c'] },
      [{ op: 'todo.plan', args: { id: 'todo:a', day: '2026-03-11', rank: 'a2V' } }]],
    ['same day, new place: only the rank', ['todo:c'], 'day:2026-03-11', { before: 'todo:b', order: ['todo:b'] },
      [{ op: 'todo.move', args: { id: 'todo:c', rank: 'a1' } }]],
    ['same place: nothing', ['todo:b'], 'keep:g', { after: 'todo:a', before: 'todo:c', order: ['todo:a', 'todo:c'] }, []],
  ])('%s', (_name, ids, text, position, steps) => {
    expect(dropSteps(ids, key(text), { key: text, ...position }, state, now)).toEqual(steps);
  });

  const list = (ids: string[]) => ids.map((id, i) => todo(id, id, { rank: `a${i + 1}` }));
  const session = (extra: Rec[]) => new Session(stateOf([inbox, home, renovation, ...extra]));
  // As the window's runner sends them: with the fresh ids the operations ask for.
  const run = (s: Session, steps: ReturnType<typeof dropSteps>, label: string) =>
    s.run('view.bulk', { steps: steps.map(({ op, args }) => ({ op, args: withIds(definition(op)!, op, args) })), label });
  const orderOf = (s: Session) =>
    [...s.state.recs.values()].filter((r): r is ItemRec => r.type === 'item').sort((p, q) => (rankOf(p) < rankOf(q) ? -1 : 1)).map((r) => r.id);

  it('moves three todos onto a project in one undoable change, spaced evenly in their order', () => {
    const s = session(list(['todo:1', 'todo:2', 'todo:x', 'todo:y', 'todo:z']));
    const ids = ['todo:z', 'todo:x', 'todo:y'];
    const position = { key: 'project:project:home', after: 'todo:1', before: 'todo:2', order: ['todo:1', 'todo:2'] };
    const text = resultText(3, key(position.key), s.state, TODAY);
    const result = run(s, dropSteps(ids, key(position.key), position, s.state, now), text);
    expect(text).toBe('Moved 3 todos to Home');
    expect(result.toast).toEqual({ text, undo: true });
    expect(orderOf(s)).toEqual(['todo:1', 'todo:z', 'todo:x', 'todo:y', 'todo:2']);
    expect(ids.map((id) => (s.state.recs.get(id) as ItemRec).links?.project)).toEqual(['project:home', 'project:home', 'project:home']);
    s.run('undo', { txId: result.txId });
    expect(orderOf(s)).toEqual(['todo:1', 'todo:2', 'todo:x', 'todo:y', 'todo:z']);
  });

  it('re-spaces the group in the same change when the neighbours leave no room', () => {
    const tight = [
      todo('todo:p', 'P', { rank: `a0${'0'.repeat(61)}1` }), todo('todo:q', 'Q', { rank: `a0${'0'.repeat(61)}2` }), todo('todo:m', 'M', { rank: 'a9' }),
    ];
    const s = session(tight);
    const position = { key: 'keep:g', after: 'todo:p', before: 'todo:q', order: ['todo:p', 'todo:q'] };
    const steps = dropSteps(['todo:m'], key(position.key), position, s.state, now);
    run(s, steps, 'Moved');
    expect(orderOf(s)).toEqual(['todo:p', 'todo:m', 'todo:q']);
    expect(Math.max(...orderOf(s).map((id) => rankOf(s.state.recs.get(id) as ItemRec).length))).toBeLessThanOrEqual(64);
  });
});

describe('result texts', () => {
  it.each<[number, string, string]>([
    [1, 'done', ''],
    [2, 'done', 'Done · 2 todos'],
    [3, 'nodate', 'Unplanned 3 todos'],
    [2, 'day:2026-03-10', 'Planned 2 todos · Today'],
    [2, 'day:2026-03-11', 'Planned 2 todos · Tomorrow'],
    [2, 'day:2026-03-13', 'Planned 2 todos · Fri 13. 3.'],
    [4, 'keep:g', 'Moved 4 todos'],
    [2, 'status:waiting', 'Moved 2 todos to Waiting'],
    [2, 'project:', 'Moved 2 todos to No project'],
    [2, 'project:project:reno', 'Moved 2 todos to The long renovation of the old…'],
  ])('%i todos onto %s: %j', (count, text, expected) => {
    expect(resultText(count, key(text), state, TODAY)).toBe(expected);
  });
});
