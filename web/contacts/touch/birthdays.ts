// Birthdays with or without a year, and where 29 February falls in other years.

import { isDay } from '../../data/clock';

/** Splits "YYYY-MM-DD" or "--MM-DD" into its year (or null) and month-day; null for anything else. */
export function birthdayParts(value: string): { year: number | null; monthDay: string } | null {
  // 2000 is a leap year, so a year-less 29 February passes.
  if (/^--\d{2}-\d{2}$/.test(value)) return isDay(`2000${value.slice(1)}`) ? { year: null, monthDay: value.slice(2) } : null;
  return isDay(value) ? { year: Number(value.slice(0, 4)), monthDay: value.slice(5) } : null;
}

export function isLeapYear(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

/** The day a month-day is celebrated in a year: 29 February on 28 February outside leap years. */
export function celebratedOn(monthDay: string, year: number): string {
  const day = monthDay === '02-29' && !isLeapYear(year) ? '02-28' : monthDay;
  return `${String(year).padStart(4, '0')}-${day}`;
}
