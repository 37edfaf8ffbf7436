import { addDays, monthStart, weekday, weekStart } from '../../data/clock';

export interface MonthCell {
  day: string;
  inMonth: boolean;
  weekend: boolean;
}

/** The 42 days shown for the month of `anchor`, from the Monday of the week holding the 1st. */
export function monthCells(anchor: string): MonthCell[] {
  const first = monthStart(anchor);
  const month = first.slice(0, 7);
  const cells: MonthCell[] = [];
  for (let i = 0, day = weekStart(first); i < 42; i++, day = addDays(day, 1)) {
    const wd = weekday(day);
    cells.push({ day, inMonth: day.slice(0, 7) === month, weekend: wd === 0 || wd === 6 });
  }
  return cells;
}
