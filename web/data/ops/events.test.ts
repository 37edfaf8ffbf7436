import { describe, expect, it } from 'vitest';
import { refusal } from '../testing/refusal';
import type { FolderRec, ItemRec, PlaceRec, Rec, TimeFacet } from '../types';
import { Session, inbox, note, person, stateOf, todo } from './executor.fixture';
import type { Args } from './types';

// NOW is Tuesday 2026-03-10, 09:30.
const SEEDED = '2026-01-01T00:00:00';
const stamps = { aliases: [], archived: null, created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual' };
const cottage = {
  id: 'place:cottage', type: 'place', slug: 'cottage', title: 'Cottage', ...stamps, folder: 'folder:wiki-places',
  tag: 'cottage', kind: 'Other', address: '', color: 'gray', sharedMeters: false, utilitiesToTenant: false, units: [],
  readings: [], monthlyBills: [],
} as PlaceRec;
const alex = person('person:alex', 'Alex Novak');
const meetings: FolderRec = {
  ...inbox, id: 'folder:notes-meetings', slug: 'notes-meetings', title: 'Meetings', parent: inbox.id, dir: 'meetings',
  locked: false, role: 'meetings',
};

function timed(start: string, end: string, extra: Partial<TimeFacet> = {}): TimeFacet {
  return { source: 'zumo', calendar: 'Personal', start, end, allDay: false, ...extra };
}

function event(id: string, title: string, time: TimeFacet, extra: Partial<ItemRec> = {}): ItemRec {
  return { id, type: 'item', slug: id.slice(id.indexOf(':') + 1), title, ...stamps, time, ...extra };
}

const standup = event('event:s', 'Standup', timed('2026-03-11T09:00:00', '2026-03-11T09:30:00'));
const google = event('event:g', 'Board', timed('2026-03-11T09:00:00', '2026-03-11T10:00:00', { source: 'google', calendar: 'Work' }));

const item = (s: Session, id: string) => s.state.recs.get(id) as ItemRec;

describe('event.create', () => {
  it('creates a timed event with its people and context', () => {
    const s = new Session(stateOf([alex, cottage]));
    const result = s.run('event.create', { id: 'event:e', fields: {
      title: ' Lunch ', start: '2026-03-12T12:00', end: '2026-03-12T13:30', allDay: false,
      location: '  Café ', description: '   ', context: 'place:cottage', attendees: ['person:alex', 'person:alex'],
    } });
    expect(item(s, 'event:e')).toMatchObject({
      title: 'Lunch', slug: 'e',
      time: { start: '2026-03-12T12:00:00', end: '2026-03-12T13:30:00', allDay: false, calendar: 'Personal', source: 'zumo', location: 'Café' },
      links: { rovivi: ['person:alex'], place: 'place:cottage' },
    });
    expect(item(s, 'event:e').time!.description).toBeUndefined();
    expect(result.toast).toEqual({ text: 'Created Lunch · Thu 12. 3. 12:00', undo: true });
    expect(result.activity).toMatchObject([{ verb: 'created', text: 'Created Lunch' }]);
  });

  it('creates an all-day event ending the next day, and cuts a long title in the toast', () => {
    const s = new Session(stateOf([]));
    const title = 'A'.repeat(60);
    const result = s.run('event.create', { id: 'event:e', fields: { title, start: '2026-03-12', allDay: true } });
    expect(item(s, 'event:e').time).toMatchObject({ start: '2026-03-12', end: '2026-03-13', allDay: true });
    expect(result.toast!.text).toBe(`Created ${'A'.repeat(47)}… · Thu 12. 3.`);
  });

  it('lets a timed event run past midnight', () => {
    const s = new Session(stateOf([]));
    s.run('event.create', { id: 'event:e', fields: { title: 'Party', start: '2026-03-12T23:00', end: '2026-03-13T01:00' } });
    expect(item(s, 'event:e').time).toMatchObject({ start: '2026-03-12T23:00:00', end: '2026-03-13T01:00:00' });
  });

  it.each<[string, Args, string, string]>([
    ['a bad id', { id: 'place:x', fields: { title: 'x', start: '2026-03-12', allDay: true } }, 'Bad event id', 'id'],
    ['a blank title', { id: 'event:e', fields: { title: '  ', start: '2026-03-12', allDay: true } }, 'An event needs a title', 'title'],
    ['a bad day', { id: 'event:e', fields: { title: 'x', start: '2026-02-30', allDay: true } }, 'Pick a day', 'start'],
    ['an all-day end before the start', { id: 'event:e', fields: { title: 'x', start: '2026-03-12', end: '2026-03-12', allDay: true } },
      'The event must end after it starts', 'end'],
    ['a missing end time', { id: 'event:e', fields: { title: 'x', start: '2026-03-12T10:00', end: '2026-03-12' } },
      'Pick a start and an end time', 'start'],
    ['a start time out of range', { id: 'event:e', fields: { title: 'x', start: '2026-03-12T24:00', end: '2026-03-12T25:00' } },
      'Pick a start and an end time', 'start'],
    ['an end before the start', { id: 'event:e', fields: { title: 'x', start: '2026-03-12T10:00', end: '2026-03-12T09:00' } },
      'The event must end after it starts', 'end'],
    ['a person as the context', { id: 'event:e', fields: { title: 'x', start: '2026-03-12', allDay: true, context: 'person:alex' } },
      "An event's context is a project or a place, and person:alex is neither. Link it under Rovivi or About instead.", 'context'],
  ])('refuses %s', (_label, args, message, field) => {
    expect(refusal([alex], 'event.create', args)).toMatchObject({ code: 'invalid', message, field });
  });
});

describe('event.edit', () => {
  it.each<[string, Args, Partial<TimeFacet>]>([
    ['to all day', { allDay: true }, { start: '2026-03-11', end: '2026-03-12', allDay: true }],
    ['to another start, keeping the end', { start: '2026-03-11T08:00' }, { start: '2026-03-11T08:00:00', end: '2026-03-11T09:30:00' }],
    ['a location, trimmed', { location: ' Room 2 ' }, { location: 'Room 2', start: '2026-03-11T09:00:00' }],
  ])('changes the time %s', (_label, fields, time) => {
    const s = new Session(stateOf([standup]));
    const result = s.run('event.edit', { id: 'event:s', fields });
    expect(item(s, 'event:s').time).toMatchObject(time);
    expect(result.toast).toEqual({ text: 'Changed Standup', undo: true });
    expect(result.activity).toMatchObject([{ verb: 'edited', text: 'Changed the event' }]);
  });

  it('switches an all-day event back to 09:00–10:00', () => {
    const s = new Session(stateOf([event('event:a', 'Trip', { source: 'zumo', calendar: 'Personal', start: '2026-03-11', end: '2026-03-13', allDay: true })]));
    s.run('event.edit', { id: 'event:a', fields: { allDay: false } });
    expect(item(s, 'event:a').time).toMatchObject({ start: '2026-03-11T09:00:00', end: '2026-03-11T10:00:00', allDay: false });
  });

  it('renames, and replaces people and context', () => {
    const s = new Session(stateOf([alex, cottage, { ...standup, links: { place: 'place:cottage' } }]));
    const renamed = s.run('event.edit', { id: 'event:s', fields: { title: ' Daily ' } });
    expect(renamed.toast!.text).toBe('Renamed to Daily');
    expect(renamed.activity).toMatchObject([{ text: 'Renamed to Daily' }]);
    s.run('event.edit', { id: 'event:s', fields: { attendees: ['person:alex'], context: null } });
    expect(item(s, 'event:s').links).toEqual({ rovivi: ['person:alex'] });
  });

  it('does nothing without fields', () => {
    const s = new Session(stateOf([standup]));
    expect(s.run('event.edit', { id: 'event:s', fields: {} }).changes).toEqual([]);
  });

  it.each<[string, Args, string, string]>([
    ['a record without a time', { id: 'note:n', fields: { title: 'x' } }, 'not-found', 'Event not found'],
    ['an event from another calendar', { id: 'event:g', fields: { title: 'x' } }, 'forbidden', 'This event comes from Google Calendar. Change it there.'],
    ['a blank title', { id: 'event:s', fields: { title: ' ' } }, 'invalid', 'An event needs a title'],
    ['an end before the start', { id: 'event:s', fields: { end: '2026-03-11T08:00' } }, 'invalid', 'The event must end after it starts'],
  ])('refuses %s', (_label, args, code, message) => {
    expect(refusal([inbox, note('note:n', 'N'), standup, google], 'event.edit', args)).toMatchObject({ code, message });
  });
});

describe('time.set', () => {
  it('gives a todo a time, moving its day and length into it', () => {
    const s = new Session(stateOf([todo('todo:a', 'Write', { day: '2026-03-11', duration: 30 })]));
    const result = s.run('time.set', { id: 'todo:a', start: '2026-03-12T14:00', end: '2026-03-12T16:00', allDay: false });
    expect(item(s, 'todo:a')).toMatchObject({
      task: { status: 'todo', done: null, duration: 120 },
      time: { source: 'zumo', start: '2026-03-12T14:00:00', end: '2026-03-12T16:00:00', allDay: false },
    });
    expect(item(s, 'todo:a').task!.day).toBeUndefined();
    expect(item(s, 'todo:a').time!.calendar).toBeUndefined();
    expect(result.toast).toEqual({ text: 'Added a time to Write · Thu 12. 3. 14:00', undo: true });
    expect(result.activity).toMatchObject([{ verb: 'planned', text: 'Set the time to Thu 12. 3. 14:00' }]);
  });

  it('moves an event, and puts a note on the calendar', () => {
    const s = new Session(stateOf([inbox, standup, note('note:n', 'Notes')]));
    expect(s.run('time.set', { id: 'event:s', start: '2026-03-13', allDay: true }).toast!.text).toBe('Moved Standup · Fri 13. 3.');
    s.run('time.set', { id: 'note:n', start: '2026-03-13T10:00', end: '2026-03-13T11:00' });
    expect(item(s, 'note:n').time!.calendar).toBe('Personal');
  });

  it.each<[string, Args, string, string]>([
    ['a page', { id: 'person:alex', start: '2026-03-13', allDay: true }, 'invalid', 'Only items have a time'],
    ['an event from another calendar', { id: 'event:g', start: '2026-03-13', allDay: true }, 'forbidden', 'This event comes from Google Calendar. Change it there.'],
    ['a bad day', { id: 'event:s', start: '13. 3.', allDay: true }, 'invalid', 'Pick a day'],
  ])('refuses %s', (_label, args, code, message) => {
    expect(refusal([alex, standup, google], 'time.set', args)).toMatchObject({ code, message });
  });
});

describe('time.clear', () => {
  it.each<[string, ItemRec, string, Partial<ItemRec>]>([
    ['a todo, whose reminder goes', todo('todo:a', 'A', {}, {
      time: timed('2026-03-12T10:00:00', '2026-03-12T11:00:00', { calendar: undefined }),
      reminders: [{ key: 'r1', offset: -15 }, { key: 'r2', at: '2026-03-11T08:00:00' }],
    }), 'Removed the time and its reminder · todo on Thu 12. 3.',
    { task: { status: 'todo', done: null, day: '2026-03-12' }, reminders: [{ key: 'r2', at: '2026-03-11T08:00:00' }] }],
    ['a todo without reminders', todo('todo:a', 'A', {}, { time: timed('2026-03-12T10:00:00', '2026-03-12T11:00:00') }),
      'Removed the time · still a todo on Thu 12. 3.', { task: { status: 'todo', done: null, day: '2026-03-12' } }],
    ['a note', note('todo:a', 'N', { time: timed('2026-03-12T10:00:00', '2026-03-12T11:00:00') }),
      'Removed the time · still in Notes', {}],
    ['an event with a reminder of its own', event('todo:a', 'E', timed('2026-03-12T10:00:00', '2026-03-12T11:00:00'), {
      reminders: [{ key: 'r1', offset: -15, handled: '2026-03-12T09:45:00' }, { key: 'r2', offset: -60 }],
    }), 'Removed the time and its reminder · still has its reminders',
    { reminders: [{ key: 'r1', offset: -15, handled: '2026-03-12T09:45:00' }] }],
  ])('takes the time from %s', (_label, rec, toast, after) => {
    const s = new Session(stateOf([inbox, rec]));
    const result = s.run('time.clear', { id: 'todo:a' });
    expect(item(s, 'todo:a').time).toBeUndefined();
    expect(item(s, 'todo:a')).toMatchObject(after);
    expect(result.toast!.text).toBe(toast);
    expect(result.activity).toMatchObject([{ verb: 'unplanned', text: 'Removed the time' }]);
  });

  it('does nothing for an item without a time', () => {
    const s = new Session(stateOf([todo('todo:a', 'A')]));
    expect(s.run('time.clear', { id: 'todo:a' }).changes).toEqual([]);
  });

  it.each<[string, Args, string, string]>([
    ['a missing record', { id: 'event:none' }, 'not-found', 'Event not found'],
    ['an event from another calendar', { id: 'event:g' }, 'forbidden', 'This event comes from Google Calendar. Change it there.'],
    ['an event with only a reminder before it', { id: 'event:r' }, 'invalid', 'The time is all this item has. Delete it instead.'],
  ])('refuses %s', (_label, args, code, message) => {
    const withReminder = event('event:r', 'R', timed('2026-03-12T10:00:00', '2026-03-12T11:00:00'), { reminders: [{ key: 'r1', offset: -15 }] });
    expect(refusal([google, withReminder], 'time.clear', args)).toMatchObject({ code, message });
  });
});

describe('note.meeting', () => {
  it('makes the event itself the note when it has no description', () => {
    const s = new Session(stateOf([inbox, meetings, standup]));
    const result = s.run('note.meeting', { eventId: 'event:s', id: 'note:m' });
    expect(item(s, 'event:s')).toMatchObject({
      body: { folder: 'folder:notes-meetings', title: 'Standup · 11. 3.', slug: 'standup-11-3' },
      ids: ['note:m'], aliases: ['Standup · 11. 3.'],
    });
    expect(s.state.bodies.get('event:s')).toBe('# Standup · 11. 3.\n\n');
    expect(result.toast).toEqual({ text: 'Created Standup · 11. 3.', undo: true });
    expect(result.nav).toBe('#/notes/standup-11-3');
    const again = s.run('note.meeting', { eventId: 'event:s', id: 'note:m2' });
    expect(again.changes).toEqual([]);
    expect(again.nav).toBe('#/notes/standup-11-3');
  });

  it('writes a separate note about an event with a description, adding the year to a taken title', () => {
    const described = event('event:d', 'Review', timed('2026-03-11T14:00:00', '2026-03-11T15:00:00', { description: 'Agenda' }));
    const s = new Session(stateOf([inbox, described, note('note:old', 'Review · 11. 3.', { slug: 'review-11-3' })]));
    const result = s.run('note.meeting', { eventId: 'event:d', id: 'note:m' });
    expect(item(s, 'note:m')).toMatchObject({
      title: 'Review · 11. 3. 2026', slug: 'review-11-3-2026', body: { folder: 'folder:notes-inbox' }, links: { about: 'event:d' },
    });
    expect(result.nav).toBe('#/notes/review-11-3-2026');
    expect(s.run('note.meeting', { eventId: 'event:d', id: 'note:x' }).nav).toBe('#/notes/review-11-3-2026');
  });

  it.each<[string, Rec[], Args, string]>([
    ['a record without a time', [inbox, note('note:n', 'N')], { eventId: 'note:n', id: 'note:m' }, 'Event not found'],
    ['no notes folder', [standup], { eventId: 'event:s', id: 'note:m' }, 'No folder for meeting notes'],
  ])('refuses %s', (_label, recs, args, message) => {
    expect(refusal(recs, 'note.meeting', args).message).toBe(message);
  });
});
