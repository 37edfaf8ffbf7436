// Short texts of toasts and activity entries.

import { addDays, isDay, weekdayDate } from '../clock';
import type { Day } from '../types';

/** Longer than 48 characters: the first 47 and "…". */
export function cut48(text: string): string {
  return text.length > 48 ? `${text.slice(0, 47)}…` : text;
}

/** A todo's name in toasts: longer than 32 characters, the first 31 without trailing blanks, and "…". */
export function shortTodoName(text: string): string {
  return text.length > 32 ? `${text.slice(0, 31).trimEnd()}…` : text;
}

/** Cut to `max` characters. */
export function cutTo(text: string, max: number): string {
  return text.length > max ? text.slice(0, max) : text;
}

/** The day label of toasts and activity: "Tue 3. 2.", with the year when not this year's. */
export function dayLabel(day: Day, today: Day): string {
  return weekdayDate(day, today);
}

/** "today", "tomorrow", or the day label. */
export function dayWord(day: Day, today: Day): string {
  if (day === today) return 'today';
  if (day === addDays(today, 1)) return 'tomorrow';
  return dayLabel(day, today);
}

/** A day label and, for a date-time with a clock part, " HH:MM". */
export function whenLabel(dayOrDateTime: string, today: Day): string {
  const day = dayOrDateTime.slice(0, 10);
  const time = dayOrDateTime.length > 10 ? ` ${dayOrDateTime.slice(11, 16)}` : '';
  return `${dayLabel(day, today)}${time}`;
}

/** "45 min", "1 h", "1 h 30". */
export function durationText(minutes: number): string {
  if (minutes < 60) return `${minutes} min`;
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m === 0 ? `${h} h` : `${h} h ${String(m).padStart(2, '0')}`;
}

const DATE_TIME = /^(\d{4}-\d{2}-\d{2})T([01]\d|2[0-3]):([0-5]\d)(?::([0-5]\d))?$/;

/** A date-time typed as YYYY-MM-DDTHH:MM[:SS] naming a real moment, with seconds; none otherwise. */
export function fullDateTime(value: unknown): string | undefined {
  if (typeof value !== 'string') return undefined;
  const match = DATE_TIME.exec(value);
  if (!match || !isDay(match[1]!)) return undefined;
  return `${match[1]}T${match[2]}:${match[3]}:${match[4] ?? '00'}`;
}
