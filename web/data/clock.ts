// The workspace's one time zone. Every date and time the program stores or shows
// is a wall-clock value of this zone, whatever zone the device is in; values are
// offset-free strings that compare as strings, or "wall milliseconds": the wall
// fields read as if they were UTC, used only for arithmetic.

const ZONE = 'Europe/Ljubljana';

const MINUTE = 60_000;
const DAY = 86_400_000;

const SHORT_WEEKDAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'] as const;
const LONG_WEEKDAYS = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'] as const;
const SHORT_MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'] as const;
const LONG_MONTHS = [
  'January', 'February', 'March', 'April', 'May', 'June',
  'July', 'August', 'September', 'October', 'November', 'December',
] as const;

const DATE_TIME = /^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}))?)?$/;
const DAY_FORM = /^\d{4}-\d{2}-\d{2}$/;

/** Wall milliseconds from calendar fields; months and days overflow as in Date. */
function wallFromFields(year: number, month: number, day: number, hour = 0, minute = 0, second = 0): number {
  // setUTCFullYear, unlike Date.UTC, keeps years 0–99 as written.
  const date = new Date(0);
  date.setUTCFullYear(year, month - 1, day);
  date.setUTCHours(hour, minute, second, 0);
  return date.getTime();
}

let formatter: Intl.DateTimeFormat | undefined;

function zoneFormatter(): Intl.DateTimeFormat {
  formatter ??= new Intl.DateTimeFormat('en-GB', {
    timeZone: ZONE,
    year: 'numeric',
    month: '2-digit',
    day: '2-digit',
    hour: '2-digit',
    minute: '2-digit',
    second: '2-digit',
    hourCycle: 'h23',
  });
  return formatter;
}

/** The wall milliseconds in the workspace zone at the instant `epochMs`. */
export function wallAt(epochMs: number): number {
  const fields: Record<string, number> = {};
  for (const part of zoneFormatter().formatToParts(epochMs)) {
    if (part.type !== 'literal') fields[part.type] = Number(part.value);
  }
  const wall = wallFromFields(
    fields.year ?? 1970, fields.month ?? 1, fields.day ?? 1,
    fields.hour ?? 0, fields.minute ?? 0, fields.second ?? 0,
  );
  return wall + (((epochMs % 1000) + 1000) % 1000);
}

/** Wall milliseconds of a day or date-time, or NaN when the text has neither form. */
export function parse(text: string): number {
  const match = DATE_TIME.exec(text);
  if (!match) return Number.NaN;
  const [, y, mo, d, h, mi, s] = match;
  return wallFromFields(Number(y), Number(mo), Number(d), Number(h ?? 0), Number(mi ?? 0), Number(s ?? 0));
}

function pad(value: number, width = 2): string {
  return String(value).padStart(width, '0');
}

/** The date-time YYYY-MM-DDTHH:MM:SS of wall milliseconds; the empty text for NaN. */
export function toDateTime(wallMs: number): string {
  if (!Number.isFinite(wallMs)) return '';
  const date = new Date(wallMs);
  if (Number.isNaN(date.getTime())) return '';
  return (
    `${pad(date.getUTCFullYear(), 4)}-${pad(date.getUTCMonth() + 1)}-${pad(date.getUTCDate())}` +
    `T${pad(date.getUTCHours())}:${pad(date.getUTCMinutes())}:${pad(date.getUTCSeconds())}`
  );
}

function daysInMonth(year: number, month: number): number {
  if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
  return month === 4 || month === 6 || month === 9 || month === 11 ? 30 : 31;
}

/** True for a real calendar day in the form YYYY-MM-DD. */
export function isDay(text: unknown): text is string {
  // Field arithmetic rather than a round trip through Date: stored documents
  // hold many days, and every load checks them all.
  if (typeof text !== 'string' || !DAY_FORM.test(text)) return false;
  const month = Number(text.slice(5, 7));
  const day = Number(text.slice(8, 10));
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(Number(text.slice(0, 4)), month);
}

function dayPart(dayOrDateTime: string): string {
  return dayOrDateTime.slice(0, 10);
}

export function addDays(dayOrDateTime: string, n: number): string {
  return toDateTime(parse(dayPart(dayOrDateTime)) + n * DAY).slice(0, 10);
}

/** The date-time n minutes later; a bare day counts as midnight. */
export function addMinutes(dayOrDateTime: string, n: number): string {
  return toDateTime(parse(dayOrDateTime) + n * MINUTE);
}

/** Whole days from a's day to b's day; negative when b is earlier. */
export function daysBetween(a: string, b: string): number {
  return Math.round((parse(dayPart(b)) - parse(dayPart(a))) / DAY);
}

/** 0 for Sunday to 6 for Saturday. */
export function weekday(day: string): number {
  return new Date(parse(dayPart(day))).getUTCDay();
}

/** The Monday of the day's week; a Sunday belongs to the week that began six days before. */
export function weekStart(day: string): string {
  return addDays(day, -((weekday(day) + 6) % 7));
}

export function monthStart(day: string): string {
  return `${day.slice(0, 7)}-01`;
}

/** The same day of month n months later, or that month's last day when it is shorter. */
export function addMonths(day: string, n: number): string {
  const match = DATE_TIME.exec(dayPart(day));
  if (!match) return '';
  const index = Number(match[1]) * 12 + Number(match[2]) - 1 + n;
  const year = Math.floor(index / 12);
  const month = index - year * 12 + 1;
  const lastDay = new Date(wallFromFields(year, month + 1, 0)).getUTCDate();
  const dayOfMonth = Math.min(Number(match[3]), lastDay);
  return toDateTime(wallFromFields(year, month, dayOfMonth)).slice(0, 10);
}

