// Undo and redo of real operations after later edits.
import { describe, expect, it } from 'vitest';
import type { ItemRec } from '../types';
import { Session, inbox, stateOf, todo } from './executor.fixture';

const LATER = '2026-03-10T10:00:00';
const UNDO_AT = '2026-03-10T11:00:00';

const session = () => new Session(stateOf([inbox, todo('todo:a', 'Pay rent', { day: '2026-03-12' }), todo('todo:b', 'Call Ana')]));
const item = (s: Session, id: string) => s.state.recs.get(id) as ItemRec | undefined;

describe('undo of todo operations', () => {
  it('returns the day of a planned todo whose text was edited since, and keeps the text', () => {
    const s = session();
    const plan = s.run('todo.plan', { id: 'todo:a', day: '2026-03-14' });
    s.run('todo.edit', { id: 'todo:a', text: 'Pay the rent' }, LATER);
    const undone = s.run('undo', { txId: plan.txId }, UNDO_AT);
    expect(item(s, 'todo:a')).toMatchObject({ title: 'Pay the rent', task: { day: '2026-03-12' } });
    expect(undone.toast!.text).toBe(`Undone: ${plan.toast!.text}`);
  });

  it('keeps a todo added and then completed, counting the change', () => {
    const s = session();
    const added = s.run('todo.add', { id: 'todo:new', text: 'Water plants' });
    s.run('todo.toggle', { id: 'todo:new', nextId: 'todo:next' }, LATER);
    const undone = s.run('undo', { txId: added.txId }, UNDO_AT);
    expect(item(s, 'todo:new')!.task!.status).toBe('done');
    expect(undone.toast!.text).toBe(`Undone: ${added.toast!.text} · 1 field changed since; kept`);
  });

  it('removes a todo added and left alone; redo brings it back as it was', () => {
    const s = session();
    const added = s.run('todo.add', { id: 'todo:new', text: 'Water plants' });
    const made = item(s, 'todo:new');
    s.run('undo', { txId: added.txId }, UNDO_AT);
    expect(item(s, 'todo:new')).toBeUndefined();
    s.run('redo', { txId: added.txId }, UNDO_AT);
    expect(item(s, 'todo:new')).toEqual(made);
  });

  it('undoes a bulk of completions in one step, sparing a todo reopened since', () => {
    const s = session();
    const bulk = s.run('view.bulk', {
      label: 'Done 2',
      steps: [{ op: 'todo.toggle', args: { id: 'todo:a', nextId: 'todo:n1' } }, { op: 'todo.toggle', args: { id: 'todo:b', nextId: 'todo:n2' } }],
    });
    expect([item(s, 'todo:a')!.task!.status, item(s, 'todo:b')!.task!.status]).toEqual(['done', 'done']);
    s.run('todo.toggle', { id: 'todo:b' }, LATER);
    s.run('todo.move', { id: 'todo:b', status: 'doing' }, LATER);
    const undone = s.run('undo', { txId: bulk.txId }, UNDO_AT);
    expect(item(s, 'todo:a')!.task).toMatchObject({ status: 'todo', done: null });
    expect(item(s, 'todo:b')!.task!.status).toBe('doing');
    // Its status changed since; its completion time is already gone, so it is not counted.
    expect(undone.toast!.text).toBe('Undone: Done 2 · 1 field changed since; kept');
  });

  it('undoing the creation of a note removes the record and its text; redo brings both back', () => {
    const s = session();
    const made = s.run('page.create', { id: 'note:new', type: 'note', title: 'Trip', body: '# Trip\n\nPack' });
    const note = item(s, 'note:new');
    s.run('undo', { txId: made.txId }, UNDO_AT);
    expect([item(s, 'note:new'), s.state.bodies.get('note:new')]).toEqual([undefined, undefined]);
    s.run('redo', { txId: made.txId }, UNDO_AT);
    expect([item(s, 'note:new'), s.state.bodies.get('note:new')]).toEqual([note, '# Trip\n\nPack']);
  });

  it('undoing the creation of a note keeps it when its text was written since', () => {
    const s = session();
    const made = s.run('item.create', { id: 'note:new', title: 'Trip', facets: { body: { folder: inbox.id } } });
    s.run('body.set', { id: 'note:new', body: '# Trip\n\nPack the tent' }, LATER);
    const undone = s.run('undo', { txId: made.txId }, UNDO_AT);
    expect(s.state.bodies.get('note:new')).toBe('# Trip\n\nPack the tent');
    expect(item(s, 'note:new')).toBeDefined();
    expect(undone.toast!.text).toBe('Undone: Created Trip · 1 field changed since; kept');
  });
});
