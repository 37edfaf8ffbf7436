import { describe, expect, it } from 'vitest';
import { refusal } from '../testing/refusal';
import type { ItemRec, Rec, Reminder } from '../types';
import { NOW, Session, inbox, note, person, stateOf, todo } from './executor.fixture';
import type { Args } from './types';

// NOW is Tuesday 2026-03-10, 09:30.
const alex = person('person:alex', 'Alex Novak', {
  reminders: [{ key: 'k1', at: '2026-03-12T18:00:00', label: 'Birthday gift' }],
});
const settings = { id: 'settings:main', type: 'settings', slug: 'main', title: null } as unknown as Rec;

const reminders = (s: Session, id: string) => (s.state.recs.get(id) as ItemRec).reminders;

describe('reminder.add', () => {
  it.each<[string, Args, Reminder, string]>([
    ['an absolute reminder with a label', { at: '2026-03-11T09:00', label: '  Call back  ' },
      { key: 'new', at: '2026-03-11T09:00:00', label: 'Call back' }, 'Added a reminder · Wed 11. 3. 09:00 · Call back'],
    ['a reminder before the time', { offset: -30 }, { key: 'new', offset: -30 },
      'Added a reminder · Thu 12. 3. 09:30 · Dentist'],
    ['a reminder from the deadline', { offset: 0, from: 'deadline' }, { key: 'new', offset: 0, from: 'deadline' },
      'Added a reminder · Fri 20. 3. 09:00 · Dentist'],
  ])('adds %s', (_label, entry, stored, toast) => {
    const s = new Session(stateOf([todo('todo:a', 'Dentist', { deadline: '2026-03-20' }, {
      time: { source: 'zumo', start: '2026-03-12T10:00:00', end: '2026-03-12T11:00:00', allDay: false },
    })]));
    const result = s.run('reminder.add', { id: 'todo:a', key: 'new', entry });
    expect(reminders(s, 'todo:a')).toEqual([stored]);
    expect(result.toast!.text).toBe(toast);
    expect(result.activity).toMatchObject([{ verb: 'reminder', text: 'Added a reminder' }]);
  });

  it('leaves out the moment it cannot know, and cuts a long label to 80', () => {
    const s = new Session(stateOf([todo('todo:a', 'Someday')]));
    const result = s.run('reminder.add', { id: 'todo:a', key: 'r1', entry: { offset: -5, label: 'x'.repeat(90) } });
    expect(reminders(s, 'todo:a')![0]!.label).toHaveLength(80);
    expect(result.toast!.text).toBe(`Added a reminder · ${'x'.repeat(80)}`);
  });

  it.each<[string, Rec[], Args, string, string]>([
    ['a missing record', [], { id: 'todo:none', key: 'k', entry: { offset: 0 } }, 'not-found', 'Record not found'],
    ['the settings', [settings], { id: 'settings:main', key: 'k', entry: { offset: 0 } }, 'invalid', "Reminders don't go on this"],
    ['a folder', [inbox], { id: 'folder:notes-inbox', key: 'k', entry: { offset: 0 } }, 'invalid', "Reminders don't go on this"],
    ['no key', [alex], { id: 'person:alex', key: '', entry: { offset: 0 } }, 'invalid', 'A reminder needs a key'],
    ['both at and offset', [alex], { id: 'person:alex', key: 'k', entry: { at: '2026-03-11T09:00', offset: 0 } }, 'invalid', 'Pick when'],
    ['neither', [alex], { id: 'person:alex', key: 'k', entry: { label: 'x' } }, 'invalid', 'Pick when'],
    ['a day without a time', [alex], { id: 'person:alex', key: 'k', entry: { at: '2026-03-11' } }, 'invalid', 'Pick when'],
    ['an offset in part of a minute', [alex], { id: 'person:alex', key: 'k', entry: { offset: -0.5 } }, 'invalid', 'Pick when'],
    ['an infinite offset', [alex], { id: 'person:alex', key: 'k', entry: { offset: Infinity } }, 'invalid', 'Pick when'],
    ['an unknown anchor', [alex], { id: 'person:alex', key: 'k', entry: { offset: 0, from: 'birthday' } }, 'invalid', 'Pick when'],
    ['a key in use', [alex], { id: 'person:alex', key: 'k1', entry: { offset: 0 } }, 'invalid', 'That reminder exists already'],
  ])('refuses %s', (_label, recs, args, code, message) => {
    expect(refusal(recs, 'reminder.add', args)).toMatchObject({ code, message });
  });
});

