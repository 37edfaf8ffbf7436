// The "Filter by…" menu and each field's submenu; every choice rewrites the route's filter.

import { confirm } from '../../core/overlays/confirm';
import { openMenu, type MenuItem } from '../../core/overlays/menu';
import { idRest } from '../../data/model/ids';
import { shortName } from '../../data/model/naming';
import { parseDay } from '../../data/parse';
import { compareText } from '../../data/clock';
import type { Day, WorkspaceState } from '../../data/types';
import { chipText } from './chipText';
import { setClause } from './evaluate';
import { clause, type Clause, type FilterField } from './language';
import { NAMED_SPANS, namedSpan } from './spans';

export interface FilterContext {
  /** Read anew at every choice: a menu that stays open sees its own earlier choices. */
  readonly clauses: readonly Clause[];
  fields: readonly FilterField<never>[];
  state: WorkspaceState;
  today: Day;
  apply: (clauses: Clause[]) => void;
}

type Anchor = HTMLElement | { x: number; y: number };

function options(field: FilterField<never>, state: WorkspaceState): { value: string; label: string }[] {
  if (field.options) return [...field.options];
  const types = new Set(field.refTypes ?? []);
  return [...state.recs.values()]
    .filter((r) => types.has(r.type) && !r.archived)
    .map((r) => ({ value: idRest(r.id), label: shortName(r) }))
    .sort((a, b) => compareText(a.label, b.label));
}

const current = (ctx: FilterContext, key: string) => ctx.clauses.find((c) => !c.unknown && c.key === key);

/** Toggles one value of a field's clause, keeping its negation. */
function toggleValue(ctx: FilterContext, field: FilterField<never>, value: string): Clause[] {
  const had = current(ctx, field.key);
  const values = had ? (had.values.includes(value) ? had.values.filter((v) => v !== value) : [...had.values, value]) : [value];
  return setClause(ctx.clauses, field.key, values.length ? clause(field.key, values, had?.negated) : null);
}

const dm = (day: Day) => `${Number(day.slice(8, 10))}. ${Number(day.slice(5, 7))}.`;

/** "1. 10. – 31. 10.", "1.10.-31.10.", "1. 10. .. 31. 10." or a single day. */
export function readBetween(text: string, today: Day): { from: Day; to: Day } | string {
  const parts = text.trim().split(/\s+[-–—]\s+|\s*[–—]\s*|\s*\.\.\s*(?=\S)|(?<=\.)-/).filter((p) => p.trim() !== '');
  const help = 'Type one or two dates, like 1. 10. – 31. 10.';
  if (parts.length < 1 || parts.length > 2) return help;
  const from = parseDay(parts[0]!.trim(), today);
  const to = parts[1] !== undefined ? parseDay(parts[1].trim(), today, from) : from;
  if (!from || !to) return help;
  if (from > to) return 'The first date is after the second.';
  return { from, to };
}

async function askBetween(ctx: FilterContext, field: FilterField<never>, text = '', error = ''): Promise<void> {
  const answer = await confirm({
    title: `${field.label} between`,
    ...(error ? { text: error } : {}),
    input: { label: 'From – to', placeholder: '1. 10. – 31. 10.', value: text, required: true },
    confirm: 'Apply',
  });
  if (!answer.ok) return;
  const read = readBetween(answer.value, ctx.today);
  if (typeof read === 'string') return askBetween(ctx, field, answer.value, read);
  ctx.apply(setClause(ctx.clauses, field.key, clause(field.key, [`${read.from}..${read.to}`])));
}

export function fieldItems(ctx: FilterContext, field: FilterField<never>): MenuItem[] {
  const had = current(ctx, field.key);
  const replace = (next: Clause | null) => () => ctx.apply(setClause(ctx.clauses, field.key, next));
  if (field.kind === 'date') {
    return [
      ...NAMED_SPANS.map((name) => {
        const span = namedSpan(name, ctx.today)!;
        const hint = span.from && span.to && span.from !== span.to ? `${dm(span.from)} – ${dm(span.to)}` : span.to ? dm(span.to) : '';
        return { id: name, label: name[0]!.toUpperCase() + name.slice(1).replace(/-/g, ' '), hint, checked: had?.values.includes(name) && !had.negated, run: replace(clause(field.key, [name])) };
      }),
      { id: 'none', label: 'No date', checked: had?.values[0] === 'none' && !had.negated, run: replace(clause(field.key, ['none'])) },
      { id: 'some', label: 'Has a date', checked: had?.values[0] === 'none' && had.negated, run: replace(clause(field.key, ['none'], true)) },
      { id: 'between', label: 'Between…', run: () => void askBetween(ctx, field) },
    ];
  }
  if (field.kind === 'bool') {
    return (['yes', 'no'] as const).map((v) => ({ id: v, label: v === 'yes' ? 'Yes' : 'No', checked: had?.values[0] === v, run: replace(clause(field.key, [v])) }));
  }
  const items: MenuItem[] = options(field, ctx.state).map((o) => ({
    id: o.value,
    label: o.label,
    keep: true,
    checked: !!had?.values.includes(o.value),
    run: () => {
      ctx.apply(toggleValue(ctx, field, o.value));
    },
  }));
  items.push(
    { id: 'none', label: `No ${field.label.toLowerCase()}`, keep: true, checked: !!had?.values.includes('none'), run: () => ctx.apply(toggleValue(ctx, field, 'none')) },
    { separator: true },
    had
      ? { id: 'negate', label: had.negated ? 'is not' : 'is', run: () => ctx.apply(setClause(ctx.clauses, field.key, clause(field.key, had.values, !had.negated))) }
      : { id: 'negate', label: 'is', disabled: true, hint: 'Pick a value first', run: () => undefined },
  );
  return items;
}

export function openFieldMenu(ctx: FilterContext, field: FilterField<never>, anchor: Anchor, back?: () => void): void {
  openMenu(anchor, fieldItems(ctx, field), { label: field.label, ...(back ? { back } : {}) });
}

export function openFilterMenu(ctx: FilterContext, anchor: Anchor): void {
  const items: MenuItem[] = [];
  for (const field of ctx.fields) {
    const had = current(ctx, field.key);
    items.push({
      id: field.key,
      label: field.label,
      ...(had ? { hint: chipText(field, had, ctx.state, ctx.today) } : {}),
      run: () => requestAnimationFrame(() => openFieldMenu(ctx, field, anchor, () => openFilterMenu(ctx, anchor))),
    });
  }
  for (const field of ctx.fields) {
    if (field.kind !== 'select' && field.kind !== 'ref') continue;
    for (const o of options(field, ctx.state)) {
      items.push({ id: `${field.key}:${o.value}`, label: `${field.label} › ${o.label}`, searchOnly: true, run: () => ctx.apply(toggleValue(ctx, field, o.value)) });
    }
  }
  openMenu(anchor, items, { label: 'Filter by…', search: 'Filter by…' });
}
