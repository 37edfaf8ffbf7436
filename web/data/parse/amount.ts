// Money typed and shown the Central European way: "1.234,56 €" is 123456 cents.

const MAX_CENTS = BigInt(Number.MAX_SAFE_INTEGER);

function centsFromNumber(euros: number): number | undefined {
  if (!Number.isFinite(euros)) return undefined;
  // Shifting the decimal point in the text avoids 1.005 * 100 = 100.49999….
  const shifted = /e/i.test(String(euros)) ? euros * 100 : Number(`${euros}e2`);
  const cents = Math.round(shifted);
  return Number.isSafeInteger(cents) ? cents || 0 : undefined;
}

/** Splits the unsigned text into whole part and decimals, or none when the separators don't read. */
function splitAmount(text: string): [string, string] | undefined {
  const dots = text.split('.').length - 1;
  const commas = text.split(',').length - 1;
  let decimal: '.' | ',' | undefined;
  if (dots > 0 && commas > 0) {
    decimal = text.lastIndexOf('.') > text.lastIndexOf(',') ? '.' : ',';
    if ((decimal === '.' ? dots : commas) !== 1) return undefined;
  } else if (commas === 1) {
    decimal = ',';
  } else if (dots === 1) {
    const [whole = '', rest = ''] = text.split('.');
    const thousands = rest.length === 3 && /[1-9]/.test(whole);
    if (!thousands) decimal = '.';
  }
  // Anything else (several dots, or several commas) groups thousands.
  const grouping = decimal === ',' ? '.' : decimal === '.' ? ',' : dots > 0 ? '.' : ',';
  const plain = text.split(grouping).join('');
  const at = decimal === undefined ? -1 : plain.indexOf(decimal);
  return at < 0 ? [plain, ''] : [plain.slice(0, at), plain.slice(at + 1)];
}

/**
 * Whole cents of an amount: a number is euros; a text may carry "€", blanks, a
 * leading "-" or "−", thousands separators and at most two decimals. None when the
 * text doesn't read as money or the cents don't fit a safe integer.
 */
export function parseAmount(value: string | number): number | undefined {
  if (typeof value === 'number') return centsFromNumber(value);
  if (typeof value !== 'string') return undefined;
  let text = value.replace(/[€\s]/g, '').replace(/\u2212/g, '-');
  const negative = text.startsWith('-');
  if (negative) text = text.slice(1);
  if (!/^[\d.,]+$/.test(text)) return undefined;
  const parts = splitAmount(text);
  if (!parts) return undefined;
  const [whole, decimals] = parts;
  if (!/^\d*$/.test(whole) || !/^\d{0,2}$/.test(decimals) || whole + decimals === '') return undefined;
  const cents = BigInt(whole || '0') * 100n + BigInt(decimals.padEnd(2, '0'));
  if (cents > MAX_CENTS) return undefined;
  const n = Number(cents);
  return negative && n !== 0 ? -n : n;
}

function group(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, '.');
}

export interface AmountFormat {
  /** Leave out the cents. */
  whole?: boolean;
  /** Leave out " €". */
  noSymbol?: boolean;
  /** Start a positive amount with "+". */
  sign?: boolean;
}

/** "1.234,56 €" from 123456 cents; a negative amount starts with "−". */
export function formatAmount(cents: number, options: AmountFormat = {}): string {
  const value = Number.isFinite(cents) ? Math.trunc(cents) : 0;
  const abs = Math.abs(value);
  const euros = group(String(Math.floor(abs / 100)));
  const text = options.whole ? euros : `${euros},${String(abs % 100).padStart(2, '0')}`;
  const sign = value < 0 ? '\u2212' : value > 0 && options.sign ? '+' : '';
  return `${sign}${text}${options.noSymbol ? '' : ' €'}`;
}

/** A count grouped by dots ("1.000"), with `decimals` digits after a comma when asked. */
export function formatNumber(value: number, decimals = 0): string {
  if (!Number.isFinite(value)) return '';
  const fixed = Math.abs(value).toFixed(Math.max(0, Math.min(20, Math.trunc(decimals))));
  const [whole = '0', fraction] = fixed.split('.');
  const sign = value < 0 && Number(fixed) !== 0 ? '\u2212' : '';
  return `${sign}${group(whole)}${fraction ? `,${fraction}` : ''}`;
}
