import { describe, expect, it } from 'vitest';
import { refusal } from '../../data/testing/refusal';
import type { ItemRec, TimeFacet } from '../../data/types';
import { movedToDay, whenText, withEnd, withStart } from './eventTime';
import { eventTimes, newEventDefaults, shiftEnd } from './newEventDefaults';
import { eventPresetOf, presetCalls } from './reminderPresets';

describe('new-event sheet values', () => {
  it.each([
    ['today: the next full hour', {}, '10:25', { day: '2026-03-11', start: '11:00', end: '12:00', allDay: false }],
    ['today late: no later than 22:00', {}, '22:40', { start: '22:00', end: '23:00' }],
    ['another day: 09:00', { date: '2026-03-20' }, '10:25', { day: '2026-03-20', start: '09:00', end: '10:00' }],
    ['given times and all day', { date: '2026-03-20', time: '23:00', end: '01:00', allDay: '1' }, '10:25', { start: '23:00', end: '01:00', allDay: true }],
    ['a bad day and time fall back', { date: '2026-02-30', time: '25:00' }, '10:25', { day: '2026-03-11', start: '11:00' }],
    ['a late start ends by 23:59', { time: '23:30' }, '10:25', { start: '23:30', end: '23:59' }],
  ])('%s', (_name, args, now, expected) => {
    expect(newEventDefaults(args, '2026-03-11', now)).toMatchObject(expected);
  });

  it.each([
    ['keeps the length', '10:00', '11:30', '14:00', '15:30'],
    ['at least 15 minutes', '10:00', '09:00', '14:00', '14:15'],
    ['ends no later than 23:59', '10:00', '12:00', '23:00', '23:59'],
  ])('a new start %s', (_name, start, end, next, expected) => {
    expect(shiftEnd(start, end, next)).toBe(expected);
  });

  it.each([
    ['23:00–01:00 ends the next day', { start: '23:00', end: '01:00', allDay: false }, { start: '2026-03-20T23:00:00', end: '2026-03-21T01:00:00' }],
    ['all day is the day and the next', { start: '23:00', end: '01:00', allDay: true }, { start: '2026-03-20', end: '2026-03-21' }],
  ])('%s', (_name, v, expected) => {
    expect(eventTimes({ day: '2026-03-20', title: 'x', ...v })).toMatchObject(expected);
  });
});

describe('event section edits', () => {
  const timed = { start: '2026-03-10T22:00:00', end: '2026-03-11T01:00:00', allDay: false };
  const allDay = { start: '2026-03-09', end: '2026-03-12', allDay: true };
  it.each([
    ['a timed event to another day keeps its clock length', movedToDay(timed, '2026-03-20'), { start: '2026-03-20T22:00:00', end: '2026-03-21T01:00:00' }],
    ['an all-day event keeps its days', movedToDay(allDay, '2026-03-20'), { start: '2026-03-20', end: '2026-03-23' }],
    ['a start before the end keeps the end', withStart(timed, '21:00'), { start: '2026-03-10T21:00:00', end: '2026-03-11T01:00:00' }],
    ['a start after the end ends an hour later', withStart({ start: '2026-03-10T09:00:00', end: '2026-03-10T10:00:00' }, '11:00'), { end: '2026-03-10T12:00:00' }],
    ['an end not after the start is the next day', withEnd({ start: '2026-03-10T22:00:00' }, '01:00'), { end: '2026-03-11T01:00:00' }],
  ])('%s', (_name, got, expected) => {
    expect(got).toMatchObject(expected);
  });

  it('reads a read-only event as a range', () => {
    expect(whenText(allDay, (d) => d.slice(5))).toBe('03-09–03-11 · all day');
    expect(whenText(timed, (d) => d.slice(5))).toBe('03-10 · 22:00–01:00');
  });
});

describe('event reminder presets', () => {
  it.each([
    ['none', [], ''],
    ['15 minutes before', [{ key: 'a', offset: -15 }], '15m'],
    ['a day before', [{ key: 'a', offset: -1440 }], '1d'],
    ['an odd offset', [{ key: 'a', offset: -7 }], 'custom'],
    ['an absolute moment', [{ key: 'a', at: '2026-03-10T08:00:00' }], 'custom'],
    ['a handled one counts for nothing', [{ key: 'a', offset: -15, handled: '2026-03-10T08:00:00' }], ''],
  ])('%s shows as %s', (_name, list, key) => {
    expect(eventPresetOf(list)).toBe(key);
  });

  it('replaces the start reminder and leaves absolute ones', () => {
    const list = [{ key: 'a', offset: -15 }, { key: 'b', at: '2026-03-10T08:00:00' }];
    expect(presetCalls('event:e', list, '1h', 'k')).toEqual([
      { op: 'reminder.remove', args: { id: 'event:e', key: 'a' } },
      { op: 'reminder.add', args: { id: 'event:e', key: 'k', entry: { offset: -60 } } },
    ]);
    expect(presetCalls('event:e', list, '', 'k')).toEqual([{ op: 'reminder.remove', args: { id: 'event:e', key: 'a' } }]);
  });
});

describe('events from other calendars', () => {
  const stamps = { aliases: [], archived: null, created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual' };
  const foreign = (source: TimeFacet['source']): ItemRec => ({
    id: 'event:f', type: 'item', slug: 'f', title: 'Board', ...stamps,
    time: { source, calendar: 'Work', start: '2026-03-11T09:00:00', end: '2026-03-11T10:00:00', allDay: false },
  });

  it.each(['google', 'ical', 'seed'] as const)('the ops refuse every edit of an event from %s', (source) => {
    const rec = foreign(source);
    expect(refusal([rec], 'event.edit', { id: rec.id, fields: { title: 'Mine' } }).message).toBe('This event comes from Google Calendar. Change it there.');
    expect(refusal([rec], 'time.set', { id: rec.id, start: '2026-03-12T09:00', end: '2026-03-12T10:00' }).message).toBe('This event comes from Google Calendar. Change it there.');
    expect(refusal([rec], 'item.rename', { id: rec.id, title: 'Mine' }).message).toBe('Events are read-only. Edit them in Google Calendar.');
  });
});
