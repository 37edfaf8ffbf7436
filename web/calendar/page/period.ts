// The period a calendar view shows, its title and its neighbours.

import { addDays, addMonths, dateRange, dayTitle, monthLabel, monthStart, weekStart } from '../../data/clock';
import type { CalendarView } from '../../core/router/route';
import { monthCells } from '../grid/monthGrid';

export interface Period {
  view: CalendarView;
  /** The day the address names: the day, the week's Monday, or the month's 1st. */
  anchor: string;
  days: string[];
  from: string;
  to: string;
}

export function periodOf(view: CalendarView, date: string): Period {
  if (view === 'month') {
    const cells = monthCells(date.length === 7 ? `${date}-01` : date);
    const days = cells.map((c) => c.day);
    return { view, anchor: monthStart(date.length === 7 ? `${date}-01` : date), days, from: days[0]!, to: days[41]! };
  }
  const first = view === 'week' ? weekStart(date) : date;
  const days = view === 'week' ? Array.from({ length: 7 }, (_, i) => addDays(first, i)) : [first];
  return { view, anchor: first, days, from: first, to: days[days.length - 1]! };
}

/** The anchor one period earlier (-1) or later (+1). */
export function stepPeriod(period: Period, direction: -1 | 1): string {
  if (period.view === 'month') return addMonths(period.anchor, direction);
  return addDays(period.anchor, period.view === 'week' ? 7 * direction : direction);
}

/** "Tue 10 Mar", "9.–15. 3.", "Mar 2026". */
export function periodTitle(period: Period, today: string): string {
  if (period.view === 'day') return dayTitle(period.anchor);
  if (period.view === 'week') return dateRange(period.from, period.to, today);
  return monthLabel(period.anchor);
}
