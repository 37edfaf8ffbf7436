// The filter language carried in the route's `f`: clauses separated by ";",
// each an optional "-", a key, ":" and values separated by ",". Parsing never
// throws: whatever cannot be read stays as an unknown clause, shown and ignored.

import type { Day } from '../../data/types';
import { parseSpan } from './spans';

export type FieldKind = 'select' | 'ref' | 'multi' | 'date' | 'number' | 'money' | 'bool' | 'text';

export interface FilterField<Row> {
  key: string;
  label: string;
  kind: FieldKind;
  /** A value, a list of values (ref and multi), or undefined for none. */
  value: (row: Row) => unknown;
  options?: readonly { value: string; label: string }[];
  refTypes?: readonly string[];
}

export interface Clause {
  key: string;
  negated: boolean;
  values: string[];
  /** Kept in the filter as written, but ignored. */
  unknown?: boolean;
  /** The clause as written, for unknown ones. */
  raw: string;
}

export interface ParsedFilter {
  clauses: Clause[];
  tooLong: boolean;
}

export const MAX_FILTER = 2048;
export const MAX_CLAUSES = 20;
export const MAX_VALUES = 50;
const KEY = /^[a-z][a-z0-9-]{0,23}$/;
const NUMBER = /^[<>]?-?\d+(?:\.\d+)?$/;
const RANGE = /^-?\d+(?:\.\d+)?\.\.-?\d+(?:\.\d+)?$/;

/** Splits at a separator outside double quotes; null when a quote is left open. */
function splitOutside(text: string, separator: string): string[] | null {
  const parts: string[] = [];
  let current = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const char = text[i]!;
    if (quoted && char === '\\' && i + 1 < text.length) {
      current += char + text[i + 1];
      i += 1;
    } else if (char === '"') {
      quoted = !quoted;
      current += char;
    } else if (!quoted && char === separator) {
      parts.push(current);
      current = '';
    } else current += char;
  }
  if (quoted) return null;
  parts.push(current);
  return parts;
}

function unquote(value: string): string | null {
  const trimmed = value.trim();
  if (!trimmed.startsWith('"')) return trimmed.includes('"') ? null : trimmed;
  if (trimmed.length < 2 || !trimmed.endsWith('"')) return null;
  let out = '';
  for (let i = 1; i < trimmed.length - 1; i++) {
    const char = trimmed[i]!;
    if (char === '\\') {
      i += 1;
      if (i >= trimmed.length - 1) return null;
      out += trimmed[i];
    } else if (char === '"') return null;
    else out += char;
  }
  return out;
}

function suits(kind: FieldKind, value: string, today: Day): boolean {
  switch (kind) {
    case 'date':
      return value === 'none' || parseSpan(value, today) !== null;
    case 'number':
    case 'money':
      return value === 'none' || NUMBER.test(value) || RANGE.test(value);
    case 'bool':
      return value === 'yes' || value === 'no';
    default:
      return value !== '';
  }
}

function readClause(raw: string, fields: ReadonlyMap<string, FilterField<never>>, today: Day): Clause | 'too-many' {
  const text = raw.trim();
  const unknown = (): Clause => ({ key: '', negated: false, values: [], unknown: true, raw: text });
  const negated = text.startsWith('-');
  const body = negated ? text.slice(1) : text;
  const colon = body.indexOf(':');
  if (colon < 0) return unknown();
  const key = body.slice(0, colon);
  const pieces = splitOutside(body.slice(colon + 1), ',');
  if (!pieces) return unknown();
  if (pieces.length > MAX_VALUES) return 'too-many';
  const field = fields.get(key);
  if (!KEY.test(key) || !field) return { ...unknown(), key };
  const values: string[] = [];
  for (const piece of pieces) {
    const value = unquote(piece);
    if (value === null) return { ...unknown(), key };
    if (value === '') continue;
    if (!suits(field.kind, value, today)) return { ...unknown(), key };
    if (!values.includes(value)) values.push(value);
  }
  if (values.length === 0) return { ...unknown(), key };
  return { key, negated, values, raw: text };
}

/** Reads the filter text; a filter over the limits is ignored as a whole. */
export function parseFilter(text: string | null | undefined, fields: readonly FilterField<never>[], today: Day): ParsedFilter {
  if (!text) return { clauses: [], tooLong: false };
  if (text.length > MAX_FILTER) return { clauses: [], tooLong: true };
  // An open quote keeps the clauses apart all the same, so one broken clause costs only itself.
  const pieces = (splitOutside(text, ';') ?? text.split(';')).filter((piece) => piece.trim() !== '');
  if (pieces.length > MAX_CLAUSES) return { clauses: [], tooLong: true };
  const byKey = new Map(fields.map((f) => [f.key, f]));
  const clauses: Clause[] = [];
  for (const piece of pieces) {
    const clause = readClause(piece, byKey, today);
    if (clause === 'too-many') return { clauses: [], tooLong: true };
    clauses.push(clause);
  }
  return { clauses, tooLong: false };
}

const BARE = /^[<>]?[A-Za-z0-9._@-]+$/;

export function writeValue(value: string): string {
  return BARE.test(value) ? value : `"${value.replace(/[\\"]/g, (c) => `\\${c}`)}"`;
}

export function writeClause(clause: Clause): string {
  if (clause.unknown) return clause.raw;
  return `${clause.negated ? '-' : ''}${clause.key}:${clause.values.map(writeValue).join(',')}`;
}

/** The filter text of the clauses; empty for none. */
export function writeFilter(clauses: readonly Clause[]): string {
  return clauses.map(writeClause).join(';');
}

/** Writes a query the way our addresses show it: blanks as %20, and ":,;@!'()~" left as they are. */
export function writeQuery(params: readonly (readonly [string, string])[]): string {
  return params
    .map(([name, value]) => `${encodeURIComponent(name)}=${encodeURIComponent(value).replace(/%(3A|2C|3B|40)/gi, (m) => decodeURIComponent(m))}`)
    .join('&');
}

export function clause(key: string, values: string[], negated = false): Clause {
  const out: Clause = { key, negated, values, raw: '' };
  out.raw = writeClause(out);
  return out;
}
