import { describe, expect, it } from 'vitest';
import type { ItemRec, Rec } from '../types';
import { definition } from './catalogue';
import { WorkingLayer } from './executorContext';
import { expand } from './executorExpand';
import { NOW, inbox, note, person, stateOf, todo } from './executor.fixture';
import { OpError, type Args } from './types';

const timed = todo('todo:timed', 'Call Ana', { duration: 45 }, {
  time: { start: '2026-03-12T10:00:00', end: '2026-03-12T10:45:00', allDay: false, source: 'zumo' },
});
const dayOnly = todo('todo:day', 'Buy milk', { day: '2026-03-12' });
const seconds = todo('todo:sec', 'Imported', { duration: 20 }, {
  time: { start: '2026-03-12T10:00:00', end: '2026-03-12T10:20:40', allDay: false, source: 'zumo' },
});
const open = todo('todo:open', 'Someday', {}, {
  links: { rovivi: ['person:ana'], project: 'project:p' },
  reminders: [{ key: 'r1', at: '2026-03-11T09:00:00', handled: '2026-03-11T09:05:00' }, { key: 'r2', offset: -10 }],
});
const placed = todo('todo:placed', 'At home', {}, { links: { project: 'project:p', place: 'place:home' } });
const handled = todo('todo:handled', 'Done reminders', {}, { reminders: [{ key: 'a', at: NOW, handled: NOW }] });
const outside: ItemRec = {
  ...note('event:g', 'Standup'),
  body: undefined,
  time: { start: '2026-03-12T09:00:00', end: '2026-03-12T09:15:00', allDay: false, source: 'google' },
} as ItemRec;
const withBody = note('note:n', 'Notes', { task: { status: 'todo', done: null } });
const ana = person('person:ana', 'Ana Novak', {
  emails: [{ value: 'old@example.com' }, { value: 'main@example.com', pref: true, label: 'work' }],
});
const bo = person('person:bo', 'Bo', { phones: [{ value: '+386 1' }, { value: '+386 2' }] });
const cene = person('person:cene', 'Cene');
const bare: Rec = { ...note('item:bare', 'Bare'), body: undefined, links: { about: 'note:n' } } as Rec;

const state = stateOf([inbox, timed, dayOnly, seconds, open, placed, handled, outside, withBody, ana, bo, cene, bare]);

function expanded(op: string, args: Args) {
  const ctx = new WorkingLayer(state, { now: NOW, actor: { who: 'tovik', device: '' }, journal: () => undefined },
    () => undefined, definition);
  return expand(ctx, op, args);
}

