import { describe, expect, it } from 'vitest';
import { stateOf, todo } from '../data/ops/executor.fixture';
import { todoView } from '../data/model/views';
import type { ItemRec, OpError } from '../data';
import { sessionDispatcher } from './testSession';
import { applyWhen, whenOf, whenSteps, type WhenValue } from './whenValue';

// The fixture's clock reads Tuesday 2026-03-10, 09:30.
const timed = (id: string, start: string, extra: Partial<ItemRec> = {}) =>
  todo(id, 'Call Alex', {}, { time: { source: 'zumo', start, end: start.replace(/T(\d\d)/, (_m, h) => `T${String(Number(h) + 1).padStart(2, '0')}`), allDay: false }, ...extra });

describe('the operations of a when change', () => {
  it.each<[string, WhenValue, WhenValue, string[]]>([
    ['nothing changed', { day: '2026-03-12' }, { day: '2026-03-12' }, []],
    ['a new day', { day: '2026-03-12' }, { day: '2026-03-13' }, ['todo.plan']],
    ['only the duration of a timed todo', { day: '2026-03-12', time: '10:00', duration: 30 }, { day: '2026-03-12', time: '10:00', duration: 60 }, ['todo.plan']],
    ['the day taken away', { day: '2026-03-12', reminder: { offset: -15 } }, { reminder: { offset: -15 } }, ['todo.unplan']],
    ['a day and a reminder', {}, { day: '2026-03-12', reminder: { offset: -60 } }, ['todo.plan', 'todo.remind']],
    ['the same reminder written with seconds', { reminder: { at: '2026-03-12T09:00' } }, { reminder: { at: '2026-03-12T09:00:00' } }, []],
    ['a repeat', { day: '2026-03-12' }, { day: '2026-03-12', repeat: 'weekly' }, ['prop.set']],
    ['a time without a day is dropped', {}, { time: '10:00' }, []],
  ])('%s', (_name, before, next, ops) => {
    expect(whenSteps('todo:a', before, next).map((s) => s.op)).toEqual(ops);
  });

  it('the reminder step is quiet only when a plan or unplan already tells', () => {
    expect(whenSteps('todo:a', { day: '2026-03-12' }, { day: '2026-03-13', reminder: { offset: 0 } }).map((s) => !!s.quiet)).toEqual([false, true]);
    expect(whenSteps('todo:a', { day: '2026-03-12' }, { day: '2026-03-12', reminder: { offset: 0 } }).map((s) => !!s.quiet)).toEqual([false]);
  });
});

describe('applying a when-value', () => {
  it('compares against the todo as it was before the first operation: a reminder the plan moved is not put back', async () => {
    // The plan shifts the absolute reminder with the day; the value still carries the old reminder, unchanged by the user.
    const start = stateOf([timed('todo:a', '2026-03-12T10:00:00', { reminders: [{ key: 'r1', at: '2026-03-12T09:00:00' }] })]);
    const { session, dispatch, calls } = sessionDispatcher(start);
    const before = todoView(start.recs.get('todo:a'))!;
    const ok = await applyWhen(dispatch, before, { ...whenOf(before), day: '2026-03-13' }, () => undefined);
    expect(ok).toBe(true);
    expect(calls).toEqual(['todo.plan']);
    const after = todoView(session.state.recs.get('todo:a'))!;
    expect([after.day, after.time, after.reminder]).toEqual(['2026-03-13', '10:00', { at: '2026-03-13T09:00:00' }]);
  });

  it('stops at the first refusal and shows it; later steps do not run', async () => {
    const start = stateOf([todo('todo:a', 'Call Alex')]);
    const { session, dispatch, calls } = sessionDispatcher(start);
    const before = todoView(start.recs.get('todo:a'))!;
    const refused: OpError[] = [];
    // A reminder at a moment that is no date-time is refused by todo.remind; the repeat after it must not be set.
    const ok = await applyWhen(dispatch, before, { reminder: { at: '2026-02-30T09:00:00' }, repeat: 'daily' }, (e) => refused.push(e));
    expect(ok).toBe(false);
    expect(calls).toEqual(['todo.remind']);
    expect(refused.map((e) => e.message)).toEqual(['Bad reminder']);
    expect(todoView(session.state.recs.get('todo:a'))!.repeat).toBeUndefined();
  });

  it('sets a repeat through the todo, where completing it finds it', async () => {
    const start = stateOf([todo('todo:a', 'Water plants', { day: '2026-03-16' })]);
    const { session, dispatch } = sessionDispatcher(start);
    const before = todoView(start.recs.get('todo:a'))!;
    expect(await applyWhen(dispatch, before, { day: '2026-03-16', repeat: 'weekly' }, () => undefined)).toBe(true);
    session.run('todo.toggle', { id: 'todo:a', nextId: 'todo:b' });
    expect(todoView(session.state.recs.get('todo:b'))?.day).toBe('2026-03-23');
  });
});
