import { describe, expect, it } from 'vitest';
import { refusal } from '../testing/refusal';
import type { ItemRec, PlaceRec, ProjectRec, Rec } from '../types';
import { NOW, Session, inbox, note, person, stateOf, todo } from './executor.fixture';
import type { Args } from './types';

// NOW is Tuesday 2026-03-10, 09:30.
const SEEDED = '2026-01-01T00:00:00';
const stamps = { aliases: [], archived: null, created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual' };

const home: ProjectRec = {
  id: 'project:home', type: 'project', slug: 'home', title: 'Home', ...stamps, folder: 'folder:wiki-projects',
  tag: 'home', status: 'Active',
};
const work: ProjectRec = { ...home, id: 'project:work', slug: 'work', title: 'Work', tag: 'work' };
const cottage: PlaceRec = {
  id: 'place:cottage', type: 'place', slug: 'cottage', title: 'Cottage', ...stamps, folder: 'folder:wiki-places',
  tag: 'cottage', kind: 'Other', address: '', color: 'gray', sharedMeters: false, utilitiesToTenant: false, units: [],
  readings: [], monthlyBills: [],
};
const alex = person('person:alex', 'Alex Novak', { handle: 'alex' });

function session(...extra: Rec[]): Session {
  return new Session(stateOf([inbox, home, work, cottage, alex, ...extra]));
}

const item = (s: Session, id: string) => s.state.recs.get(id) as ItemRec;

describe('todo.add', () => {
  it('takes a quick-add sentence apart into the todo', () => {
    const s = session();
    const result = s.run('todo.add', { id: 'todo:a', text: 'Call Alex #home fri 17:00 remind 1h' });
    expect(item(s, 'todo:a')).toMatchObject({
      title: 'Call Alex', slug: 'a',
      task: { status: 'todo', done: null, rank: 'a0' },
      time: { source: 'zumo', start: '2026-03-13T17:00:00', end: '2026-03-13T17:30:00', allDay: false },
      reminders: [{ key: 'r1', offset: -60 }],
      links: { project: 'project:home' },
    });
    expect(item(s, 'todo:a').task!.day).toBeUndefined();
    expect(result.toast).toEqual({
      text: 'Added Call Alex · Home · Fri 13. 3. 17:00 · reminder 16:00', undo: true, name: 'Call Alex',
    });
    expect(result.activity).toMatchObject([{ verb: 'created', subject: 'todo:a', text: 'Added Call Alex' }]);
  });

  it.each<[string, Args, Partial<ItemRec>, string]>([
    ['defaults under the line', { text: 'buy milk', defaults: { day: '2026-03-10', context: 'place:cottage' } },
      { task: { status: 'todo', done: null, rank: 'a0', day: '2026-03-10' }, links: { place: 'place:cottage' } },
      'Added buy milk · Cottage · today'],
    ['a parsed day drops the default time', { text: 'x fri', defaults: { day: '2026-03-10', time: '09:00' } },
      { task: { status: 'todo', done: null, rank: 'a0', day: '2026-03-13' } }, 'Added x · Fri 13. 3.'],
    ['a duration typed on purpose shows its end',
      { text: 'meet @alex tomorrow 10:00 for 1h due fri every week' },
      { links: { rovivi: ['person:alex'] }, time: { source: 'zumo', start: '2026-03-11T10:00:00', end: '2026-03-11T11:00:00', allDay: false } },
      'Added meet @alex · tomorrow 10:00–11:00 · due Fri 13. 3.'],
    ['fields win over the line', { text: 'pay rent', fields: { text: 'Pay the rent', status: 'doing', project: 'project:home' } },
      { title: 'Pay the rent', task: { status: 'doing', done: null, rank: 'a0' }, links: { project: 'project:home' } },
      'Added Pay the rent · Home'],
    ['a done todo is done now', { fields: { text: 'Old chore', status: 'done' } },
      { task: { status: 'done', done: NOW, rank: 'a0' } }, 'Added Old chore · no date'],
  ])('%s', (_label, args, fields, toast) => {
    const s = session();
    const result = s.run('todo.add', { id: 'todo:a', ...args });
    expect(item(s, 'todo:a')).toMatchObject(fields);
    expect(result.toast!.text).toBe(toast);
  });

  it('puts a new todo before the first one', () => {
    const s = session(todo('todo:first', 'First', { rank: 'a0' }));
    s.run('todo.add', { id: 'todo:b', text: 'Second' });
    expect(item(s, 'todo:b').task!.rank).toBe('Zz');
  });

  it('keeps notes as a note in the vault with a slug of its own', () => {
    const s = session(note('note:x', 'Groceries', { slug: 'groceries' }));
    s.run('todo.add', { id: 'todo:a', text: 'Groceries', defaults: { notes: 'eggs, milk' } });
    expect(item(s, 'todo:a')).toMatchObject({ slug: 'groceries-2', body: { folder: 'folder:notes-inbox' } });
    expect(s.state.bodies.get('todo:a')).toBe('eggs, milk');
  });

  it.each<[string, Args, string, string]>([
    ['a bad id', { id: 'project:x', text: 'x' }, 'Bad todo id', 'invalid'],
    ['an empty text', { id: 'todo:a', text: '  fri 9:00 ' }, "A todo can't be empty", 'invalid'],
    ['a bad day', { id: 'todo:a', text: 'x', fields: { day: '2026-02-30' } }, 'Bad day', 'invalid'],
    ['a bad status', { id: 'todo:a', text: 'x', fields: { status: 'later' } }, 'Bad status', 'invalid'],
    ['a project that is a place', { id: 'todo:a', text: 'x', fields: { project: 'place:cottage' } }, 'Pick a project', 'invalid'],
    ['a context that is gone', { id: 'todo:a', text: 'x', fields: { context: 'place:gone' } }, 'Linked record not found', 'invalid'],
    ['a context that is a person', { id: 'todo:a', text: 'x', fields: { context: 'person:alex' } },
      'A context is a project or a place', 'invalid'],
    ['a person who is gone', { id: 'todo:a', text: 'x', fields: { people: ['person:gone'] } }, 'Linked record not found', 'invalid'],
    ['a person who is a project', { id: 'todo:a', text: 'x', fields: { people: ['project:home'] } }, "That can't be the rovivi", 'invalid'],
    ['a bad time', { id: 'todo:a', text: 'x', fields: { time: '25:00' } }, 'Bad time', 'invalid'],
    ['a bad duration', { id: 'todo:a', text: 'x', fields: { duration: 0 } }, 'Bad duration', 'invalid'],
    ['a reminder with a fractional offset', { id: 'todo:a', text: 'x', fields: { reminder: { offset: -1.5 } } }, 'Bad reminder', 'invalid'],
    ['two projects', { id: 'todo:a', text: 'x #home', fields: { project: 'project:work' } },
      'A todo has one project, and its context names another one. Pick one of them.', 'invalid'],
  ])('refuses %s', (_label, args, message, code) => {
    expect(refusal([inbox, home, work, cottage, alex], 'todo.add', args)).toMatchObject({ message, code });
  });
});

describe('todo.edit', () => {
  it('links mentioned people and takes the last known tag as the context', () => {
    const s = session(todo('todo:a', 'Call'));
    s.run('todo.edit', { id: 'todo:a', text: ' Call @alex about #nope #cottage  today ' });
    expect(item(s, 'todo:a')).toMatchObject({
      title: 'Call @alex about #nope today', links: { rovivi: ['person:alex'], place: 'place:cottage' },
    });
  });

  it('changes nothing for the same text', () => {
    const s = session(todo('todo:a', 'Call'));
    expect(s.run('todo.edit', { id: 'todo:a', text: 'Call ' }).changes).toEqual([]);
  });

  it.each<[string, Args, string]>([
    ['a missing todo', { id: 'todo:none', text: 'x' }, 'Todo not found'],
    ['an empty text', { id: 'todo:a', text: '   ' }, "A todo can't be empty"],
    ['a text that is only a tag', { id: 'todo:a', text: '#home' }, "A todo can't be empty"],
  ])('refuses %s', (_label, args, message) => {
    expect(refusal([home, todo('todo:a', 'Call')], 'todo.edit', args).message).toBe(message);
  });
});

describe('todo.toggle', () => {
  it.each<[string, string, string]>([
    ['daily', '2026-01-31', '2026-02-01'],
    ['weekly', '2026-03-09', '2026-03-16'],
    ['monthly', '2026-01-31', '2026-02-28'],
    ['yearly', '2028-02-29', '2029-02-28'],
  ])('completes a %s todo and plans the next one', (repeat, day, next) => {
    const s = session(todo('todo:a', 'Water plants', {
      repeat: repeat as 'daily', day, rank: 'a5',
    }, { links: { rovivi: ['person:alex'], place: 'place:cottage' }, reminders: [{ key: 'r1', offset: -15 }] }));
    const result = s.run('todo.toggle', { id: 'todo:a', nextId: 'todo:b' });
    expect(item(s, 'todo:a').task).toMatchObject({ status: 'done', done: NOW });
    expect(item(s, 'todo:b')).toMatchObject({
      title: 'Water plants', slug: 'b',
      task: { status: 'todo', done: null, rank: 'a5', repeat, day: next },
      links: { rovivi: ['person:alex'], place: 'place:cottage' },
      reminders: [{ key: 'r1', offset: -15 }],
    });
    expect(result.toast).toEqual({ text: 'Done · Water plants', undo: true, name: 'Water plants' });
    expect(result.activity).toMatchObject([{ verb: 'done', text: 'Completed Water plants' }]);
  });

  it('carries the time but not an absolute reminder', () => {
    const s = session(todo('todo:a', 'Standup', { repeat: 'daily', duration: 15 }, {
      time: { source: 'zumo', start: '2026-03-10T09:00:00', end: '2026-03-10T09:15:00', allDay: false },
      reminders: [{ key: 'r1', at: '2026-03-10T08:00:00' }],
    }));
    s.run('todo.toggle', { id: 'todo:a', nextId: 'todo:b', at: '2026-03-10T09:20' });
    expect(item(s, 'todo:a').task!.done).toBe('2026-03-10T09:20:00');
    expect(item(s, 'todo:b').time).toMatchObject({ start: '2026-03-11T09:00:00', end: '2026-03-11T09:15:00' });
    expect(item(s, 'todo:b').reminders).toBeUndefined();
  });

  it('plans no next one when the next id is taken', () => {
    const s = session(todo('todo:a', 'Water', { repeat: 'daily' }), todo('todo:b', 'Other'));
    s.run('todo.toggle', { id: 'todo:a', nextId: 'todo:b' });
    expect(item(s, 'todo:b').title).toBe('Other');
  });

  it('reopens a done todo', () => {
    const s = session(todo('todo:a', 'A very long todo text that goes on and on', { status: 'done', done: NOW }));
    const result = s.run('todo.toggle', { id: 'todo:a' });
    expect(item(s, 'todo:a').task).toMatchObject({ status: 'todo', done: null });
    expect(result.toast!.text).toBe('Reopened A very long todo text that goes…');
  });

  it('refuses an item that is not a todo', () => {
    expect(refusal([inbox, note('note:a', 'N')], 'todo.toggle', { id: 'note:a' })).toMatchObject({
      code: 'not-found', message: 'Todo not found',
    });
  });
});

describe('todo.move', () => {
  it.each<[string, Args, string]>([
    ['a bad rank', { id: 'todo:a', rank: 'a0 ' }, 'Bad position'],
    ['a rank ending in zero', { id: 'todo:a', rank: 'a10' }, 'Bad position'],
    ['a bad status', { id: 'todo:a', status: 'later' }, 'Pick a status'],
    ['a project that is not one', { id: 'todo:a', project: 'place:cottage' }, 'Pick a project'],
  ])('refuses %s', (_label, args, message) => {
    expect(refusal([cottage, todo('todo:a', 'A')], 'todo.move', args).message).toBe(message);
  });

  it('completes through a move to done, and reopens into another status', () => {
    const s = session(todo('todo:a', 'Ship', { repeat: 'weekly', day: '2026-03-10' }));
    const done = s.run('todo.move', { id: 'todo:a', status: 'done', nextId: 'todo:b' });
    expect(item(s, 'todo:b').task!.day).toBe('2026-03-17');
    expect(done.toast!.text).toBe('Done · Ship');
    expect(done.activity).toMatchObject([{ verb: 'moved', text: 'Moved to Done' }]);
    const reopened = s.run('todo.move', { id: 'todo:a', status: 'waiting' });
    expect(item(s, 'todo:a').task).toMatchObject({ status: 'waiting', done: null });
    expect(reopened.toast!.text).toBe('Reopened Ship · Waiting');
  });

  it('moves to another project, which becomes the context when that was a project', () => {
    const s = session(todo('todo:a', 'Ship', {}, { links: { project: 'project:home' } }));
    const result = s.run('todo.move', { id: 'todo:a', project: 'project:work', rank: 'a1' });
    expect(item(s, 'todo:a')).toMatchObject({ links: { project: 'project:work' }, task: { rank: 'a1' } });
    expect(result.toast!.text).toBe('Moved Ship to Work');
    expect(result.activity).toMatchObject([{ text: 'Changed the project' }]);
    const cleared = s.run('todo.move', { id: 'todo:a', project: null });
    expect(item(s, 'todo:a').links).toBeUndefined();
    expect(cleared.toast!.text).toBe('Moved Ship to No project');
  });

  it('keeps a place context when the project changes', () => {
    const s = session(todo('todo:a', 'Fix', {}, { links: { place: 'place:cottage' } }));
    s.run('todo.move', { id: 'todo:a', project: 'project:home' });
    expect(item(s, 'todo:a').links).toEqual({ place: 'place:cottage', project: 'project:home' });
  });

  it('does nothing when nothing differs', () => {
    const s = session(todo('todo:a', 'Ship', { rank: 'a1' }));
    expect(s.run('todo.move', { id: 'todo:a', status: 'todo', rank: 'a1' }).changes).toEqual([]);
  });
});

describe('task.set', () => {
  it('makes a note a todo at the top, with undo', () => {
    const s = session(note('note:a', 'Plan'), todo('todo:x', 'X', { rank: 'a0' }));
    const result = s.run('task.set', { id: 'note:a', deadline: '2026-03-20' });
    expect(item(s, 'note:a').task).toEqual({ status: 'todo', done: null, rank: 'Zz', deadline: '2026-03-20' });
    expect(result.toast).toEqual({ text: 'Made Plan a todo', undo: true, name: 'Plan' });
    expect(result.activity).toMatchObject([{ verb: 'created', text: 'Added to Todos' }]);
  });

  it('sets and removes fields, and leaves the day of a timed todo alone', () => {
    const s = session(todo('todo:a', 'A', { repeat: 'daily' }, {
      time: { source: 'zumo', start: '2026-03-10T09:00:00', end: '2026-03-10T09:30:00', allDay: false },
    }));
    const result = s.run('task.set', { id: 'todo:a', repeat: null, duration: 45, day: '2026-03-12' });
    expect(item(s, 'todo:a').task).toEqual({ status: 'todo', done: null, duration: 45 });
    expect(result.activity).toMatchObject([{ verb: 'edited', text: 'Changed the todo' }]);
    expect(result.toast).toBeUndefined();
  });

  it.each<[string, Args, string]>([
    ['a record that is not an item', { id: 'project:home' }, 'Only items can be todos'],
    ['a bad day', { id: 'todo:a', day: '2026-13-01' }, 'Bad day'],
    ['a bad deadline', { id: 'todo:a', deadline: 'fri' }, 'Bad day'],
    ['a fractional duration', { id: 'todo:a', duration: 1.5 }, 'Bad duration'],
    ['a bad repeat', { id: 'todo:a', repeat: 'hourly' }, 'Choose one of daily, weekly, monthly, yearly'],
  ])('refuses %s', (_label, args, message) => {
    expect(refusal([home, todo('todo:a', 'A')], 'task.set', args).message).toBe(message);
  });
});

describe('task.clear', () => {
  it.each<[string, Partial<ItemRec>, string, Partial<ItemRec>]>([
    ['an event', { time: { source: 'zumo', calendar: 'Personal', start: '2026-03-10T09:00:00', end: '2026-03-10T10:00:00', allDay: false } },
      'Removed from Todos · still on the calendar', {}],
    ['a timed todo', { time: { source: 'zumo', start: '2026-03-10T09:00:00', end: '2026-03-10T10:00:00', allDay: false } },
      'Removed from Todos · now an event on Personal', { time: { source: 'zumo', calendar: 'Personal', start: '2026-03-10T09:00:00', end: '2026-03-10T10:00:00', allDay: false } }],
    ['a note', { body: { folder: 'folder:notes-inbox' } }, 'Removed from Todos · still in Notes', {}],
  ])('takes %s out of the todos', (_label, extra, toast, after) => {
    const s = session(todo('todo:a', 'A', {}, extra));
    const result = s.run('task.clear', { id: 'todo:a' });
    expect(item(s, 'todo:a').task).toBeUndefined();
    expect(item(s, 'todo:a')).toMatchObject(after);
    expect(result.toast!.text).toBe(toast);
  });

  it('refuses a todo that is nothing else', () => {
    expect(refusal([todo('todo:a', 'A')], 'task.clear', { id: 'todo:a' }).message)
      .toBe('The todo is all this item has. Delete it instead.');
  });
});

describe('todo.plan', () => {
  it('plans a day and time for 30 minutes, with undo', () => {
    const s = session(todo('todo:a', 'Dentist'));
    const result = s.run('todo.plan', { id: 'todo:a', day: '2026-03-12', time: '14:00' });
    expect(item(s, 'todo:a')).toMatchObject({
      task: { duration: 30 }, time: { start: '2026-03-12T14:00:00', end: '2026-03-12T14:30:00' },
    });
    expect(result.toast).toEqual({ text: 'Planned Dentist · Thu 12. 3. 14:00', undo: true, name: 'Dentist' });
    expect(result.activity).toMatchObject([{ verb: 'planned', text: 'Planned for Thu 12. 3. 14:00' }]);
  });

  it('moves a relative reminder with the day, and clears its fired mark', () => {
    const s = session(todo('todo:a', 'Call', { day: '2026-03-11' }, {
      reminders: [{ key: 'r1', offset: -15, fired: '2026-03-11T08:45:00' }],
    }));
    const result = s.run('todo.plan', { id: 'todo:a', day: '2026-03-12', time: '10:00' });
    expect(item(s, 'todo:a').reminders).toEqual([{ key: 'r1', offset: -15 }]);
    expect(result.toast!.text).toBe('Planned Call · Thu 12. 3. 10:00 · reminder 09:45');
  });

  it('shifts an absolute reminder on the todo\'s day, and leaves one on another day', () => {
    const s = session(
      todo('todo:a', 'A', { day: '2026-03-11' }, { reminders: [{ key: 'r1', at: '2026-03-11T08:00:00' }] }),
      todo('todo:b', 'B', { day: '2026-03-11' }, { reminders: [{ key: 'r1', at: '2026-03-10T20:00:00' }] }),
    );
    const a = s.run('todo.plan', { id: 'todo:a', day: '2026-03-13' });
    expect(item(s, 'todo:a').reminders).toEqual([{ key: 'r1', at: '2026-03-13T08:00:00' }]);
    expect(a.toast!.text).toBe('Planned A · Fri 13. 3. · reminder 08:00');
    const b = s.run('todo.plan', { id: 'todo:b', day: '2026-03-13' });
    expect(item(s, 'todo:b').reminders).toEqual([{ key: 'r1', at: '2026-03-10T20:00:00' }]);
    expect(b.toast!.text).toBe('Planned B · Fri 13. 3. · reminder stays Tue 10. 3. 20:00');
  });

  it('removes a reminder that would already be past', () => {
    const s = session(todo('todo:a', 'A', { day: '2026-03-12' }, { reminders: [{ key: 'r1', offset: -60 }] }));
    const result = s.run('todo.plan', { id: 'todo:a', day: '2026-03-10', time: '10:00' });
    expect(item(s, 'todo:a').reminders).toBeUndefined();
    expect(result.toast!.text).toBe('Planned A · today 10:00 · reminder removed');
  });

  it.each<[string, Args, string]>([
    ['a bad day', { id: 'todo:a', day: '10. 3.' }, 'Pick a day'],
    ['a bad time', { id: 'todo:a', day: '2026-03-10', time: '9:00' }, 'Bad time'],
    ['a bad duration', { id: 'todo:a', day: '2026-03-10', duration: -5 }, 'Bad duration'],
    ['a bad position', { id: 'todo:a', day: '2026-03-10', rank: 'a00' }, 'Bad position'],
  ])('refuses %s', (_label, args, message) => {
    expect(refusal([todo('todo:a', 'A')], 'todo.plan', args)).toMatchObject({ message, code: 'invalid' });
  });

  it.each<[string, Args]>([
    ['todo.plan', { id: 'todo:a', day: '2026-03-12', rank: 'a0V' }],
    ['todo.unplan', { id: 'todo:a', rank: 'a0V' }],
  ])('%s also places the todo by a given rank, as a drop does', (op, args) => {
    const s = session(todo('todo:a', 'A', { day: '2026-03-11', rank: 'a5' }));
    s.run(op, args);
    expect(item(s, 'todo:a').task!.rank).toBe('a0V');
  });

  it('refuses to move an event from another calendar', () => {
    const outside = todo('todo:a', 'A', {}, {
      time: { source: 'google', calendar: 'Work', start: '2026-03-10T09:00:00', end: '2026-03-10T10:00:00', allDay: false },
    });
    expect(refusal([outside], 'todo.plan', { id: 'todo:a', day: '2026-03-11' })).toMatchObject({
      code: 'forbidden', message: 'This event comes from Google Calendar. Change it there.',
    });
  });
});

describe('todo.unplan', () => {
  it('removes the date and a relative reminder', () => {
    const s = session(todo('todo:a', 'A', {}, {
      time: { source: 'zumo', start: '2026-03-11T09:00:00', end: '2026-03-11T09:30:00', allDay: false },
      reminders: [{ key: 'r1', offset: -10 }],
    }));
    const result = s.run('todo.unplan', { id: 'todo:a' });
    expect(item(s, 'todo:a').time).toBeUndefined();
    expect(item(s, 'todo:a').reminders).toBeUndefined();
    expect(result.toast!.text).toBe('Unplanned A · reminder removed');
    expect(result.activity).toMatchObject([{ verb: 'unplanned', text: 'Removed the date' }]);
  });

  it('does nothing for a todo without a date', () => {
    const s = session(todo('todo:a', 'A'));
    expect(s.run('todo.unplan', { id: 'todo:a' }).changes).toEqual([]);
  });
});

describe('todo.remind', () => {
  it('sets, replaces and removes the first reminder, clearing fired and snoozed', () => {
    const s = session(todo('todo:a', 'A', { day: '2026-03-11' }, {
      reminders: [{ key: 'r1', offset: -15, fired: '2026-03-11T08:45:00', label: 'Go' }, { key: 'k2', at: '2026-03-12T10:00:00' }],
    }));
    const set = s.run('todo.remind', { id: 'todo:a', reminder: { at: '2026-03-11T07:00' } });
    expect(item(s, 'todo:a').reminders).toEqual([
      { key: 'r1', at: '2026-03-11T07:00:00', label: 'Go' }, { key: 'k2', at: '2026-03-12T10:00:00' },
    ]);
    expect(set.activity).toMatchObject([{ verb: 'reminder', text: 'Set a reminder' }]);
    expect(set.toast).toBeUndefined();
    const removed = s.run('todo.remind', { id: 'todo:a', reminder: null });
    expect(item(s, 'todo:a').reminders).toEqual([{ key: 'k2', at: '2026-03-12T10:00:00' }]);
    expect(removed.activity).toMatchObject([{ text: 'Removed the reminder' }]);
  });

  it.each<[string, unknown]>([
    ['nothing', {}],
    ['both at and offset', { at: '2026-03-11T07:00', offset: -5 }],
    ['a fractional offset', { offset: -7.5 }],
    ['a day without a time', { at: '2026-03-11' }],
    ['a text', 'tomorrow'],
  ])('refuses %s', (_label, reminder) => {
    expect(refusal([todo('todo:a', 'A')], 'todo.remind', { id: 'todo:a', reminder }).message).toBe('Bad reminder');
  });
});

describe('todo.snooze', () => {
  it('snoozes, adding a reminder when there is none', () => {
    const s = session(todo('todo:a', 'A'));
    const result = s.run('todo.snooze', { id: 'todo:a', until: '2026-03-11T09:00' });
    expect(item(s, 'todo:a').reminders).toEqual([{ key: 'r1', at: '2026-03-11T09:00:00', snoozed: '2026-03-11T09:00:00' }]);
    expect(result.toast).toEqual({ text: 'Snoozed until tomorrow 09:00', undo: false });
    expect(result.activity).toMatchObject([{ verb: 'snoozed', text: 'Snoozed until tomorrow 09:00' }]);
  });

  it('keeps an existing reminder', () => {
    const s = session(todo('todo:a', 'A', { day: '2026-03-11' }, { reminders: [{ key: 'r1', offset: 0 }] }));
    const result = s.run('todo.snooze', { id: 'todo:a', until: '2026-03-16T18:00:00' });
    expect(item(s, 'todo:a').reminders).toEqual([{ key: 'r1', offset: 0, snoozed: '2026-03-16T18:00:00' }]);
    expect(result.toast!.text).toBe('Snoozed until Mon 16. 3. 18:00');
  });

  it.each(['2026-03-11', '2026-03-11T9:00', '2026-03-11T09:00xyz', '2026-03-11T24:00', '2026-02-30T09:00', 5])(
    'refuses %j', (until) => {
      expect(refusal([todo('todo:a', 'A')], 'todo.snooze', { id: 'todo:a', until })).toMatchObject({
        message: 'Pick when', field: 'until',
      });
    });
});