describe('expansion of prop.set on items', () => {
  it.each<[string, Args, unknown]>([
    ['text', { id: 'todo:day', key: 'text', value: 'Buy oat milk' },
      [{ op: 'todo.edit', args: { id: 'todo:day', text: 'Buy oat milk' } }]],
    ['a day on a timed todo keeps its clock time and duration', { id: 'todo:timed', key: 'day', value: '2026-03-14' },
      [{ op: 'todo.plan', args: { id: 'todo:timed', day: '2026-03-14', time: '10:00', duration: 45 } }]],
    ['a day on a timed span with seconds keeps its whole minutes', { id: 'todo:sec', key: 'day', value: '2026-03-14' },
      [{ op: 'todo.plan', args: { id: 'todo:sec', day: '2026-03-14', time: '10:00', duration: 21 } }]],
    ['a day on a todo without time', { id: 'todo:day', key: 'day', value: '2026-03-14' },
      [{ op: 'todo.plan', args: { id: 'todo:day', day: '2026-03-14', time: null } }]],
    ['an empty day unplans', { id: 'todo:timed', key: 'day', value: '' },
      [{ op: 'todo.unplan', args: { id: 'todo:timed' } }]],
    ['a time on the todo\'s day', { id: 'todo:day', key: 'time', value: '09:00' },
      [{ op: 'todo.plan', args: { id: 'todo:day', day: '2026-03-12', time: '09:00' } }]],
    ['an empty time clears it', { id: 'todo:timed', key: 'time', value: '' },
      [{ op: 'todo.plan', args: { id: 'todo:timed', day: '2026-03-12', time: null, duration: 45 } }]],
    ['a duration on a timed todo replans', { id: 'todo:timed', key: 'duration', value: '60' },
      [{ op: 'todo.plan', args: { id: 'todo:timed', day: '2026-03-12', time: '10:00', duration: 60 } }]],
    ['a duration without a time goes to the task', { id: 'todo:day', key: 'duration', value: '60' },
      [{ op: 'task.set', args: { id: 'todo:day', duration: 60 } }]],
    ['an empty duration clears it', { id: 'todo:timed', key: 'duration', value: '' },
      [{ op: 'task.set', args: { id: 'todo:timed', duration: null } }]],
    ['an empty deadline', { id: 'todo:day', key: 'deadline', value: '' },
      [{ op: 'task.set', args: { id: 'todo:day', deadline: null } }]],
    ['a repeat', { id: 'todo:day', key: 'repeat', value: 'weekly' },
      [{ op: 'task.set', args: { id: 'todo:day', repeat: 'weekly' } }]],
    ['a context', { id: 'todo:day', key: 'context', value: 'project:p' },
      [{ op: 'link.set', args: { id: 'todo:day', context: 'project:p' } }]],
    ['people, stored as rovivi', { id: 'todo:day', key: 'people', value: ['person:ana', 'person:bo'] },
      [{ op: 'link.set', args: { id: 'todo:day', links: { rovivi: ['person:ana', 'person:bo'] } } }]],
    ['one person as a list of one', { id: 'todo:day', key: 'people', value: 'person:ana' },
      [{ op: 'link.set', args: { id: 'todo:day', links: { rovivi: ['person:ana'] } } }]],
    ['no people', { id: 'todo:open', key: 'people', value: [] },
      [{ op: 'link.set', args: { id: 'todo:open', links: { rovivi: null } } }]],
    ['about', { id: 'todo:day', key: 'about', value: 'note:n' },
      [{ op: 'link.set', args: { id: 'todo:day', links: { about: 'note:n' } } }]],
    ['an event, linked as about', { id: 'todo:day', key: 'event', value: 'event:g' },
      [{ op: 'link.set', args: { id: 'todo:day', links: { about: 'event:g' } } }]],
    ['notes on an item with a body', { id: 'note:n', key: 'notes', value: 'More' },
      [{ op: 'body.set', args: { id: 'note:n', body: 'More' } }]],
    ['notes on a todo without a body', { id: 'todo:day', key: 'notes', value: 'More' },
      [{ op: 'item.addFacet', args: { id: 'todo:day', facet: 'body', value: { folder: inbox.id }, body: 'More' } }]],
    ['empty notes on an item with a body', { id: 'note:n', key: 'notes', value: '' },
      [{ op: 'item.removeFacet', args: { id: 'note:n', facet: 'body' } }]],
    ['empty notes on a todo without a body', { id: 'todo:day', key: 'notes', value: '' }, []],
    ['any other key', { id: 'todo:day', key: 'color', value: 'blue' },
      [{ op: 'prop.set', args: { id: 'todo:day', key: 'color', value: 'blue' } }]],
    ['notes on an outside event', { id: 'event:g', key: 'notes', value: '' }, []],
    ['an item with none of the facets', { id: 'item:bare', key: 'day', value: '2026-03-14' },
      [{ op: 'prop.set', args: { id: 'item:bare', key: 'day', value: '2026-03-14' } }]],
  ])('%s', (_, args, steps) => {
    expect(expanded('prop.set', args)).toEqual(steps);
  });

  it.each<[string, Args, string, string, string]>([
    ['a day-less time', { id: 'todo:open', key: 'time', value: '09:00' }, 'invalid', 'Set a day first', 'time'],
    ...(['title', 'location', 'start', 'end'].map((key) => [
      `the ${key} of an outside event`, { id: 'event:g', key, value: 'x' }, 'forbidden',
      'Events are read-only. Edit them in Google Calendar.', key,
    ]) as [string, Args, string, string, string][]),
  ])('refuses %s', (_, args, code, message, field) => {
    const error = (() => {
      try {
        expanded('prop.set', args);
      } catch (e) {
        return e as OpError;
      }
      throw new Error('expected a refusal');
    })();
    expect([error.code, error.message, error.field]).toEqual([code, message, field]);
  });
});

describe('expansion of prop.set on contact fields', () => {
  it.each<[string, Args, unknown]>([
    ['replaces the primary entry\'s value', { id: 'person:ana', key: 'email', value: ' new@example.com ' },
      { key: 'emails', value: [{ value: 'old@example.com' }, { value: 'new@example.com', pref: true, label: 'work' }] }],
    ['removes the primary entry for an empty value', { id: 'person:ana', key: 'email', value: '' },
      { key: 'emails', value: [{ value: 'old@example.com' }] }],
    ['takes the first entry when none is primary', { id: 'person:bo', key: 'phone', value: '+386 9' },
      { key: 'phones', value: [{ value: '+386 9' }, { value: '+386 2' }] }],
    ['starts a list with a primary entry', { id: 'person:cene', key: 'address', value: 'Trg 1' },
      { key: 'addresses', value: [{ value: 'Trg 1', pref: true }] }],
    ['leaves an empty list empty', { id: 'person:cene', key: 'address', value: '' },
      { key: 'addresses', value: [] }],
  ])('%s', (_, args, expected) => {
    expect(expanded('prop.set', args)).toEqual([{ op: 'rovivi.field.set', args: { id: args.id, ...(expected as object) } }]);
  });

  it('leaves other fields of a person alone', () => {
    const args = { id: 'person:ana', key: 'role', value: 'Friend' };
    expect(expanded('prop.set', args)).toEqual([{ op: 'prop.set', args }]);
  });
});