/** Minutes since midnight of a clock time HH:MM; missing parts count 0. */
export function minutes(time: string): number {
  const [hours, mins] = time.split(':');
  return (Number(hours) || 0) * 60 + (Number(mins) || 0);
}

/** HH:MM of minutes since midnight, rounded and kept within one day. */
export function clockTime(totalMinutes: number): string {
  const rounded = Math.round(totalMinutes);
  const kept = Number.isNaN(rounded) ? 0 : Math.min(Math.max(rounded, 0), 1439);
  return `${pad(Math.floor(kept / 60))}:${pad(kept % 60)}`;
}

interface DayFields {
  year: number;
  month: number;
  day: number;
}

function fields(day: string): DayFields {
  return { year: Number(day.slice(0, 4)), month: Number(day.slice(5, 7)), day: Number(day.slice(8, 10)) };
}

function sameYear(day: string, ref: string | undefined): boolean {
  return ref !== undefined && ref.slice(0, 4) === day.slice(0, 4);
}

/** "3. 2." when ref is in the same year, else "3. 2. 2027". */
export function shortDate(day: string, ref?: string): string {
  const f = fields(day);
  const base = `${f.day}. ${f.month}.`;
  return sameYear(day, ref) ? base : `${base} ${f.year}`;
}

function shortWeekday(day: string): string {
  return SHORT_WEEKDAYS[weekday(day)] ?? '';
}

/** "Tue 3. 2." — the day label of toasts and activity texts. */
export function weekdayDate(day: string, ref?: string): string {
  return `${shortWeekday(day)} ${shortDate(day, ref)}`;
}

/** "today", the short weekday for the next six days, else the short date. */
export function relativeDay(dateTime: string, today: string): string {
  const day = dayPart(dateTime);
  const ahead = daysBetween(today, day);
  if (ahead === 0) return 'today';
  if (ahead >= 1 && ahead <= 6) return shortWeekday(day);
  return shortDate(day, today);
}

/** "Today 09:30", "Tomorrow", "Fri 14:00", "Tue 3. 2. 09:00"; only the time (or nothing) without a day. */
export function dayAndTime(day: string | undefined, time: string | undefined, today: string): string {
  if (!day) return time ?? '';
  const ahead = daysBetween(today, day);
  let label: string;
  if (ahead === 0) label = 'Today';
  else if (ahead === 1) label = 'Tomorrow';
  else if (ahead >= 2 && ahead <= 6) label = shortWeekday(day);
  else label = weekdayDate(day, today);
  return time ? `${label} ${time}` : label;
}

/** "Feb", or "Feb 2027" when ref is missing or in another year. */
export function monthLabel(day: string, ref?: string): string {
  const f = fields(day);
  const name = SHORT_MONTHS[f.month - 1] ?? '';
  return sameYear(day, ref) ? name : `${name} ${f.year}`;
}

/** "3.–5. 2.", "30. 3.–2. 4.", with the year after a space when ref is missing or in another year. */
export function dateRange(from: string, to: string, ref?: string): string {
  const a = fields(from);
  const b = fields(to);
  if (a.year !== b.year) return `${shortDate(from)}–${shortDate(to)}`;
  const range = a.month === b.month
    ? `${a.day}.–${shortDate(to, to)}`
    : `${shortDate(from, from)}–${shortDate(to, to)}`;
  return sameYear(from, ref) ? range : `${range} ${a.year}`;
}

/** "Tue 3 Feb". */
export function dayTitle(day: string): string {
  const f = fields(day);
  return `${shortWeekday(day)} ${f.day} ${SHORT_MONTHS[f.month - 1] ?? ''}`;
}

/** "Tuesday, 3 February 2026". */
export function longDay(day: string): string {
  const f = fields(day);
  return `${LONG_WEEKDAYS[weekday(day)] ?? ''}, ${f.day} ${LONG_MONTHS[f.month - 1] ?? ''} ${f.year}`;
}

export type ClockMode = 'live' | 'fixed';

/** The page's clock. Tests fix it with `fix` and return it to the real time with `live`. */
export interface Clock {
  readonly mode: ClockMode;
  /** The current wall milliseconds in the workspace zone. */
  now(): number;
  /** The current date-time YYYY-MM-DDTHH:MM:SS. */
  iso(): string;
  /** The current day YYYY-MM-DD. */
  today(): string;
  /** Stops the clock at an instant (epoch milliseconds) or at a wall date-time of the zone. */
  fix(at: number | string): void;
  live(): void;
}

function createClock(): Clock {
  let fixedWall: number | undefined;
  return {
    get mode(): ClockMode {
      return fixedWall === undefined ? 'live' : 'fixed';
    },
    now() {
      return fixedWall ?? wallAt(Date.now());
    },
    iso() {
      return toDateTime(this.now());
    },
    today() {
      return this.iso().slice(0, 10);
    },
    fix(at) {
      const wall = typeof at === 'number' ? wallAt(at) : parse(at);
      if (Number.isNaN(wall)) throw new Error(`clock: not a date-time: ${String(at)}`);
      fixedWall = wall;
    },
    live() {
      fixedWall = undefined;
    },
  };
}

export const clock: Clock = createClock();

/** Compares names and titles for display in Slovenian order. */
export const compareText: (a: string, b: string) => number = new Intl.Collator('sl').compare;
