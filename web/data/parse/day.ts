// Typed days, months and clock times: "fri", "jutri", "+7d", "23. 10.", "9:30".

import { addDays, daysBetween, isDay, weekday, weekStart } from '../clock';
import type { Day } from '../types';
import { MONTHS, WEEKDAYS } from './words';

const PLUS = /^\+(\d{1,3})\s*([dw])$/;
const ISO_DAY = /^\d{4}-\d{2}-\d{2}$/;
// 23. 10. · 23.10 · 1. 11. 2026 · 1.11.2026 — a year needs a dot or a blank before it.
const DOTTED = /^(\d{1,2})\.\s*(\d{1,2})(?:\.?|\.?\s+(\d{4})|\.(\d{4}))$/;

function two(n: number): string {
  return String(n).padStart(2, '0');
}

function dayOf(year: number, month: number, day: number): string {
  return `${String(year).padStart(4, '0')}-${two(month)}-${two(day)}`;
}

/** The next day strictly after `today` that falls on `target` (0 = Sunday). */
function nextWeekday(today: Day, target: number): Day {
  const ahead = (target - weekday(today) + 7) % 7 || 7;
  return addDays(today, ahead);
}

/** "weekend": today on a Saturday or Sunday, else the coming Saturday. */
export function weekendDay(today: Day): Day {
  const wd = weekday(today);
  return wd === 0 || wd === 6 ? today : nextWeekday(today, 6);
}

/** "next week": the Monday after this week's Monday. */
export function nextWeekDay(today: Day): Day {
  return addDays(weekStart(today), 7);
}

function dottedDay(day: number, month: number, year: number | undefined, today: Day, near?: Day): Day | undefined {
  if (year !== undefined) {
    const candidate = dayOf(year, month, day);
    return isDay(candidate) ? candidate : undefined;
  }
  if (near !== undefined && isDay(near)) {
    const nearYear = Number(near.slice(0, 4));
    let best: Day | undefined;
    let bestDistance = Infinity;
    // Ties go to the first candidate: near's own year, then the year before, then after.
    for (const y of [nearYear, nearYear - 1, nearYear + 1]) {
      const candidate = dayOf(y, month, day);
      if (!isDay(candidate)) continue;
      const distance = Math.abs(daysBetween(near, candidate));
      if (distance < bestDistance) {
        best = candidate;
        bestDistance = distance;
      }
    }
    return best;
  }
  // Compared by month and day, so that 29. 2. typed after February finds next leap year's day.
  const thisYear = Number(today.slice(0, 4));
  const monthDay = `${two(month)}-${two(day)}`;
  const candidate = dayOf(monthDay < today.slice(5) ? thisYear + 1 : thisYear, month, day);
  return isDay(candidate) ? candidate : undefined;
}

/**
 * A typed day relative to `today`: "today", "jutri", "fri", "next week", "weekend",
 * "+3d", "2026-10-23", "23. 10." (the nearest such day to `near` when given). None
 * for anything else.
 */
export function parseDay(text: string, today: Day, near?: Day): Day | undefined {
  if (typeof text !== 'string') return undefined;
  const t = text.trim().toLowerCase();
  if (t === '') return undefined;
  if (t === 'today' || t === 'danes' || t === 'tod') return today;
  if (t === 'tomorrow' || t === 'jutri' || t === 'tmr' || t === 'tom') return addDays(today, 1);
  if (t === 'yesterday' || t === 'včeraj') return addDays(today, -1);
  if (/^next\s+week$/.test(t)) return nextWeekDay(today);
  if (/^(?:this\s+)?weekend$/.test(t)) return weekendDay(today);
  const wd = WEEKDAYS.get(t);
  if (wd !== undefined) return nextWeekday(today, wd);
  const plus = PLUS.exec(t);
  if (plus) return addDays(today, Number(plus[1]) * (plus[2] === 'w' ? 7 : 1));
  if (ISO_DAY.test(t)) return isDay(t) ? t : undefined;
  const dotted = DOTTED.exec(t);
  if (dotted) {
    const year = dotted[3] ?? dotted[4];
    return dottedDay(Number(dotted[1]), Number(dotted[2]), year === undefined ? undefined : Number(year), today, near);
  }
  return undefined;
}

const MONTH_OF_YEAR = /^(\d{4})-(\d{1,2})$/;
const MONTH_SLASH_YEAR = /^(\d{1,2}) ?[./] ?(\d{4})$/;
const MONTH_NUMBER = /^(\d{1,2})\.?$/;
const MONTH_WORD = /^(\p{L}+)\.?(?: (\d{4}))?$/u;

/**
 * A typed month as YYYY-MM: "2026-3", "3/2026", "3.", "mar", "marec 2026". Without a
 * year, a month up to next month is this year's, a later one last year's.
 */
export function parseMonth(text: string, today: Day): string | undefined {
  if (typeof text !== 'string') return undefined;
  const t = text.trim().toLowerCase().replace(/\s+/g, ' ');
  let month: number | undefined;
  let year: number | undefined;
  let match: RegExpExecArray | null;
  if ((match = MONTH_OF_YEAR.exec(t))) {
    year = Number(match[1]);
    month = Number(match[2]);
  } else if ((match = MONTH_SLASH_YEAR.exec(t))) {
    month = Number(match[1]);
    year = Number(match[2]);
  } else if ((match = MONTH_NUMBER.exec(t))) {
    month = Number(match[1]);
  } else if ((match = MONTH_WORD.exec(t))) {
    month = MONTHS.get(match[1] ?? '');
    if (match[2] !== undefined) year = Number(match[2]);
  }
  if (month === undefined || month < 1 || month > 12) return undefined;
  if (year === undefined) {
    const thisYear = Number(today.slice(0, 4));
    const thisMonth = Number(today.slice(5, 7));
    year = month <= thisMonth + 1 ? thisYear : thisYear - 1;
  }
  return `${String(year).padStart(4, '0')}-${two(month)}`;
}

const CLOCK = /^(\d{1,2})[:.](\d{2})$/;
const HOUR_H = /^(\d{1,2})h$/;

/** A typed clock time as HH:MM: "9:30", "09.30", "9h". */
export function parseTime(text: string): string | undefined {
  if (typeof text !== 'string') return undefined;
  const t = text.trim().toLowerCase();
  let hour: number;
  let minute = 0;
  const clock = CLOCK.exec(t);
  if (clock) {
    hour = Number(clock[1]);
    minute = Number(clock[2]);
  } else {
    const h = HOUR_H.exec(t);
    if (!h) return undefined;
    hour = Number(h[1]);
  }
  if (hour > 23 || minute > 59) return undefined;
  return `${two(hour)}:${two(minute)}`;
}