describe('expansion of link and unlink on items', () => {
  it.each<[string, string, Args, unknown]>([
    ['a context', 'link', { from: 'todo:day', rel: 'context', to: 'place:home' },
      [{ op: 'link.set', args: { id: 'todo:day', context: 'place:home' } }]],
    ['no context', 'unlink', { from: 'todo:placed', rel: 'context', to: 'place:home' },
      [{ op: 'link.set', args: { id: 'todo:placed', context: null } }]],
    ['one more person', 'link', { from: 'todo:open', rel: 'rovivi', to: 'person:bo' },
      [{ op: 'link.set', args: { id: 'todo:open', links: { rovivi: ['person:ana', 'person:bo'] } } }]],
    ['people as rovivi', 'link', { from: 'todo:open', rel: 'people', to: 'person:bo' },
      [{ op: 'link.set', args: { id: 'todo:open', links: { rovivi: ['person:ana', 'person:bo'] } } }]],
    ['a person already linked', 'link', { from: 'todo:open', rel: 'rovivi', to: 'person:ana' },
      [{ op: 'link.set', args: { id: 'todo:open', links: { rovivi: ['person:ana'] } } }]],
    ['the last person', 'unlink', { from: 'todo:open', rel: 'rovivi', to: 'person:ana' },
      [{ op: 'link.set', args: { id: 'todo:open', links: { rovivi: null } } }]],
    ['all people', 'unlink', { from: 'todo:open', rel: 'rovivi' },
      [{ op: 'link.set', args: { id: 'todo:open', links: { rovivi: null } } }]],
    ['the same project again', 'link', { from: 'todo:open', rel: 'project', to: 'project:p' },
      [{ op: 'link.set', args: { id: 'todo:open', links: { project: 'project:p' } } }]],
    ['another project beside a place', 'link', { from: 'todo:placed', rel: 'project', to: 'project:q' },
      [{ op: 'link.set', args: { id: 'todo:placed', links: { project: 'project:q' } } }]],
    ['the project', 'unlink', { from: 'todo:open', rel: 'project', to: 'project:p' },
      [{ op: 'link.set', args: { id: 'todo:open', links: { project: null } } }]],
    ['an event as about', 'link', { from: 'todo:day', rel: 'event', to: 'event:g' },
      [{ op: 'link.set', args: { id: 'todo:day', links: { about: 'event:g' } } }]],
    ['about', 'unlink', { from: 'todo:day', rel: 'about', to: 'note:n' },
      [{ op: 'link.set', args: { id: 'todo:day', links: { about: null } } }]],
    ['another relation', 'link', { from: 'todo:day', rel: 'sources', to: 'note:n' },
      [{ op: 'link', args: { from: 'todo:day', rel: 'sources', to: 'note:n' } }]],
  ])('%s (%s)', (_, op, args, steps) => {
    expect(expanded(op, args)).toEqual(steps);
  });

  it('refuses a second project while the context is a project', () => {
    expect(() => expanded('link', { from: 'todo:open', rel: 'project', to: 'project:q' })).toThrow(
      'A todo has one project, and its context is another one. Change the context instead.');
  });

  it('leaves links of pages alone', () => {
    const args = { from: 'person:ana', rel: 'org', to: 'org:acme' };
    expect(expanded('link', args)).toEqual([{ op: 'link', args }]);
  });
});

describe('expansion of reminder.fire by todo', () => {
  it.each<[string, Args, unknown]>([
    ['the first reminder not yet handled', { todo: 'todo:open', at: NOW },
      [{ op: 'reminder.fire', args: { id: 'todo:open', key: 'r2', at: NOW } }]],
    ['r1 when the todo has none', { todo: 'todo:day' }, [{ op: 'reminder.fire', args: { id: 'todo:day', key: 'r1' } }]],
    ['nothing when every reminder was handled', { todo: 'todo:handled' }, []],
  ])('%s', (_, args, steps) => {
    expect(expanded('reminder.fire', args)).toEqual(steps);
  });
});
