// The new-event sheet's starting values and the time arithmetic of its fields.

import { addDays, clockTime, isDay } from '../../data/clock';
import { minuteOf } from '../grid/slots';

const CLOCK = /^([01]\d|2[0-3]):[0-5]\d$/;
const LAST_START = 22 * 60;
const LAST_END = 23 * 60 + 59;

export interface NewEventValues {
  day: string;
  allDay: boolean;
  start: string;
  end: string;
  title: string;
}

/** From the sheet's arguments: the day, all-day flag and both times, falling back as the sheet describes. */
export function newEventDefaults(args: Readonly<Record<string, string | undefined>>, today: string, nowClock: string): NewEventValues {
  const day = isDay(args.date) ? args.date! : today;
  let start: string;
  if (args.time && CLOCK.test(args.time)) start = args.time;
  else if (day === today) start = clockTime(Math.min((Math.floor(minuteOf(nowClock) / 60) + 1) * 60, LAST_START));
  else start = '09:00';
  const end = args.end && CLOCK.test(args.end) ? args.end : clockTime(Math.min(minuteOf(start) + 60, LAST_END));
  return { day, allDay: args.allDay === '1', start, end, title: args.title ?? '' };
}

/** A new start keeps the length (at least 15 minutes), ending no later than 23:59. */
export function shiftEnd(oldStart: string, oldEnd: string, newStart: string): string {
  const length = Math.max(minuteOf(oldEnd) - minuteOf(oldStart), 15);
  return clockTime(Math.min(minuteOf(newStart) + length, LAST_END));
}

/** The fields `event.create` gets; a timed end not after the start is on the next day. */
export function eventTimes(v: NewEventValues): { start: string; end: string; allDay: boolean } {
  if (v.allDay) return { start: v.day, end: addDays(v.day, 1), allDay: true };
  const endDay = v.end <= v.start ? addDays(v.day, 1) : v.day;
  return { start: `${v.day}T${v.start}:00`, end: `${endDay}T${v.end}:00`, allDay: false };
}