describe('reminder.remove', () => {
  it('removes the entry, and the list with its last entry', () => {
    const s = new Session(stateOf([alex]));
    const result = s.run('reminder.remove', { id: 'person:alex', key: 'k1' });
    expect(s.state.recs.get('person:alex')!.reminders).toBeUndefined();
    expect(result.toast!.text).toBe('Removed the reminder');
    expect(result.activity).toMatchObject([{ verb: 'reminder', text: 'Removed a reminder' }]);
  });

  it('refuses a key that is not there', () => {
    expect(refusal([alex], 'reminder.remove', { id: 'person:alex', key: 'k9' })).toMatchObject({
      code: 'not-found', message: 'Reminder not found', field: 'key',
    });
  });
});

describe('reminder.snooze', () => {
  it('snoozes with seconds added', () => {
    const s = new Session(stateOf([alex]));
    const result = s.run('reminder.snooze', { id: 'person:alex', key: 'k1', until: '2026-03-16T09:00' });
    expect(reminders(s, 'person:alex')![0]).toMatchObject({ snoozed: '2026-03-16T09:00:00' });
    expect(result.toast!.text).toBe('Snoozed until Mon 16. 3. 09:00');
  });

  it.each(['tomorrow', '2026-03-16', '2026-03-16T9:00', '2026-03-16T09:00:00Z'])('refuses %j', (until) => {
    expect(refusal([alex], 'reminder.snooze', { id: 'person:alex', key: 'k1', until }).message).toBe('Pick when');
  });
});

describe('reminder.fire', () => {
  const due = todo('todo:a', 'Call', {}, { reminders: [{ key: 'r1', at: '2026-03-10T09:00:00', snoozed: '2026-03-10T09:15:00' }] });

  it('marks a due entry fired without stamping the record', () => {
    const s = new Session(stateOf([due]));
    const result = s.run('reminder.fire', { id: 'todo:a', key: 'r1', at: '2026-03-10T09:20:00' });
    const rec = s.state.recs.get('todo:a')!;
    expect(rec.reminders).toEqual([{ key: 'r1', at: '2026-03-10T09:00:00', fired: '2026-03-10T09:20:00' }]);
    expect(rec.updated).toBe(due.updated);
    expect(result.undoable).toBe(false);
    expect(result.toast).toBeUndefined();
    expect(result.activity).toMatchObject([{ verb: 'fired', text: 'Reminder fired at 09:20' }]);
  });

  it('fires once: a second window finds it fired', () => {
    const s = new Session(stateOf([due]));
    s.run('reminder.fire', { id: 'todo:a', key: 'r1', at: '2026-03-10T09:20:00' });
    const again = s.run('reminder.fire', { id: 'todo:a', key: 'r1', at: '2026-03-10T09:20:01' });
    expect(again.changes).toEqual([]);
    expect(again.activity).toEqual([]);
  });

  it('fires through the todo argument', () => {
    const s = new Session(stateOf([due]));
    s.run('reminder.fire', { todo: 'todo:a', at: '2026-03-10T09:16:00' });
    expect(reminders(s, 'todo:a')![0]!.fired).toBe('2026-03-10T09:16:00');
  });

  it.each<[string, Rec]>([
    ['not yet due', todo('todo:a', 'A', {}, { reminders: [{ key: 'r1', at: '2026-03-10T10:00:00' }] })],
    ['snoozed to later', todo('todo:a', 'A', {}, { reminders: [{ key: 'r1', at: '2026-03-10T09:00:00', snoozed: '2026-03-10T12:00:00' }] })],
    ['of a done todo', todo('todo:a', 'A', { status: 'done', done: NOW }, { reminders: [{ key: 'r1', at: '2026-03-10T09:00:00' }] })],
    ['handled', todo('todo:a', 'A', {}, { reminders: [{ key: 'r1', at: '2026-03-10T09:00:00', handled: '2026-03-10T09:01:00' }] })],
    ['awaiting acceptance', todo('todo:a', 'A', {}, { reminders: [{ key: 'r1', at: '2026-03-10T09:00:00', accept: false }] })],
    ['on an archived record', person('person:p', 'P', { archived: '2026-03-01T00:00:00', reminders: [{ key: 'r1', at: '2026-03-10T09:00:00' }] })],
    ['without a moment', todo('todo:a', 'A', {}, { reminders: [{ key: 'r1', offset: -10 }] })],
  ])('does nothing for an entry %s', (_label, rec) => {
    const s = new Session(stateOf([rec]));
    expect(s.run('reminder.fire', { id: rec.id, key: 'r1', at: NOW }).changes).toEqual([]);
  });
});

