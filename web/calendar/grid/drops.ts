// What a drop on the calendar does: the operation call, a refusal shown as the
// drag label, or nothing when the place is the same.

import { addDays, addMinutes, clockTime, dayTitle, daysBetween, parse } from '../../data/clock';
import { dateTimeAt, DAY_MINUTES, minuteOf, movedStart, resizedEnd } from './slots';

/** The thing being dragged, as the grid knows it. */
export interface Dragged {
  kind: 'event' | 'todo';
  id: string;
  title: string;
  readOnly: boolean;
  allDay: boolean;
  /** The stored start and end (events) or the planned day and time (todos). */
  start: string;
  end: string;
}

export type CalendarTarget =
  | { id: 'calendar.slot'; day: string; pointer: number; grab: number }
  | { id: 'calendar.allday'; day: string }
  | { id: 'calendar.month'; day: string }
  | { id: 'calendar.list' };

/** Where a timed drop lands in its day column, for the live preview. */
export interface Landing {
  day: string;
  start: number;
  end: number;
}

export type DropResult =
  | { call: { op: string; args: Record<string, unknown> }; label: string; at?: Landing }
  | { refuse: string }
  | { nothing: true; label: string; at?: Landing };

export const REFUSE_OUTSIDE = 'Google events move in Google';

const lengthInMinutes = (d: Dragged) => Math.max(15, Math.round((parse(d.end) - parse(d.start)) / 60_000));
const clockOf = (dateTime: string) => dateTime.slice(11, 16);

function timedLabel(day: string, start: number, length: number): string {
  const end = start + length;
  return `${dayTitle(day)} · ${clockTime(start)}–${end >= DAY_MINUTES ? '24:00' : clockTime(end)}`;
}

export function dropOn(dragged: Dragged, target: CalendarTarget): DropResult {
  if (dragged.readOnly) return { refuse: REFUSE_OUTSIDE };
  const { id } = dragged;
  switch (target.id) {
    case 'calendar.slot': {
      const length = dragged.allDay ? 60 : lengthInMinutes(dragged);
      const start = movedStart(target.pointer, target.grab, Math.min(length, DAY_MINUTES));
      const label = timedLabel(target.day, start, length);
      const at = { day: target.day, start, end: Math.min(start + length, DAY_MINUTES) };
      if (dragged.kind === 'todo') {
        const time = clockTime(start);
        if (!dragged.allDay && dragged.start === `${target.day}T${time}:00`) return { nothing: true, label, at };
        return { call: { op: 'todo.plan', args: { id, day: target.day, time } }, label, at };
      }
      const next = dateTimeAt(target.day, start);
      const end = addMinutes(next, length);
      if (!dragged.allDay && next === dragged.start && end === dragged.end) return { nothing: true, label, at };
      return { call: { op: 'event.edit', args: { id, fields: { start: next, end, allDay: false } } }, label, at };
    }
    case 'calendar.allday': {
      const label = dayTitle(target.day);
      if (dragged.kind === 'todo') {
        if (dragged.allDay && dragged.start.slice(0, 10) === target.day) return { nothing: true, label };
        return { call: { op: 'todo.plan', args: { id, day: target.day, time: null } }, label };
      }
      const days = dragged.allDay ? Math.max(1, daysBetween(dragged.start, dragged.end)) : 1;
      const end = addDays(target.day, days);
      if (dragged.allDay && dragged.start === target.day && dragged.end === end) return { nothing: true, label };
      return { call: { op: 'event.edit', args: { id, fields: { start: target.day, end, allDay: true } } }, label };
    }
    case 'calendar.month': {
      if (dragged.kind === 'event') return { refuse: 'Move events in Week or Day' };
      const label = dayTitle(target.day);
      if (dragged.start.slice(0, 10) === target.day) return { nothing: true, label };
      return { call: { op: 'todo.plan', args: { id, day: target.day } }, label };
    }
    case 'calendar.list':
      if (dragged.kind === 'event') return { refuse: 'Only todos can lose their date' };
      return { call: { op: 'todo.unplan', args: { id } }, label: 'No date' };
  }
}

/** What releasing a resize does: a todo's duration, or an event's end; nothing when unchanged. */
export function resizeTo(dragged: Dragged, day: string, pointer: number): DropResult {
  if (dragged.readOnly) return { refuse: REFUSE_OUTSIDE };
  const startMinute = dragged.start.slice(0, 10) === day ? minuteOf(clockOf(dragged.start)) : 0;
  const end = resizedEnd(startMinute, pointer);
  const label = `${clockTime(startMinute)}–${end >= DAY_MINUTES ? '24:00' : clockTime(end)}`;
  const at = { day, start: startMinute, end };
  if (dragged.kind === 'todo') {
    const duration = end - startMinute;
    if (duration === lengthInMinutes(dragged)) return { nothing: true, label, at };
    return { call: { op: 'todo.plan', args: { id: dragged.id, day, time: clockTime(startMinute), duration } }, label, at };
  }
  const next = dateTimeAt(day, end);
  if (next === dragged.end) return { nothing: true, label, at };
  return { call: { op: 'event.edit', args: { id: dragged.id, fields: { end: next } } }, label, at };
}
