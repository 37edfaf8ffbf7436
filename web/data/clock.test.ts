import { afterEach, describe, expect, it } from 'vitest';
import {
  addDays, addMinutes, addMonths, clock, clockTime, dateRange, dayAndTime, daysBetween, dayTitle, isDay,
  longDay, minutes, monthLabel, monthStart, parse, relativeDay, shortDate, toDateTime, wallAt, weekday,
  weekdayDate, weekStart,
} from './clock';

const at = (utc: string) => Date.parse(`${utc}Z`);

describe('wall clock', () => {
  it.each([
    // spring forward: the gap hour 02:00–03:00 does not exist
    ['2026-03-29T00:59:59', '2026-03-29T01:59:59'],
    ['2026-03-29T01:00:00', '2026-03-29T03:00:00'],
    ['2026-03-29T01:59:59', '2026-03-29T03:59:59'],
    ['2026-03-29T02:00:00', '2026-03-29T04:00:00'],
    // fall back: 02:00–03:00 occurs twice
    ['2026-10-25T00:30:00', '2026-10-25T02:30:00'],
    ['2026-10-25T01:30:00', '2026-10-25T02:30:00'],
    ['2026-10-25T02:00:00', '2026-10-25T03:00:00'],
    // New Year in the zone while it is still the old year in UTC
    ['2025-12-31T23:30:00', '2026-01-01T00:30:00'],
  ])('the instant %s UTC reads %s', (utc, wall) => {
    expect(toDateTime(wallAt(at(utc)))).toBe(wall);
  });

  it('keeps the millisecond remainder of the instant', () => {
    expect(wallAt(at('2026-07-01T10:00:00.250')) - parse('2026-07-01T12:00:00')).toBe(250);
  });
});

describe('clock', () => {
  afterEach(() => clock.live());

  it('reads the zone, not the process zone, when fixed at an instant', () => {
    clock.fix(at('2026-03-29T01:59:59'));
    expect([clock.mode, clock.iso(), clock.today()]).toEqual(['fixed', '2026-03-29T03:59:59', '2026-03-29']);
    clock.fix(at('2026-03-29T22:30:00'));
    expect(clock.today()).toBe('2026-03-30');
  });

  it('fixes at a wall date-time and returns to the live time', () => {
    clock.fix('2026-02-03 09:15');
    expect(clock.iso()).toBe('2026-02-03T09:15:00');
    clock.live();
    expect(clock.mode).toBe('live');
    expect(Math.abs(clock.now() - wallAt(Date.now()))).toBeLessThan(5_000);
  });

  it('refuses a fixed time it cannot read', () => {
    expect(() => clock.fix('3 Feb')).toThrow('clock: not a date-time: 3 Feb');
  });
});

describe('parse and toDateTime', () => {
  it.each([
    ['2026-02-03', '2026-02-03T00:00:00'],
    ['2026-02-03T09:05', '2026-02-03T09:05:00'],
    ['2026-02-03 09:05:07', '2026-02-03T09:05:07'],
    ['0042-01-01', '0042-01-01T00:00:00'],
    // no range check: fields overflow
    ['2026-01-32', '2026-02-01T00:00:00'],
  ])('%s reads as %s', (text, dateTime) => {
    expect(toDateTime(parse(text))).toBe(dateTime);
  });

  it.each(['', '2026-2-3', '2026-02-03T9:05', '2026-02-03T09', '2026-02-03Z', ' 2026-02-03', '2026-02-03T09:05:07.5'])(
    '%j is not a date',
    (text) => {
      expect(parse(text)).toBeNaN();
    },
  );

  it('writes nothing for a value it cannot place', () => {
    expect(toDateTime(Number.NaN)).toBe('');
    expect(addDays('soon', 1)).toBe('');
  });
});

describe('isDay', () => {
  it.each([
    ['2024-02-29', true],
    ['2023-02-29', false],
    ['2025-13-01', false],
    ['2025-00-10', false],
    ['2025-04-31', false],
    ['2025-12-31', true],
    ['1900-02-29', false],
    ['2000-02-29', true],
    ['0000-02-29', true],
    ['2025-06-00', false],
    ['2025-12-31T00:00:00', false],
    ['2025-1-01', false],
    [20250101, false],
    [undefined, false],
  ])('%j → %s', (text, expected) => {
    expect(isDay(text)).toBe(expected);
  });
});

