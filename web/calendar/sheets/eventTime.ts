// How the event section's fields turn into `event.edit` fields.

import { addDays, addMinutes, daysBetween, parse } from '../../data/clock';

const lengthMinutes = (start: string, end: string) => Math.round((parse(end) - parse(start)) / 60_000);

/** Another day keeps the length: in days for an all-day event, in clock time otherwise. */
export function movedToDay(time: { start: string; end: string; allDay: boolean }, day: string): { start: string; end: string } {
  if (time.allDay) return { start: day, end: addDays(day, Math.max(1, daysBetween(time.start, time.end))) };
  const start = `${day}T${time.start.slice(11, 16)}:00`;
  return { start, end: addMinutes(start, lengthMinutes(time.start, time.end)) };
}

/** A new start keeps the end while it is still after the start, else ends an hour later. */
export function withStart(time: { start: string; end: string }, clock: string): { start: string; end: string } {
  const start = `${time.start.slice(0, 10)}T${clock}:00`;
  return { start, end: time.end > start ? time.end : addMinutes(start, 60) };
}

/** A new end not after the start means the next day. */
export function withEnd(time: { start: string }, clock: string): { end: string } {
  const day = time.start.slice(0, 10);
  const end = `${day}T${clock}:00`;
  return { end: end > time.start ? end : `${addDays(day, 1)}T${clock}:00` };
}

/** "Tue 10. 3. · 09:00–10:00", or "{range} · all day". */
export function whenText(time: { start: string; end: string; allDay: boolean }, label: (day: string) => string): string {
  if (time.allDay) {
    const last = addDays(time.end, -1);
    const range = last > time.start ? `${label(time.start)}–${label(last)}` : label(time.start);
    return `${range} · all day`;
  }
  return `${label(time.start.slice(0, 10))} · ${time.start.slice(11, 16)}–${time.end.slice(11, 16)}`;
}
