import { describe, expect, it } from 'vitest';
import type { ItemRec, Reminder } from '../types';
import { Session, inbox, note, stateOf, todo } from './executor.fixture';
import { OpError, type Args } from './types';

const LATER = '2026-03-10T10:00:00';
const UNDO_AT = '2026-03-10T11:00:00';

function session() {
  return new Session(stateOf([inbox, note('note:a', 'Plan'), note('note:b', 'Other')], { 'note:a': '# Plan\n\nText' }));
}

const rec = (s: Session, id: string) => s.state.recs.get(id) as ItemRec | undefined;

describe('undo', () => {
  it('returns a renamed record to its old title and says so', () => {
    const s = session();
    const rename = s.run('t.rename', { id: 'note:a', title: 'Plans' });
    const result = s.run('undo', { txId: rename.txId }, UNDO_AT);
    expect(rec(s, 'note:a')).toMatchObject({ title: 'Plan', updated: UNDO_AT, updatedBy: 'tovik@desk' });
    expect(result.toast).toEqual({ text: 'Undone: Renamed to Plans', undo: false });
    expect(result.activity).toMatchObject([{ verb: 'undid', subject: 'note:a', text: 'Undid Renamed to Plans' }]);
    expect(result.nav).toBe('#/x/note:a');
    expect(result.undoable).toBe(false);
  });

  it('keeps a title edited again since, and counts it', () => {
    const s = session();
    const rename = s.run('t.rename', { id: 'note:a', title: 'Plans' });
    s.run('t.rename', { id: 'note:a', title: 'Plans 2026' }, LATER);
    const before = s.state;
    const result = s.run('undo', { txId: rename.txId }, UNDO_AT);
    expect(rec(s, 'note:a')!.title).toBe('Plans 2026');
    expect(s.state).toBe(before);
    expect(result.toast!.text).toBe('Undone: Renamed to Plans · 1 field changed since; kept');
    expect(result.activity).toMatchObject([{ subject: 'settings:main', text: 'Undid Renamed to Plans' }]);
  });

  it('reads "Undone" and the op name when the original had no toast, and counts fields in the plural', () => {
    const s = session();
    const edit = s.run('t.patch', { id: 'note:a', fields: { color: 'blue', kind: 'x' } });
    s.run('t.patch', { id: 'note:a', fields: { color: 'red', kind: 'y' } }, LATER);
    const result = s.run('undo', { txId: edit.txId }, UNDO_AT);
    expect(result.toast!.text).toBe('Undone · 2 fields changed since; kept');
    expect(result.activity[0]!.text).toBe('Undid t.patch');
  });

  it('fails with not-found when the journal no longer has the transaction', () => {
    const s = session();
    for (const op of ['undo', 'redo']) {
      const error = (() => {
        try {
          s.run(op, { txId: 'gone' });
        } catch (e) {
          return e as OpError;
        }
      })();
      expect([error?.code, error?.message]).toEqual(['not-found', 'Undo is no longer available']);
    }
  });

  it('removes a created note with its body, and redo brings both back', () => {
    const s = session();
    const original = s.state;
    const made = s.run('t.put', { record: note('note:c', 'Fresh'), body: '# Fresh\n\n' });
    s.run('undo', { txId: made.txId }, UNDO_AT);
    expect([...s.state.recs]).toEqual([...original.recs]);
    expect([...s.state.bodies]).toEqual([...original.bodies]);
    expect([...s.state.etags]).toEqual([...original.etags]);
    const redone = s.run('redo', { txId: made.txId }, UNDO_AT);
    expect(rec(s, 'note:c')).toEqual(made.changes[0]!.after);
    expect(s.state.bodies.get('note:c')).toBe('# Fresh\n\n');
    expect(redone.toast).toEqual({ text: 'Redone', undo: false });
    expect(redone.activity).toEqual([]);
  });

  it.each([
    ['its record', 't.rename', { id: 'note:c', title: 'Fresher' }],
    ['its body', 't.body', { id: 'note:c', body: '# Fresh\n\nWritten later' }],
    ['a body added to a note created without one', 't.body', { id: 'note:d', body: 'Later text' }],
  ])('keeps a created note whole when %s changed since', (_, op, args) => {
    const s = session();
    const made = s.run('t.nested', {
      calls: [
        { op: 't.put', args: { record: note('note:c', 'Fresh'), body: '# Fresh\n\n' } },
        { op: 't.put', args: { record: note('note:d', 'Plain') } },
      ],
    });
    s.run(op, args, LATER);
    const touched = args.id;
    const result = s.run('undo', { txId: made.txId }, UNDO_AT);
    expect(s.state.recs.has(touched)).toBe(true);
    expect(s.state.bodies.has(touched)).toBe(touched === 'note:c' || op === 't.body');
    // The untouched one of the two is removed.
    const other = touched === 'note:c' ? 'note:d' : 'note:c';
    expect(s.state.recs.has(other)).toBe(false);
    expect(s.state.bodies.has(other)).toBe(false);
    expect(result.toast!.text).toBe('Undone · 1 field changed since; kept');
  });

  it('restores a deleted note with its body, unless its id was taken again', () => {
    const s = session();
    const removed = s.run('t.remove', { id: 'note:a' });
    s.run('undo', { txId: removed.txId }, UNDO_AT);
    expect(rec(s, 'note:a')).toEqual(removed.changes[0]!.before);
    expect(s.state.bodies.get('note:a')).toBe('# Plan\n\nText');

    const t = session();
    const gone = t.run('t.remove', { id: 'note:a' });
    t.run('t.put', { record: note('note:a', 'Someone new'), body: 'new' }, LATER);
    const result = t.run('undo', { txId: gone.txId }, UNDO_AT);
    expect(rec(t, 'note:a')!.title).toBe('Someone new');
    expect(t.state.bodies.get('note:a')).toBe('new');
    expect(result.toast!.text).toMatch(/· 2 fields changed since; kept$/);
  });

  it('redo of a deletion keeps a record changed since the undo', () => {
    const s = session();
    const removed = s.run('t.remove', { id: 'note:a' });
    s.run('undo', { txId: removed.txId }, UNDO_AT);
    s.run('t.rename', { id: 'note:a', title: 'Plan again' }, '2026-03-10T12:00:00');
    const result = s.run('redo', { txId: removed.txId }, '2026-03-10T13:00:00');
    expect(rec(s, 'note:a')!.title).toBe('Plan again');
    expect(s.state.bodies.get('note:a')).toBe('# Plan\n\nText');
    expect(result.changes).toEqual([]);
  });

  it('counts a record deleted since as a skip', () => {
    const s = session();
    const rename = s.run('t.rename', { id: 'note:b', title: 'B' });
    s.run('t.remove', { id: 'note:b' }, LATER);
    const result = s.run('undo', { txId: rename.txId }, UNDO_AT);
    expect(s.state.recs.has('note:b')).toBe(false);
    expect(result.toast!.text).toBe('Undone: Renamed to B · 1 field changed since; kept');
  });

  it('merges facets sub-key by sub-key', () => {
    const s = new Session(stateOf([inbox, todo('todo:t', 'Pay', { day: '2026-03-12', rank: 'a0' })]));
    const plan = s.run('t.patch', { id: 'todo:t', fields: { task: { status: 'todo', done: null, day: '2026-03-14', rank: 'a1' } } });
    s.run('t.patch', { id: 'todo:t', fields: { task: { status: 'doing', done: null, day: '2026-03-14', rank: 'a5' } } }, LATER);
    const result = s.run('undo', { txId: plan.txId }, UNDO_AT);
    expect(rec(s, 'todo:t')!.task).toEqual({ status: 'doing', done: null, day: '2026-03-12', rank: 'a5' });
    expect(result.toast!.text).toBe('Undone · 1 field changed since; kept');
  });

  it('removes a facet the change added, unless it changed since', () => {
    const s = new Session(stateOf([inbox, todo('todo:t', 'Pay')]));
    const added = s.run('t.patch', { id: 'todo:t', fields: { links: { about: 'note:x' } } });
    s.run('undo', { txId: added.txId }, UNDO_AT);
    expect(rec(s, 'todo:t')!.links).toBeUndefined();
  });

  it('merges reminders entry by entry, keeping target order then newer entries', () => {
    const r1: Reminder = { key: 'r1', at: '2026-03-11T09:00:00', label: 'Call' };
    const r2: Reminder = { key: 'r2', offset: -10 };
    const r3: Reminder = { key: 'r3', offset: -60 };
    const s = new Session(stateOf([inbox, todo('todo:t', 'Pay', {}, { reminders: [r2, r1] })]));
    // The change relabels r1, removes r2 and adds r3.
    const edit = s.run('t.patch', { id: 'todo:t', fields: { reminders: [{ ...r1, label: 'Ring' }, r3] } });
    // Since then r1 moved to another time and r4 arrived.
    const r4: Reminder = { key: 'r4', offset: 5 };
    s.run('t.patch', {
      id: 'todo:t', fields: { reminders: [{ ...r1, label: 'Ring', at: '2026-03-12T09:00:00' }, r3, r4] },
    }, LATER);
    const result = s.run('undo', { txId: edit.txId }, UNDO_AT);
    expect(rec(s, 'todo:t')!.reminders).toEqual([r2, { ...r1, at: '2026-03-12T09:00:00' }, r4]);
    expect(result.toast!.text).toBe('Undone');
  });

  it.each([
    ['an added entry changed since stays', [{ key: 'r9', offset: 1, fired: '2026-03-10T10:00:00' }], 1],
    ['an added entry removed since stays removed', [], 0],
  ])('reminders: %s', (_, laterList, skipped) => {
    const s = new Session(stateOf([inbox, todo('todo:t', 'Pay')]));
    const added = s.run('t.patch', { id: 'todo:t', fields: { reminders: [{ key: 'r9', offset: 1 }] } });
    s.run('t.patch', { id: 'todo:t', fields: { reminders: laterList.length ? laterList : undefined } }, LATER);
    const result = s.run('undo', { txId: added.txId }, UNDO_AT);
    expect(rec(s, 'todo:t')!.reminders).toEqual(laterList.length ? laterList : undefined);
    expect(result.toast!.text.endsWith('kept')).toBe(skipped > 0);
  });

  it('does not merge the settings record\'s reminder options as a list', () => {
    const settings = { ...note('settings:main', 'x'), type: 'settings', title: null, body: undefined, reminders: { lockScreenSafe: true } };
    const s = new Session(stateOf([inbox, settings as never]));
    const edit = s.run('t.patch', { id: 'settings:main', fields: { reminders: { lockScreenSafe: false } } });
    s.run('undo', { txId: edit.txId }, UNDO_AT);
    expect(s.state.recs.get('settings:main')!.reminders).toEqual({ lockScreenSafe: true });
  });

  it('replays a body edit only while the body is still as the edit left it', () => {
    const s = session();
    const edit = s.run('t.body', { id: 'note:a', body: '# Plan\n\nMore' });
    s.run('undo', { txId: edit.txId }, UNDO_AT);
    expect(s.state.bodies.get('note:a')).toBe('# Plan\n\nText');
    s.run('redo', { txId: edit.txId }, UNDO_AT);
    expect(s.state.bodies.get('note:a')).toBe('# Plan\n\nMore');
    s.run('t.body', { id: 'note:a', body: 'Rewritten' }, LATER);
    const result = s.run('undo', { txId: edit.txId }, UNDO_AT);
    expect(s.state.bodies.get('note:a')).toBe('Rewritten');
    expect(result.toast!.text).toBe('Undone · 1 field changed since; kept');
  });
});

