// Evaluating filter clauses and the search on rows, and the quick filters.

import { normalise } from '../../data/model/text';
import type { Day } from '../../data/types';
import { clause as makeClause, type Clause, type FilterField } from './language';
import { inSpan, parseSpan } from './spans';

const isEmpty = (value: unknown) => value === undefined || value === null || value === '' || (Array.isArray(value) && value.length === 0);
const refPart = (value: string) => (value.includes(':') ? value.slice(value.indexOf(':') + 1) : value);

function numberTest(text: string, money: boolean): (n: number) => boolean {
  const scale = (s: string) => (money ? Math.round(Number(s) * 100) : Number(s));
  if (text.includes('..')) {
    const [a, b] = text.split('..').map(scale) as [number, number];
    return (n) => n >= a && n <= b;
  }
  if (text.startsWith('>')) return (n) => n > scale(text.slice(1));
  if (text.startsWith('<')) return (n) => n < scale(text.slice(1));
  return (n) => n === scale(text);
}

/** A test of one clause value against a row's raw value, prepared once per clause. */
function valueTest(field: FilterField<unknown>, value: string, today: Day): (raw: unknown) => boolean {
  if (field.kind === 'bool') return value === 'yes' ? (raw) => raw === true : (raw) => raw !== true;
  if (value === 'none') return isEmpty;
  switch (field.kind) {
    case 'select':
    case 'ref':
    case 'multi': {
      const ref = field.kind === 'ref';
      return (raw) => !isEmpty(raw) && (Array.isArray(raw) ? raw : [raw]).some((v) => (ref ? refPart(String(v)) : String(v)) === value);
    }
    case 'date': {
      const span = parseSpan(value, today);
      return (raw) => !!span && typeof raw === 'string' && inSpan(raw.slice(0, 10), span);
    }
    case 'number':
    case 'money': {
      const test = numberTest(value, field.kind === 'money');
      return (raw) => typeof raw === 'number' && test(raw);
    }
    default: {
      const needle = normalise(value);
      return (raw) => !isEmpty(raw) && normalise(String(raw)).includes(needle);
    }
  }
}

function clauseTest<Row>(clause: Clause, field: FilterField<Row>, today: Day): (row: Row) => boolean {
  const tests = clause.values.map((value) => valueTest(field as FilterField<unknown>, value, today));
  return (row) => {
    const raw = field.value(row);
    const hit = tests.some((test) => test(raw));
    return clause.negated ? !hit : hit;
  };
}

// Rows are cached views of records, so their normalised titles can be kept while they live.
const titles = new WeakMap<object, string>();

function normalisedTitle<Row>(row: Row, title: (row: Row) => string): string {
  if (typeof row !== 'object' || row === null) return normalise(title(row));
  let text = titles.get(row);
  if (text === undefined) titles.set(row, (text = normalise(title(row))));
  return text;
}

/** The rows that every valid clause and the search keep. */
export function filterRows<Row>(
  rows: readonly Row[],
  clauses: readonly Clause[],
  fields: readonly FilterField<Row>[],
  search: string,
  title: (row: Row) => string,
  today: Day,
): Row[] {
  const byKey = new Map(fields.map((f) => [f.key, f]));
  const tests = clauses.filter((c) => !c.unknown && byKey.has(c.key)).map((c) => clauseTest(c, byKey.get(c.key)!, today));
  const needle = normalise(search);
  if (tests.length === 0 && !needle) return [...rows];
  return rows.filter((row) => tests.every((test) => test(row)) && (!needle || normalisedTitle(row, title).includes(needle)));
}

export interface QuickFilter {
  label: string;
  clause: Clause;
}

export const QUICK_FILTERS: readonly QuickFilter[] = [
  { label: 'Today', clause: makeClause('day', ['today']) },
  { label: 'Overdue', clause: makeClause('day', ['overdue']) },
  { label: 'Waiting', clause: makeClause('status', ['waiting']) },
  { label: 'No date', clause: makeClause('day', ['none']) },
];

export const sameClause = (a: Clause, b: Clause) => !a.unknown && a.key === b.key && a.negated === b.negated && a.values.join(',') === b.values.join(',');

/** The quick filter the clauses hold, if any. */
export function activeQuick(clauses: readonly Clause[]): QuickFilter | undefined {
  return QUICK_FILTERS.find((q) => clauses.some((c) => sameClause(c, q.clause)));
}

/**
 * Pressing a quick filter: the active quick filter's clause is removed; unless
 * it was the one pressed, the pressed one takes the place of any clause on its field.
 */
export function toggleQuick(clauses: readonly Clause[], quick: QuickFilter): Clause[] {
  const active = activeQuick(clauses);
  const rest = active ? clauses.filter((c) => !sameClause(c, active.clause)) : [...clauses];
  if (active === quick) return rest;
  const at = rest.findIndex((c) => !c.unknown && c.key === quick.clause.key);
  if (at < 0) return [...rest, quick.clause];
  return [...rest.slice(0, at), quick.clause, ...rest.slice(at + 1).filter((c) => c.unknown || c.key !== quick.clause.key)];
}

/** Replaces the clause of a field (or adds it, or removes it with null), keeping the others in place. */
export function setClause(clauses: readonly Clause[], key: string, next: Clause | null): Clause[] {
  const first = clauses.find((c) => !c.unknown && c.key === key);
  if (!first) return next ? [...clauses, next] : [...clauses];
  const out: Clause[] = [];
  for (const c of clauses) {
    if (c === first) {
      if (next) out.push(next);
    } else if (c.unknown || c.key !== key) out.push(c);
  }
  return out;
}

/** How many rows each quick filter would leave, with the active quick filter's own clause left out. */
export function quickCounts<Row>(
  rows: readonly Row[],
  clauses: readonly Clause[],
  fields: readonly FilterField<Row>[],
  today: Day,
): number[] {
  const active = activeQuick(clauses);
  const base = active ? clauses.filter((c) => !sameClause(c, active.clause)) : clauses;
  const narrowed = filterRows(rows, base, fields, '', () => '', today);
  return QUICK_FILTERS.map((q) => filterRows(narrowed, [q.clause], fields, '', () => '', today).length);
}
