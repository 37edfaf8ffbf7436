import { describe, expect, it } from 'vitest';
import type { TimelineItem } from '../timeline/types';
import { dropOn, resizeTo, type Dragged } from './drops';
import { layOutLanes, laneBox } from './lanes';
import { monthCells } from './monthGrid';
import { clickRange, dateTimeAt, doubleClickRange, drawnRange } from './slots';

const entry = (id: string, start: string, end: string): TimelineItem => ({ kind: 'event', id, date: '2026-03-10', title: id, allDay: false, start, end, icon: 'calendar' });

describe('lanes', () => {
  it('two overlapping events share two lanes, a later one starts a new cluster', () => {
    const placed = layOutLanes([entry('a', '09:00', '10:00'), entry('b', '09:30', '10:30'), entry('c', '10:30', '11:00')]);
    expect(placed.map((p) => [p.item.id, p.lane, p.lanes])).toEqual([['a', 0, 2], ['b', 1, 2], ['c', 0, 1]]);
  });

  it.each([
    ['a 5-minute event is 15 minutes tall', entry('a', '09:00', '09:05'), 540, 15],
    ['an end before the start is 15 minutes tall', entry('a', '10:00', '08:00'), 600, 15],
    ['a block ending at 24:00 reaches the bottom', entry('a', '22:00', '24:00'), 1320, 120],
    ['a start past the last slot stays inside the day', entry('a', '23:59', '24:00'), 1425, 15],
  ])('%s', (_name, item, top, height) => {
    expect(layOutLanes([item])[0]).toMatchObject({ top, height });
  });

  it('stacks 500 equal events side by side in one cluster', () => {
    const placed = layOutLanes(Array.from({ length: 500 }, (_, i) => entry(String(i), '09:00', '10:00')));
    expect(new Set(placed.map((p) => p.lane)).size).toBe(500);
    expect(placed.every((p) => p.lanes === 500)).toBe(true);
  });

  it('places a block by its lane', () => {
    expect(laneBox({ lane: 1, lanes: 2 }, 104)).toEqual({ left: 52, width: 48 });
  });
});

describe('drawing', () => {
  it.each([
    ['downwards', drawnRange(600, 690), { start: 600, end: 705 }],
    ['upwards', drawnRange(690, 600), { start: 600, end: 705 }],
    ['from 23:50 downwards ends at 24:00', drawnRange(1430, 1500), { start: 1425, end: 1440 }],
    ['a click is 30 minutes', clickRange(607), { start: 600, end: 630 }],
    ['a click late at night starts by 23:30', clickRange(1435), { start: 1410, end: 1440 }],
    ['a double click is an hour from the half hour below', doubleClickRange(625), { start: 600, end: 660 }],
    ['a double click late at night starts by 23:00', doubleClickRange(1430), { start: 1380, end: 1440 }],
  ])('%s', (_name, range, expected) => {
    expect(range).toEqual(expected);
  });

  it.each([
    [600, '2026-03-10T10:00:00'],
    [1440, '2026-03-11T00:00:00'],
  ])('minute %i is stored as %s', (m, expected) => {
    expect(dateTimeAt('2026-03-10', m)).toBe(expected);
  });
});

describe('month grid', () => {
  it.each([
    ['a month whose 1st is a Monday starts on it', '2027-02-14', '2027-02-01', '2027-03-14'],
    ['a month starting on Sunday begins six days earlier', '2026-03-20', '2026-02-23', '2026-04-05'],
  ])('%s', (_name, anchor, first, last) => {
    const cells = monthCells(anchor);
    expect([cells.length, cells[0]!.day, cells[41]!.day]).toEqual([42, first, last]);
  });
});

const ev = (extra: Partial<Dragged> = {}): Dragged => ({
  kind: 'event', id: 'event:e', title: 'Lunch', readOnly: false, allDay: false, start: '2026-03-10T12:00:00', end: '2026-03-10T13:30:00', ...extra,
});
const td = (extra: Partial<Dragged> = {}): Dragged => ({
  kind: 'todo', id: 'todo:t', title: 'Call', readOnly: false, allDay: false, start: '2026-03-10T09:00:00', end: '2026-03-10T09:30:00', ...extra,
});