describe('isDay against the round trip through the clock', () => {
  it('agrees for every month and day field of leap and common years', () => {
    const disagreements: string[] = [];
    for (const year of ['0000', '1900', '2000', '2023', '2024', '2100', '9999']) {
      for (let month = 0; month <= 13; month++) {
        for (let day = 0; day <= 32; day++) {
          const text = `${year}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
          if (isDay(text) !== (toDateTime(parse(text)).slice(0, 10) === text)) disagreements.push(text);
        }
      }
    }
    expect(disagreements).toEqual([]);
  });
});

describe('day arithmetic', () => {
  it.each([
    // across both daylight-saving changes, a day stays 24 wall hours
    ['2026-03-28', 1, '2026-03-29'],
    ['2026-03-29T23:30:00', 1, '2026-03-30'],
    ['2026-10-25', 1, '2026-10-26'],
    ['2026-03-01', -1, '2026-02-28'],
    ['2024-12-31', 366, '2026-01-01'],
  ])('addDays(%s, %i) = %s', (from, n, expected) => {
    expect(addDays(from, n)).toBe(expected);
  });

  it.each([
    ['2026-03-29', 150, '2026-03-29T02:30:00'],
    ['2026-12-31T23:50:00', 15, '2027-01-01T00:05:00'],
    ['2026-01-01T00:05', -10, '2025-12-31T23:55:00'],
  ])('addMinutes(%s, %i) = %s', (from, n, expected) => {
    expect(addMinutes(from, n)).toBe(expected);
  });

  it.each([
    ['2026-03-28', '2026-03-30', 2],
    ['2026-03-30T00:10:00', '2026-03-28T23:59:00', -2],
    ['2026-10-24', '2026-10-26', 2],
    ['2026-01-01', '2026-01-01T23:59:59', 0],
  ])('daysBetween(%s, %s) = %i', (a, b, expected) => {
    expect(daysBetween(a, b)).toBe(expected);
  });

  it.each([
    ['2026-02-01', 0, '2026-01-26'],
    ['2026-02-02', 1, '2026-02-02'],
    ['2026-02-07', 6, '2026-02-02'],
    ['2026-03-01', 0, '2026-02-23'],
  ])('%s is weekday %i of the week starting %s', (day, wd, start) => {
    expect(weekday(day)).toBe(wd);
    expect(weekStart(day)).toBe(start);
  });

  it.each([
    ['2026-01-31', 1, '2026-02-28'],
    ['2028-01-31', 1, '2028-02-29'],
    ['2026-03-31', -1, '2026-02-28'],
    ['2026-05-31', 1, '2026-06-30'],
    ['2026-11-15', 2, '2027-01-15'],
    ['2026-01-15', -13, '2024-12-15'],
    ['2024-02-29', 12, '2025-02-28'],
  ])('addMonths(%s, %i) = %s', (day, n, expected) => {
    expect(addMonths(day, n)).toBe(expected);
  });

  it('monthStart', () => {
    expect(monthStart('2026-02-17')).toBe('2026-02-01');
  });

  it.each([
    ['09:30', 570],
    ['9', 540],
    ['', 0],
    ['23:59', 1439],
  ])('minutes(%j) = %i', (time, expected) => {
    expect(minutes(time)).toBe(expected);
  });

  it.each([
    [570, '09:30'],
    [1500, '23:59'],
    [-5, '00:00'],
    [59.6, '01:00'],
    [Number.NaN, '00:00'],
  ])('clockTime(%d) = %s', (mins, expected) => {
    expect(clockTime(mins)).toBe(expected);
  });
});

describe('labels', () => {
  const today = '2026-02-03'; // a Tuesday

  it.each([
    [shortDate('2026-02-03', today), '3. 2.'],
    [shortDate('2027-02-03', today), '3. 2. 2027'],
    [shortDate('2026-02-03'), '3. 2. 2026'],
    [weekdayDate('2026-02-03', today), 'Tue 3. 2.'],
    [weekdayDate('2025-12-29', today), 'Mon 29. 12. 2025'],
    [relativeDay('2026-02-03T18:00:00', today), 'today'],
    [relativeDay('2026-02-04', today), 'Wed'],
    [relativeDay('2026-02-09T08:00:00', today), 'Mon'],
    [relativeDay('2026-02-10', today), '10. 2.'],
    [relativeDay('2026-02-02', today), '2. 2.'],
    [dayAndTime(undefined, '09:30', today), '09:30'],
    [dayAndTime(undefined, undefined, today), ''],
    [dayAndTime('2026-02-03', '09:30', today), 'Today 09:30'],
    [dayAndTime('2026-02-04', undefined, today), 'Tomorrow'],
    [dayAndTime('2026-02-05', '14:00', today), 'Thu 14:00'],
    [dayAndTime('2026-02-09', undefined, today), 'Mon'],
    [dayAndTime('2026-02-10', '09:00', today), 'Tue 10. 2. 09:00'],
    [dayAndTime('2026-02-01', undefined, today), 'Sun 1. 2.'],
    [monthLabel('2026-02-17', today), 'Feb'],
    [monthLabel('2027-02-17', today), 'Feb 2027'],
    [monthLabel('2026-12-01'), 'Dec 2026'],
    [dateRange('2026-02-03', '2026-02-05', today), '3.–5. 2.'],
    [dateRange('2026-03-30', '2026-04-02', '2026-06-01'), '30. 3.–2. 4.'],
    [dateRange('2026-03-30', '2026-04-02', '2025-06-01'), '30. 3.–2. 4. 2026'],
    [dateRange('2026-02-03', '2026-02-05'), '3.–5. 2. 2026'],
    [dateRange('2025-12-30', '2026-01-02', today), '30. 12. 2025–2. 1. 2026'],
    [dayTitle('2026-02-03'), 'Tue 3 Feb'],
    [longDay('2026-02-03'), 'Tuesday, 3 February 2026'],
    [longDay('2026-03-29'), 'Sunday, 29 March 2026'],
  ])('%j', (label, expected) => {
    expect(label).toBe(expected);
  });
});