describe('when a reminder comes due', () => {
  it.each<[string, Rec, string, boolean]>([
    ['15 min before a timed todo, a minute early', todo('todo:a', 'A', { duration: 30 }, {
      time: { source: 'zumo', start: '2026-03-11T10:00:00', end: '2026-03-11T10:30:00', allDay: false },
      reminders: [{ key: 'r1', offset: -15 }] }), '2026-03-11T09:44:59', false],
    ['15 min before a timed todo, on time', todo('todo:a', 'A', { duration: 30 }, {
      time: { source: 'zumo', start: '2026-03-11T10:00:00', end: '2026-03-11T10:30:00', allDay: false },
      reminders: [{ key: 'r1', offset: -15 }] }), '2026-03-11T09:45:00', true],
    ['at the start of a todo with only a day (09:00)', todo('todo:a', 'A', { day: '2026-03-11' }, {
      reminders: [{ key: 'r1', offset: 0 }] }), '2026-03-11T09:00:00', true],
    ['a day before an all-day event', todo('todo:a', 'A', {}, {
      time: { source: 'zumo', start: '2026-03-12', end: '2026-03-13', allDay: true },
      reminders: [{ key: 'r1', offset: -1440 }] }), '2026-03-11T09:00:00', true],
    ['from the deadline', todo('todo:a', 'A', { deadline: '2026-03-11' }, {
      reminders: [{ key: 'r1', offset: -60, from: 'deadline' }] }), '2026-03-11T07:59:00', false],
    ['snoozed until tomorrow, today', todo('todo:a', 'A', {}, {
      reminders: [{ key: 'r1', at: '2026-03-10T08:00:00', snoozed: '2026-03-11T09:00:00' }] }), '2026-03-10T23:59:00', false],
    ['snoozed until tomorrow, tomorrow', todo('todo:a', 'A', {}, {
      reminders: [{ key: 'r1', at: '2026-03-10T08:00:00', snoozed: '2026-03-11T09:00:00', fired: '2026-03-10T08:00:00' }] }),
      '2026-03-11T09:00:00', true],
  ])('%s', (_label, rec, at, fires) => {
    const s = new Session(stateOf([rec]));
    const result = s.run('reminder.fire', { id: rec.id, key: 'r1', at });
    expect(result.changes.length > 0).toBe(fires);
  });
});

describe('reminder.handle', () => {
  it('marks the entry done once', () => {
    const s = new Session(stateOf([alex]));
    const result = s.run('reminder.handle', { id: 'person:alex', key: 'k1', at: '2026-03-10T09:31:00' });
    expect(reminders(s, 'person:alex')![0]!.handled).toBe('2026-03-10T09:31:00');
    expect(result.toast!.text).toBe('Done · Birthday gift');
    expect(result.activity).toMatchObject([{ verb: 'reminder', text: 'Handled a reminder' }]);
    expect(s.run('reminder.handle', { id: 'person:alex', key: 'k1' }).changes).toEqual([]);
  });

  it('names the record when the entry has no label', () => {
    const s = new Session(stateOf([note('note:a', 'Plan', { reminders: [{ key: 'r', offset: 0 }] })]));
    expect(s.run('reminder.handle', { id: 'note:a', key: 'r' }).toast!.text).toBe('Done · Plan');
  });
});

describe('reminder.accept', () => {
  it('accepts every entry awaiting acceptance', () => {
    const s = new Session(stateOf([todo('todo:a', 'A', {}, {
      reminders: [{ key: 'r1', offset: 0, accept: false, by: 'rule' }, { key: 'r2', offset: -5, accept: true }],
    })]));
    const result = s.run('reminder.accept', { id: 'todo:a' });
    expect(reminders(s, 'todo:a')).toEqual([{ key: 'r1', offset: 0, by: 'rule' }, { key: 'r2', offset: -5 }]);
    expect(result.activity).toMatchObject([{ verb: 'accepted', text: 'Accepted the reminder' }]);
    expect(s.run('reminder.accept', { id: 'todo:a' }).changes).toEqual([]);
  });
});