describe('drops', () => {
  it.each([
    ['an event to another day keeps its length', ev(), { id: 'calendar.slot', day: '2026-03-12', pointer: 14 * 60 + 20, grab: 20 },
      { call: { op: 'event.edit', args: { id: 'event:e', fields: { start: '2026-03-12T14:00:00', end: '2026-03-12T15:30:00', allDay: false } } } }],
    ['an event late in the day stays inside it', ev(), { id: 'calendar.slot', day: '2026-03-12', pointer: 23 * 60 + 50, grab: 0 },
      { call: { op: 'event.edit', args: { id: 'event:e', fields: { start: '2026-03-12T22:30:00', end: '2026-03-13T00:00:00', allDay: false } } } }],
    ['an event dropped where it was does nothing', ev(), { id: 'calendar.slot', day: '2026-03-10', pointer: 12 * 60, grab: 0 }, { nothing: true }],
    ['a todo onto 14:00', td({ allDay: true, start: '2026-03-10', end: '2026-03-10' }), { id: 'calendar.slot', day: '2026-03-10', pointer: 14 * 60, grab: 0 },
      { call: { op: 'todo.plan', args: { id: 'todo:t', day: '2026-03-10', time: '14:00' } } }],
    ['an event into the all-day row keeps its days', ev({ allDay: true, start: '2026-03-09', end: '2026-03-12' }), { id: 'calendar.allday', day: '2026-03-16' },
      { call: { op: 'event.edit', args: { id: 'event:e', fields: { start: '2026-03-16', end: '2026-03-19', allDay: true } } } }],
    ['a timed event into the all-day row is one day', ev(), { id: 'calendar.allday', day: '2026-03-10' },
      { call: { op: 'event.edit', args: { id: 'event:e', fields: { start: '2026-03-10', end: '2026-03-11', allDay: true } } } }],
    ['a todo into the all-day row loses its time', td(), { id: 'calendar.allday', day: '2026-03-10' }, { call: { op: 'todo.plan', args: { id: 'todo:t', day: '2026-03-10', time: null } } }],
    ['an event onto a month cell is refused', ev(), { id: 'calendar.month', day: '2026-03-12' }, { refuse: 'Move events in Week or Day' }],
    ['a todo onto a month cell', td(), { id: 'calendar.month', day: '2026-03-12' }, { call: { op: 'todo.plan', args: { id: 'todo:t', day: '2026-03-12' } } }],
    ['a todo to the list loses its date', td(), { id: 'calendar.list' }, { call: { op: 'todo.unplan', args: { id: 'todo:t' } }, label: 'No date' }],
    ['an event to the list is refused', ev(), { id: 'calendar.list' }, { refuse: 'Only todos can lose their date' }],
    ['a foreign event is refused everywhere', ev({ readOnly: true }), { id: 'calendar.slot', day: '2026-03-12', pointer: 600, grab: 0 }, { refuse: 'Google events move in Google' }],
  ] as const)('%s', (_name, dragged, target, expected) => {
    expect(dropOn(dragged, target)).toMatchObject(expected);
  });

  it.each([
    ['a todo to 1 h 15 min', td(), 9 * 60 + 75, { call: { op: 'todo.plan', args: { id: 'todo:t', day: '2026-03-10', time: '09:00', duration: 75 } } }],
    ['below 15 minutes holds at 15', td(), 9 * 60 + 2, { call: { op: 'todo.plan', args: { duration: 15 } } }],
    ['an event to the bottom ends at 00:00 next day', ev(), 1500, { call: { op: 'event.edit', args: { id: 'event:e', fields: { end: '2026-03-11T00:00:00' } } }, label: '12:00–24:00' }],
    ['unchanged does nothing', ev(), 13 * 60 + 30, { nothing: true }],
    ['a foreign event never resizes', ev({ readOnly: true }), 900, { refuse: 'Google events move in Google' }],
  ] as const)('resize: %s', (_name, dragged, pointer, expected) => {
    expect(resizeTo(dragged, '2026-03-10', pointer)).toMatchObject(expected);
  });
});
