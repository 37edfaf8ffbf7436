// Checks and normal forms of the typed vCard values: e-mail, phone, link,
// address, dates and entry labels.

const EMAIL_PART = `[^\\s@<>"'()\\\\;,:.]+`;
const EMAIL = new RegExp(`^[^\\s@<>"'()\\\\;,:]+@(?:${EMAIL_PART}\\.)+${EMAIL_PART}$`);
const PHONE = /^\+?[\d ()./#*-]{3,40}$/;
const LINK = /^https?:\/\/\S{1,2000}$/i;

/** The e-mail without "mailto:", or null when it is not an address. */
export function readEmail(value: string): string | null {
  const address = value.replace(/^mailto:/i, '');
  return EMAIL.test(address) ? address : null;
}

/** The phone without "tel:", or null when it is not a number. */
export function readPhone(value: string): string | null {
  const number = value.replace(/^tel:/i, '');
  return PHONE.test(number) && (number.match(/\d/g)?.length ?? 0) >= 3 ? number : null;
}

/** The link ("www." gains https://), or null when it is not http or https. */
export function readLink(value: string): string | null {
  const link = /^www\./i.test(value) ? `https://${value}` : value;
  if (!LINK.test(link)) return null;
  try {
    new URL(link);
    return link;
  } catch {
    return null;
  }
}

/** The comparison key of a phone: digits with a country prefix (Slovenia by default). */
export function phoneKey(value: string): string {
  let text = value.replace(/^\s+/, '').replace(/^tel:/i, '');
  text = text.replace(/^(\+\d{1,3})\s*\(0\)/, '$1');
  const digits = text.replace(/\D/g, '');
  if (text.startsWith('+')) return `+${digits}`;
  if (digits.startsWith('00')) return `+${digits.slice(2)}`;
  if (digits.startsWith('0')) return `+386${digits.slice(1)}`;
  return digits;
}

/** The address text from the seven ADR components. */
export function addressText(parts: readonly string[]): string {
  const [box = '', extended = '', street = '', locality = '', region = '', code = '', country = ''] = parts;
  const join = (list: string[], separator: string) => list.filter((part) => part !== '').join(separator);
  return join([join([box, extended, street], ' '), join([code, locality], ' '), region, country], ', ');
}

const DATE = /^(?:(\d{4})-?(\d{2})-?(\d{2})|--(\d{2})-?(\d{2}))(?:[T ].*)?$/s;

function isLeap(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

const MONTH_DAYS = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

export type DateReading = { ok: true; day: string; hasYear: boolean } | { ok: false };

/** A date value as an ISO day, or "--MM-DD" without a year. */
export function readDate(value: string, omitYear: string | undefined): DateReading {
  const match = DATE.exec(value.trim());
  if (!match) return { ok: false };
  const yearText = match[1];
  const month = Number(match[2] ?? match[4]);
  const day = Number(match[3] ?? match[5]);
  const hasYear = yearText !== undefined && yearText !== '0000' && yearText !== '1604' && yearText !== omitYear;
  if (month < 1 || month > 12 || day < 1) return { ok: false };
  const limit = hasYear && month === 2 ? (isLeap(Number(yearText)) ? 29 : 28) : MONTH_DAYS[month - 1]!;
  if (day > limit) return { ok: false };
  const mm = String(month).padStart(2, '0');
  const dd = String(day).padStart(2, '0');
  return { ok: true, day: hasYear ? `${yearText}-${mm}-${dd}` : `--${mm}-${dd}`, hasYear };
}

const MAX_LABEL = 40;
const PLAIN_LABELS = new Set(['home', 'work', 'other', 'main', 'fax']);

/** A label without Apple's wrapping, trimmed, cut, and common words in one form; "" for none. */
export function normaliseLabel(label: string): string {
  let text = label.trim();
  const wrapped = /^_\$!<(.*)>!\$_$/s.exec(text);
  if (wrapped) text = wrapped[1]!;
  text = text.trim().slice(0, MAX_LABEL);
  const lower = text.toLowerCase();
  if (lower === 'cell' || lower === 'mobile') return 'mobile';
  if (PLAIN_LABELS.has(lower)) return lower;
  return text;
}

export const UNLABELLED_TYPES = new Set(['pref', 'internet', 'voice', 'postal', 'parcel', 'dom', 'intl', 'x400']);
