/** Which properties a record page shows, in what order, and how each value reads and is typed. */
import { dateRange, weekdayDate } from '../../data/clock';
import { recordKind, type FieldDef } from '../../data/model/kinds';
import { title as recordTitle } from '../../data/model/naming';
import { formatAmount, formatNumber } from '../../data/parse/amount';
import type { Rec, WorkspaceState } from '../../data/types';

const HIDDEN = new Set(['handle', 'tag']);
const PRIMARY_LIST: Readonly<Record<string, string>> = { email: 'emails', phone: 'phones', address: 'addresses' };

export function isEmptyValue(value: unknown): boolean {
  return value === undefined || value === null || value === '' || (Array.isArray(value) && value.length === 0);
}

/** A field's value; a person's or org's email, phone and address read the primary entry of their lists. */
export function fieldValue(record: Rec, key: string): unknown {
  const fields = record as unknown as Record<string, unknown>;
  const list = (record.type === 'person' || record.type === 'org') && PRIMARY_LIST[key];
  if (list) {
    const entries = Array.isArray(fields[list]) ? (fields[list] as { value?: unknown; pref?: unknown }[]) : [];
    const primary = entries.find((entry) => entry?.pref === true) ?? entries[0];
    if (primary && typeof primary.value === 'string') return primary.value;
    if (key !== 'address') return undefined;
  }
  return Object.hasOwn(fields, key) ? fields[key] : undefined;
}

/** The rows to show: shown fields first in their order, then fields with a value or added here, in field order. */
export function shownFields(record: Rec, added: readonly string[]): FieldDef[] {
  const kind = recordKind(record.type);
  if (!kind) return [];
  const candidates = kind.fields.filter((field) => !HIDDEN.has(field.key));
  const visible = (field: FieldDef) => {
    if (kind.shown.includes(field.key)) return true;
    if (field.kind === 'computed') return false;
    return !isEmptyValue(fieldValue(record, field.key)) || added.includes(field.key);
  };
  const first = kind.shown.map((key) => candidates.find((f) => f.key === key)).filter((f): f is FieldDef => !!f);
  return [...first, ...candidates.filter((f) => !kind.shown.includes(f.key) && visible(f))];
}

/** Fields "Add property" can still offer. */
export function addableFields(record: Rec, added: readonly string[]): FieldDef[] {
  const shown = new Set(shownFields(record, added).map((f) => f.key));
  return (recordKind(record.type)?.fields ?? []).filter(
    (f) => !HIDDEN.has(f.key) && !shown.has(f.key) && !f.readonly && f.kind !== 'computed',
  );
}

/** The hint of "Add property": the first four labels, " …" when there are more. */
export function addHint(fields: readonly FieldDef[]): string {
  const names = fields.slice(0, 4).map((f) => f.label).join(' \u00b7 ');
  return fields.length > 4 ? `${names} …` : names;
}

export const placeholderOf = (field: FieldDef) => field.placeholder ?? `Add ${field.label.toLowerCase()}…`;

/** The value as the row shows it; the empty text when there is none. */
export function displayText(field: FieldDef, value: unknown, state: WorkspaceState, today: string): string {
  if (isEmptyValue(value)) return '';
  const unit = field.unit ? ` ${field.unit}` : '';
  switch (field.kind) {
    case 'money':
      return typeof value === 'number' ? `${formatAmount(value)}${unit}` : String(value);
    case 'number':
      return typeof value === 'number' ? `${formatNumber(value, Number.isInteger(value) ? 0 : 2)}${unit}` : String(value);
    case 'date':
      return typeof value === 'string' ? weekdayDate(value.slice(0, 10), today) : String(value);
    case 'datetime':
      return typeof value === 'string' ? `${weekdayDate(value.slice(0, 10), today)}${value.length > 10 ? ` ${value.slice(11, 16)}` : ''}` : String(value);
    case 'daterange': {
      const range = value as { from?: string; to?: string };
      return range.from && range.to ? dateRange(range.from, range.to, today) : '';
    }
    case 'tags':
      return Array.isArray(value) ? value.join(', ') : String(value);
    case 'relation':
      return (Array.isArray(value) ? value : [value]).map((id) => recordTitle(state.recs.get(String(id)), state)).join(', ');
    case 'select':
      return field.key === 'color' && typeof value === 'string' ? value.charAt(0).toUpperCase() + value.slice(1) : String(value);
    case 'bool':
      return value ? 'Yes' : 'No';
    default:
      return typeof value === 'string' ? value : JSON.stringify(value);
  }
}

/** The text an inline editor starts with. */
export function editText(field: FieldDef, value: unknown): string {
  if (isEmptyValue(value)) return '';
  if (field.kind === 'money' && typeof value === 'number') return formatAmount(value, { noSymbol: true });
  if (field.kind === 'number' && typeof value === 'number') return String(value).replace('.', ',');
  if (field.kind === 'tags' && Array.isArray(value)) return value.join(', ');
  return typeof value === 'string' ? value : String(value);
}

/** Only web addresses are offered to open, and only in the desktop's browser. */
export function isWebAddress(text: string): boolean {
  return /^https?:\/\/[^\s/]/i.test(text.trim());
}
