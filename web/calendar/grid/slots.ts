// Grid arithmetic in minutes from midnight: snapping, drawn ranges, moves and
// resizes. Kept pure so the pointer code only converts pixels.

import { addDays, clockTime } from '../../data/clock';

export const SLOT = 15;
export const DAY_MINUTES = 24 * 60;

export const snapDown = (m: number) => Math.floor(m / SLOT) * SLOT;
const clamp = (m: number, lo: number, hi: number) => Math.min(Math.max(m, lo), hi);

export interface MinuteRange {
  start: number;
  end: number;
}

/** The ghost of a drag from `a` to `b`: both snapped down, plus one slot, inside the day. */
export function drawnRange(a: number, b: number): MinuteRange {
  const lo = clamp(snapDown(Math.min(a, b)), 0, DAY_MINUTES - SLOT);
  const hi = clamp(snapDown(Math.max(a, b)) + SLOT, SLOT, DAY_MINUTES);
  return { start: lo, end: hi };
}

/** A plain click: 30 minutes from the slot clicked, starting no later than 23:30. */
export function clickRange(m: number): MinuteRange {
  const start = clamp(snapDown(m), 0, DAY_MINUTES - 30);
  return { start, end: start + 30 };
}

/** A second click close by: one hour from the half hour below, starting no later than 23:00. */
export function doubleClickRange(m: number): MinuteRange {
  const start = clamp(Math.floor(m / 30) * 30, 0, DAY_MINUTES - 60);
  return { start, end: start + 60 };
}

/** A block grabbed `grab` minutes below its top, dropped with the pointer at `pointer`: its new start, inside the day. */
export function movedStart(pointer: number, grab: number, length: number): number {
  return clamp(snapDown(pointer - grab + SLOT / 2), 0, Math.max(0, DAY_MINUTES - length));
}

/** The end while resizing: follows the pointer in slots, at least one slot after the start, at most 24:00. */
export function resizedEnd(start: number, pointer: number): number {
  return clamp(Math.round(pointer / SLOT) * SLOT, start + SLOT, DAY_MINUTES);
}

/** "HH:MM", with 24:00 for the end of the day. */
export const clockLabel = (m: number) => (m >= DAY_MINUTES ? '24:00' : clockTime(m));

/** A stored date-time for a minute of `day`; 24:00 is 00:00 of the next day, never an invalid 24:00. */
export function dateTimeAt(day: string, m: number): string {
  if (m >= DAY_MINUTES) return `${addDays(day, 1)}T00:00:00`;
  return `${day}T${clockTime(m)}:00`;
}

/** Minutes from midnight of "HH:MM" ("24:00" included); NaN when unreadable. */
export function minuteOf(clock: string | undefined): number {
  const match = /^(\d{2}):(\d{2})$/.exec(clock ?? '');
  return match ? Number(match[1]) * 60 + Number(match[2]) : NaN;
}
