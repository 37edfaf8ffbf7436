import { describe, expect, it } from 'vitest';
import { parseDay, parseMonth, parseTime } from './day';
import { parseDuration } from './duration';

// A Friday.
const FRI = '2026-10-23';

describe('parseDay', () => {
  it.each([
    ['today', FRI, '2026-10-23'],
    ['  Danes ', FRI, '2026-10-23'],
    ['tod', FRI, '2026-10-23'],
    ['tomorrow', FRI, '2026-10-24'],
    ['jutri', FRI, '2026-10-24'],
    ['tmr', FRI, '2026-10-24'],
    ['tom', FRI, '2026-10-24'],
    ['yesterday', FRI, '2026-10-22'],
    ['včeraj', FRI, '2026-10-22'],
    ['next week', FRI, '2026-10-26'],
    ['next week', '2026-10-25', '2026-10-26'], // Sunday still belongs to the week that began on the 19th
    ['weekend', FRI, '2026-10-24'],
    ['this weekend', '2026-10-25', '2026-10-25'],
    ['weekend', '2026-10-24', '2026-10-24'],
    ['fri', FRI, '2026-10-30'], // today's own weekday is a week ahead
    ['petek', FRI, '2026-10-30'],
    ['Mon', FRI, '2026-10-26'],
    ['ponedeljek', FRI, '2026-10-26'],
    ['čet', FRI, '2026-10-29'],
    ['cetrtek', FRI, '2026-10-29'],
    ['sob', FRI, '2026-10-24'],
    ['tues', FRI, '2026-10-27'],
    ['nedelja', FRI, '2026-10-25'],
    ['+3d', FRI, '2026-10-26'],
    ['+2w', FRI, '2026-11-06'],
    ['+1 d', FRI, '2026-10-24'],
    ['+10 d', FRI, '2026-11-02'],
    ['2028-02-29', FRI, '2028-02-29'],
    ['1. 11. 2026', FRI, '2026-11-01'],
    ['1.11.2026', FRI, '2026-11-01'],
    ['1.11 2026', FRI, '2026-11-01'],
    ['23.10', FRI, '2026-10-23'],
    ['23. 10.', '2026-10-24', '2027-10-23'], // already past this year
    ['1. 1.', FRI, '2027-01-01'],
    ['29. 2.', '2027-03-01', '2028-02-29'],
  ])('%j on %s is %s', (text, today, day) => {
    expect(parseDay(text, today)).toBe(day);
  });

  it.each([
    ['23. 10.', '2026-10-24', '2026-10-23'], // near wins over "not before today"
    ['2. 1.', '2026-12-30', '2027-01-02'], // the next year's day is nearer
    ['30. 12.', '2027-01-02', '2026-12-30'], // the previous year's day is nearer
    ['29. 2.', '2027-03-10', '2028-02-29'], // only leap years have it
  ])('%j near %s is %s', (text, near, day) => {
    expect(parseDay(text, FRI, near)).toBe(day);
  });

  it.each([
    '', '   ', 'soon', '31. 2.', '31. 2. 2026', '29. 2. 2027', '2026-02-29', '2026-13-01', '32. 1.',
    '1. 13.', '+1000d', '+3x', '23.102026', 'next', 'fri 9:00', '1/11',
  ])('%j is not a day', (text) => {
    expect(parseDay(text, FRI)).toBeUndefined();
  });
});

describe('parseMonth', () => {
  const MAY = '2026-05-15';
  it.each([
    ['jun', MAY, '2026-06'], // up to next month: this year
    ['aug', MAY, '2025-08'], // later: last year
    ['maj', MAY, '2026-05'],
    ['Marec 2024', MAY, '2024-03'],
    ['mar. 2024', MAY, '2024-03'],
    ['september.', MAY, '2025-09'],
    ['2026-3', MAY, '2026-03'],
    ['2026-11', MAY, '2026-11'],
    ['3/2027', MAY, '2027-03'],
    ['3 .  2027', MAY, '2027-03'],
    ['12.', MAY, '2025-12'],
    ['6', MAY, '2026-06'],
    ['jan', '2026-12-10', '2026-01'],
    ['dec', '2026-12-10', '2026-12'],
    ['jan', '2026-11-30', '2026-01'],
    ['dec', '2026-11-30', '2026-12'], // December is the month after November
  ])('%j in the month of %s is %s', (text, today, month) => {
    expect(parseMonth(text, today)).toBe(month);
  });

  it.each(['', '0', '13', '2026-13', '13/2026', 'foo', 'jun 26', '2026-003'])('%j is not a month', (text) => {
    expect(parseMonth(text, MAY)).toBeUndefined();
  });
});

describe('parseTime', () => {
  it.each([
    ['9:30', '09:30'],
    ['09.30', '09:30'],
    [' 23:59 ', '23:59'],
    ['9h', '09:00'],
    ['0:00', '00:00'],
  ])('%j is %s', (text, time) => {
    expect(parseTime(text)).toBe(time);
  });

  it.each(['24:00', '9:60', '9:5', '930', '9', 'h', '123:00', '9:30pm'])('%j is not a time', (text) => {
    expect(parseTime(text)).toBeUndefined();
  });
});

describe('parseDuration', () => {
  it.each([
    ['1h', 60],
    ['1,5h', 90],
    ['1.5 hours', 90],
    ['2 ur', 120],
    ['2D', 2880],
    ['30 min', 30],
    ['45m', 45],
  ])('%j is %i minutes', (text, minutes) => {
    expect(parseDuration(text)).toBe(minutes);
  });

  it.each(['0m', '0.001h', '0,4 min', '0.5m', '0,99 min', '1 parsec', '10', 'h', '1h 30m'])('%j is not a duration', (text) => {
    expect(parseDuration(text)).toBeUndefined();
  });
});

describe('typed values on random input', () => {
  it('answer a value or none, and never throw', () => {
    const alphabet = ['1', '2', '9', '0', '.', ',', ' ', '-', '/', '+', ':', 'h', 'd', 'w', 'jan', 'fri', '€', '\u2212', 'x', '2026'];
    let seed = 11;
    const random = (): number => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648;
    };
    for (let n = 0; n < 3000; n++) {
      let text = '';
      const length = Math.floor(random() * 10);
      for (let k = 0; k < length; k++) text += alphabet[Math.floor(random() * alphabet.length)];
      const day = parseDay(text, FRI, random() < 0.5 ? FRI : undefined);
      if (day !== undefined) expect(day).toMatch(/^\d{4}-\d{2}-\d{2}$/);
      const month = parseMonth(text, FRI);
      if (month !== undefined) expect(month).toMatch(/^\d{4}-(0[1-9]|1[0-2])$/);
      const time = parseTime(text);
      if (time !== undefined) expect(time).toMatch(/^([01]\d|2[0-3]):[0-5]\d$/);
      const minutes = parseDuration(text);
      if (minutes !== undefined) expect(Number.isInteger(minutes) && minutes >= 1).toBe(true);
    }
  });

  it.each([null, undefined, 5, {}])('treat %j as nothing typed', (value) => {
    expect(parseDay(value as unknown as string, FRI)).toBeUndefined();
    expect(parseMonth(value as unknown as string, FRI)).toBeUndefined();
    expect(parseTime(value as unknown as string)).toBeUndefined();
    expect(parseDuration(value as unknown as string)).toBeUndefined();
  });
});
