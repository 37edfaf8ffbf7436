import { describe, expect, it } from 'vitest';
import { event, note, todo } from './fixtures';
import { displayStatus, eventView, noteView, todoView } from './views';

describe('todoView', () => {
  it('flattens a task, its links and its first reminder', () => {
    const rec = todo('todo:01abc', 'Call Ana', {
      task: { status: 'waiting', done: null, day: '2026-03-12', deadline: '2026-03-20', duration: 45, rank: 'a0', repeat: 'weekly' },
      links: { rovivi: ['person:ana'], project: 'project:web', about: 'note:x' },
      reminders: [{ key: 'r1', offset: -15, from: 'time', snoozed: '2026-03-12T08:00:00', accept: false }, { key: 'r2', at: '2026-03-13T08:00' }],
      custom: 'kept',
    });
    expect(todoView(rec)).toEqual({
      id: 'todo:01abc', slug: '01abc', aliases: [], archived: null,
      created: rec.created, createdBy: 'manual', updated: rec.updated, updatedBy: 'manual', custom: 'kept',
      type: 'todo', title: null, text: 'Call Ana', done: null, status: 'waiting', rank: 'a0', deadline: '2026-03-20',
      repeat: 'weekly', project: 'project:web', day: '2026-03-12', duration: 45, reminder: { offset: -15 },
      snoozed: '2026-03-12T08:00:00', accept: false, context: 'project:web', rovivi: ['person:ana'], about: 'note:x',
    });
  });

  it('takes day, time and duration from a timed time facet, whatever the task says', () => {
    const rec = event('todo:t', 'Dentist', {
      task: { status: 'todo', done: null, duration: 10 },
      time: { start: '2026-03-29T01:30:00', end: '2026-03-29T04:00:00', allDay: false, source: 'zumo' },
      links: { project: 'project:web', place: 'place:flat' },
    });
    const view = todoView(rec)!;
    // Wall-clock length, also across the spring DST change.
    expect([view.day, view.time, view.duration, view.context]).toEqual(['2026-03-29', '01:30', 150, 'place:flat']);
  });

  it.each([
    ['no task duration', { status: 'todo', done: null }, { start: '2026-03-10T09:00', end: '2026-03-10T10:00', allDay: false, source: 'zumo' }, ['2026-03-10', '09:00', undefined]],
    ['an all-day time', { status: 'todo', done: null, duration: 20 }, { start: '2026-03-10', end: '2026-03-11', allDay: true, source: 'zumo' }, ['2026-03-10', undefined, 20]],
  ])('with %s', (_label, task, time, [day, clock, duration]) => {
    const view = todoView(todo('todo:a', 'A', { task: task as never, time: time as never }))!;
    expect([view.day, view.time, view.duration]).toEqual([day, clock, duration]);
    expect('time' in view).toBe(clock !== undefined);
  });

  it('is null for an item without a task, and cached per record object', () => {
    expect(todoView(note('note:a', 'A'))).toBeNull();
    const rec = todo('todo:a', 'A');
    expect(todoView(rec)).toBe(todoView(rec));
  });

  it.each([
    [{ status: 'done', done: '2026-03-10T09:00:00' }, 'done'],
    [{ status: 'doing', done: null }, 'doing'],
    [{ status: 'waiting', done: null }, 'waiting'],
    [{ status: 'todo', done: null }, 'todo'],
    [{ status: 'doing', done: '2026-03-10T09:00:00' }, 'done'],
  ])('display status of %j is %s', (task, status) => {
    expect(displayStatus(todoView(todo('todo:a', 'A', { task: task as never }))!)).toBe(status);
  });
});

describe('eventView', () => {
  it('flattens the time facet with defaults', () => {
    const rec = event('event:e', 'Lunch', { links: { rovivi: ['person:ana'], place: 'place:flat' }, body: { folder: 'folder:notes-inbox' } });
    const view = eventView(rec)!;
    expect(view).toMatchObject({ type: 'event', title: 'Lunch', start: rec.time!.start, end: rec.time!.end, allDay: false, calendar: 'Personal', attendees: ['person:ana'], source: 'zumo', context: 'place:flat' });
    expect(Object.keys(view)).not.toEqual(expect.arrayContaining(['time', 'links', 'body', 'uid', 'location']));
    expect(eventView(todo('todo:a', 'A'))).toBeNull();
  });
});

describe('noteView', () => {
  it('reads folder and date from the body, and the event from links.about', () => {
    const rec = note('note:2026-03-10', 'Tuesday', { ids: ['note:old'], aliases: ['Tue'], links: { about: 'event:e' }, body: { folder: 'folder:daily', date: '2026-03-10' } });
    expect(noteView(rec)).toMatchObject({ type: 'note', title: 'Tuesday', slug: '2026-03-10', folder: 'folder:daily', date: '2026-03-10', aliases: ['Tue'], ids: ['note:old'], event: 'event:e' });
  });

  it('gives a meeting note on an event record its own title and slug', () => {
    const rec = event('event:e', 'Board meeting', { ids: ['event:old'], aliases: ['Board'], body: { folder: 'folder:meetings', title: 'Board meeting notes', slug: 'board-meeting-notes' } });
    const view = noteView(rec)!;
    expect(view).toMatchObject({ title: 'Board meeting notes', slug: 'board-meeting-notes', aliases: [], event: 'event:e' });
    expect('ids' in view).toBe(false);
    expect('start' in view || 'time' in view).toBe(false);
  });
});
