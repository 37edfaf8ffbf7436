import { describe, expect, it } from 'vitest';
import { stateOf, todo } from '../../data/ops/executor.fixture';
import type { ItemRec, TimeFacet } from '../../data/types';
import { eventTimeline } from './eventItems';
import { byDay, timeline } from './query';
import { todoTimeline } from './todoItems';

const stamps = { aliases: [], archived: null, created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual' };

function event(id: string, start: string, end: string, extra: Partial<TimeFacet> = {}): ItemRec {
  const allDay = start.length === 10;
  return { id, type: 'item', slug: id.slice(6), title: id, ...stamps, time: { source: 'zumo', calendar: 'Personal', start, end, allDay, ...extra } };
}

const WEEK = { from: '2026-03-09', to: '2026-03-15' };
const spans = (recs: ItemRec[], range = WEEK) =>
  eventTimeline(stateOf(recs), range).map((i) => `${i.date} ${i.allDay ? 'all-day' : `${i.start}-${i.end}`}${i.problem ? ` (${i.problem})` : ''}`);

describe('event entries', () => {
  it.each([
    ['a plain timed event', event('event:a', '2026-03-10T10:00:00', '2026-03-10T11:30:00'), ['2026-03-10 10:00-11:30']],
    ['an overnight event on both days', event('event:a', '2026-03-10T22:00:00', '2026-03-11T02:00:00'), ['2026-03-10 22:00-24:00', '2026-03-11 00:00-02:00']],
    [
      'a three-day timed event: start to midnight, whole days, midnight to end',
      event('event:a', '2026-03-10T20:00:00', '2026-03-12T09:00:00'),
      ['2026-03-10 20:00-24:00', '2026-03-11 00:00-24:00', '2026-03-12 00:00-09:00'],
    ],
    ['an event ending exactly at midnight stays off its end day', event('event:a', '2026-03-10T22:00:00', '2026-03-11T00:00:00'), ['2026-03-10 22:00-24:00']],
    ['an all-day end is exclusive', event('event:a', '2026-03-09', '2026-03-11'), ['2026-03-09 all-day', '2026-03-10 all-day']],
    ['an end before the start is drawn at its start and flagged', event('event:a', '2026-03-10T10:00:00', '2026-03-10T08:00:00'), ['2026-03-10 10:00-10:00 (Ends before it starts)']],
    ['an all-day end before its start keeps the first day', event('event:a', '2026-03-12', '2026-03-10'), ['2026-03-12 all-day (Ends before it starts)']],
    ['a malformed time becomes all-day on its day', event('event:a', '2026-03-10T25:99:00', '2026-03-10T11:00:00'), ['2026-03-10 all-day (Its time is not readable)']],
    ['a start that is no day is left out', event('event:a', 'soon', '2026-03-10T11:00:00'), []],
    [
      'two years long: only the asked days',
      event('event:a', '2025-06-01T08:00:00', '2027-06-01T08:00:00'),
      Array.from({ length: 21 }, (_, i) => `2026-03-${String(9 + i).padStart(2, '0')} 00:00-24:00`),
    ],
    ['a timed event across a daylight-saving change keeps its wall clock', event('event:a', '2026-03-29T01:30:00', '2026-03-29T03:30:00'), ['2026-03-29 01:30-03:30']],
  ])('%s', (_name, rec, expected) => {
    expect(spans([rec], { from: '2026-03-09', to: '2026-03-29' })).toEqual(expected);
  });

  it.each([
    ['zumo', undefined],
    ['google', true],
    ['ical', true],
    ['seed', true],
  ])('an event from %s is read-only: %s', (source, readOnly) => {
    const [entry] = eventTimeline(stateOf([event('event:a', '2026-03-10T10:00:00', '2026-03-10T11:00:00', { source: source as TimeFacet['source'], calendar: 'Work' })]), WEEK);
    expect(entry?.readOnly).toBe(readOnly);
  });

  it('colours Personal teal and any other calendar gray', () => {
    const items = eventTimeline(stateOf([event('event:a', '2026-03-10', '2026-03-11'), event('event:b', '2026-03-10', '2026-03-11', { calendar: 'Work', source: 'google' })]), WEEK);
    expect(items.map((i) => i.color)).toEqual(['teal', 'gray']);
  });
});

describe('todo entries and the merge', () => {
  const timedTodo = todo('todo:t', 'Call', { duration: 45 }, { time: { source: 'zumo', start: '2026-03-10T23:30:00', end: '2026-03-11T00:15:00', allDay: false } });
  const both = todo('item:b', 'Review', { done: '2026-03-10T12:00:00' }, { time: { source: 'zumo', calendar: 'Personal', start: '2026-03-10T14:00:00', end: '2026-03-10T15:00:00', allDay: false } });
  const dayTodo = todo('todo:d', 'Shop', { day: '2026-03-11' });
  const undated = todo('todo:u', 'Someday');
  const state = stateOf([timedTodo, both, dayTodo, undated]);

  it('a todo that is an event too shows once, as an event with a done box', () => {
    const entries = timeline(state, WEEK, '2026-03-10', [eventTimeline, todoTimeline]).filter((i) => i.id === both.id);
    expect(entries).toEqual([expect.objectContaining({ kind: 'event', done: '2026-03-10T12:00:00', start: '14:00', end: '15:00' })]);
  });

  it('draws planned todos: all-day without a time, timed ones capped at 23:59; undated ones not at all', () => {
    const entries = todoTimeline(state, WEEK).map((i) => [i.id, i.date, i.allDay, i.start, i.end]);
    expect(entries).toEqual([
      ['todo:t', '2026-03-10', false, '23:30', '23:59'],
      ['todo:d', '2026-03-11', true, undefined, undefined],
    ]);
  });

  it('sorts by kind and groups by day', () => {
    const days = byDay(timeline(state, WEEK, '2026-03-10', [todoTimeline, eventTimeline]));
    expect(days.get('2026-03-10')?.map((i) => i.kind)).toEqual(['event', 'todo']);
  });

  it('handles 500 events on one day', () => {
    const many = Array.from({ length: 500 }, (_, i) => event(`event:${i}`, '2026-03-10T09:00:00', '2026-03-10T10:00:00'));
    expect(eventTimeline(stateOf(many), WEEK)).toHaveLength(500);
  });
});
