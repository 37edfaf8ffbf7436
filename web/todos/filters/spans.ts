// Date spans of filter values: named spans relative to today and ISO ranges.

import { addDays, addMonths, isDay, monthStart, weekStart } from '../../data/clock';
import type { Day } from '../../data/types';

// A plain test: the type guard would narrow a failed string to never.
const isIsoDay = (text: string): boolean => isDay(text);

export interface DaySpan {
  from?: Day;
  to?: Day;
}

export const NAMED_SPANS = ['today', 'tomorrow', 'this-week', 'next-week', 'last-week', 'this-month', 'last-30-days', 'this-year', 'overdue'] as const;
export type NamedSpan = (typeof NAMED_SPANS)[number];

export function namedSpan(name: string, today: Day): DaySpan | undefined {
  const monday = weekStart(today);
  switch (name) {
    case 'today':
      return { from: today, to: today };
    case 'tomorrow':
      return { from: addDays(today, 1), to: addDays(today, 1) };
    case 'this-week':
      return { from: monday, to: addDays(monday, 6) };
    case 'next-week':
      return { from: addDays(monday, 7), to: addDays(monday, 13) };
    case 'last-week':
      return { from: addDays(monday, -7), to: addDays(monday, -1) };
    case 'this-month':
      return { from: monthStart(today), to: addDays(addMonths(monthStart(today), 1), -1) };
    case 'last-30-days':
      return { from: addDays(today, -29), to: today };
    case 'this-year':
      return { from: `${today.slice(0, 4)}-01-01`, to: `${today.slice(0, 4)}-12-31` };
    case 'overdue':
      return { to: addDays(today, -1) };
    default:
      return undefined;
  }
}

function side(text: string, today: Day, end: 'from' | 'to'): Day | undefined | null {
  if (text === '') return undefined;
  if (isIsoDay(text)) return text;
  const named = namedSpan(text, today);
  return named ? named[end] : null;
}

/** The span a date value names, or null when the value is not one. */
export function parseSpan(value: string, today: Day): DaySpan | null {
  const named = namedSpan(value, today);
  if (named) return named;
  if (isIsoDay(value)) return { from: value, to: value };
  const cut = value.indexOf('..');
  if (cut < 0) return null;
  const from = side(value.slice(0, cut), today, 'from');
  const to = side(value.slice(cut + 2), today, 'to');
  if (from === null || to === null || (from === undefined && to === undefined)) return null;
  if (from !== undefined && to !== undefined && from > to) return null;
  return { ...(from ? { from } : {}), ...(to ? { to } : {}) };
}

export function inSpan(day: Day, span: DaySpan): boolean {
  return (span.from === undefined || day >= span.from) && (span.to === undefined || day <= span.to);
}