describe('undo leaves an item whole', () => {
  it('keeps the task of a todo made from a note whose text was removed since', () => {
    const s = new Session(stateOf([inbox, note('note:a', 'Plan')], { 'note:a': '# Plan\n\n' }));
    const made = s.run('task.set', { id: 'note:a', day: '2026-03-12' });
    s.run('item.removeFacet', { id: 'note:a', facet: 'body' }, LATER);
    const before = s.state;
    const result = s.run('undo', { txId: made.txId }, UNDO_AT);
    expect(s.state).toBe(before);
    expect(result.toast!.text).toBe('Undone: Made Plan a todo · 1 field changed since; kept');
  });


  const PLANNED = { start: '2026-03-12T11:00:00', end: '2026-03-12T11:30:00', allDay: false, source: 'zumo' };
  it.each<[string, Args[], unknown, unknown]>([
    ['a time set, then moved: the newer time stays, the old day does not come back', [
      { id: 'todo:t', day: '2026-03-12', time: '10:00' },
      { id: 'todo:t', day: '2026-03-12', time: '11:00' },
    ], { status: 'todo', done: null, duration: 30 }, PLANNED],
    ['a time cleared, then the day moved: the newer day stays, the old time does not come back', [
      { id: 'todo:t', day: '2026-03-12', time: null },
      { id: 'todo:t', day: '2026-03-14', time: null },
    ], { status: 'todo', done: null, day: '2026-03-14', duration: 30 }, undefined],
  ])('%s', (_, [first, second], task, time) => {
    const start = todo('todo:t', 'Pay', { day: '2026-03-12' });
    const timed = { ...start, task: { status: 'todo', done: null, duration: 30 }, time: { ...PLANNED, start: '2026-03-12T10:00:00', end: '2026-03-12T10:30:00' } };
    const s = new Session(stateOf([inbox, (first!.time === null ? timed : start) as ItemRec]));
    const plan = s.run('todo.plan', first!);
    s.run('todo.plan', second!, LATER);
    const result = s.run('undo', { txId: plan.txId }, UNDO_AT);
    expect(rec(s, 'todo:t')!.task).toEqual(task);
    expect(rec(s, 'todo:t')!.time).toEqual(time);
    expect(result.toast!.text).toMatch(/ · 2 fields changed since; kept$/);
  });
});
