// How a clause reads on its chip: "<field> <operator> <values>".

import { shortName } from '../../data/model/naming';
import type { Day, WorkspaceState } from '../../data/types';
import type { Clause, FilterField } from './language';
import { parseSpan } from './spans';

const dm = (day: Day, today: Day) => `${Number(day.slice(8, 10))}. ${Number(day.slice(5, 7))}.${day.slice(0, 4) === today.slice(0, 4) ? '' : ` ${day.slice(0, 4)}`}`;

/** A value as the user reads it: an option's or a record's label, a span's words. */
export function valueLabel(field: FilterField<never>, value: string, state: WorkspaceState, today: Day): string {
  if (field.kind === 'select') return field.options?.find((o) => o.value === value)?.label ?? value;
  if (field.kind === 'ref') {
    for (const type of field.refTypes ?? []) {
      const rec = state.recs.get(`${type}:${value}`);
      if (rec) return shortName(rec);
    }
    return value;
  }
  if (field.kind === 'date') {
    if (!value.includes('..')) return value.replace(/-/g, ' ').replace(/^(\d{4}) (\d\d) (\d\d)$/, (_, y, m, d) => dm(`${y}-${m}-${d}`, today));
    const span = parseSpan(value, today);
    if (!span) return value;
    if (span.from && span.to) return `${dm(span.from, today)}–${dm(span.to, today)}`;
    return span.from ? `from ${dm(span.from, today)}` : `until ${dm(span.to!, today)}`;
  }
  return value;
}

const OPERATORS: Record<string, [string, string]> = {
  select: ['is', 'is not'],
  ref: ['is', 'is not'],
  date: ['is', 'is not'],
  multi: ['include any of', 'include none of'],
  text: ['contains', "doesn't contain"],
  number: ['is', 'is not'],
  money: ['is', 'is not'],
};

export function chipText(field: FilterField<never>, clause: Clause, state: WorkspaceState, today: Day): string {
  if (field.kind === 'bool') return clause.values[0] === 'no' !== clause.negated ? `${field.label}: no` : field.label;
  if (clause.values.length === 1 && clause.values[0] === 'none') return `${field.label} ${clause.negated ? 'is set' : 'is empty'}`;
  const first = clause.values[0] ?? '';
  if ((field.kind === 'number' || field.kind === 'money') && clause.values.length === 1 && /^[<>]/.test(first)) {
    return `${field.label} ${first.startsWith('>') ? 'more than' : 'less than'} ${first.slice(1)}`;
  }
  const labels = clause.values.map((v) => valueLabel(field, v, state, today));
  const values = labels.length > 2 ? `${labels[0]}, ${labels[1]} +${labels.length - 2}` : labels.join(', ');
  return `${field.label} ${OPERATORS[field.kind]![clause.negated ? 1 : 0]} ${values}`;
}
