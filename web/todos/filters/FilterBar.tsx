/** The filter bar: "Filter", the quick filters with their counts, one chip per clause, "Clear" and the search. */
import { useEffect, useRef, useState } from 'preact/hooks';
import { Icon } from '../../core/ui/Icon';
import type { Day, TodoView, WorkspaceState } from '../../data/types';
import { focusedRow, search, searchOpen } from '../views/pageState';
import { chipText } from './chipText';
import { activeQuick, QUICK_FILTERS, quickCounts, sameClause, toggleQuick } from './evaluate';
import { openFieldMenu, openFilterMenu, type FilterContext } from './filterMenu';
import type { Clause, FilterField } from './language';
import { TODO_FIELDS } from './todoFields';

interface BarProps {
  clauses: readonly Clause[];
  tooLong: boolean;
  /** The view's members before the filter, for the quick filters' counts. */
  rows: readonly TodoView[];
  state: WorkspaceState;
  today: Day;
  /** Reads the route's clauses now (menus that stay open apply several choices). */
  read: () => readonly Clause[];
  apply: (clauses: Clause[], push?: boolean) => void;
  /** "<count> of <total>" while searching. */
  matched: number;
  total: number;
  firstRow?: string;
}

const SEARCH_DELAY_MS = 80;
const fields = TODO_FIELDS as unknown as readonly FilterField<never>[];

function useIdleCounts(rows: readonly TodoView[], clauses: readonly Clause[], today: Day): number[] | undefined {
  const [counts, setCounts] = useState<number[]>();
  useEffect(() => {
    const run = () => setCounts(quickCounts(rows, clauses, TODO_FIELDS, today));
    if (typeof requestIdleCallback === 'function') {
      const handle = requestIdleCallback(run, { timeout: 500 });
      return () => cancelIdleCallback(handle);
    }
    const handle = setTimeout(run, 0);
    return () => clearTimeout(handle);
  }, [rows, clauses, today]);
  return counts;
}

export function FilterBar({ clauses, tooLong, rows, state, today, read, apply, matched, total, firstRow }: BarProps) {
  const counts = useIdleCounts(rows, clauses, today);
  const active = activeQuick(clauses);
  const chips = useRef<HTMLDivElement>(null);
  const filterButton = useRef<HTMLButtonElement>(null);
  const ctx: FilterContext = {
    get clauses() {
      return read();
    },
    fields,
    state,
    today,
    apply: (next) => apply(next),
  };
  const valid = clauses.filter((c) => !c.unknown).length;
  const remove = (c: Clause, at: number) => {
    apply(clauses.filter((x) => x !== c));
    requestAnimationFrame(() => {
      const next = chips.current?.querySelectorAll<HTMLElement>('.filter-chip-main')[at];
      (next ?? filterButton.current)?.focus();
    });
  };
  const chipClauses = clauses.filter((c) => !active || !sameClause(c, active.clause));
  return (
    <div class="filter-bar" role="group" aria-label="Filters">
      <button ref={filterButton} type="button" class="chip" title="Filter · F" onClick={(e) => openFilterMenu(ctx, e.currentTarget as HTMLElement)}>
        <Icon name="filter" size={14} />
        Filter{valid > 0 ? ` · ${valid}` : ''}
      </button>
      {QUICK_FILTERS.map((quick, i) => (
        <button
          key={quick.label}
          type="button"
          class={`chip quick-filter${counts?.[i] === 0 ? ' zero' : ''}`}
          aria-pressed={active === quick}
          onClick={() => apply(toggleQuick(read(), quick), true)}
        >
          {quick.label}
          {counts && <span class="quick-count">{counts[i]}</span>}
        </button>
      ))}
      <div class="filter-chips" ref={chips}>
        {tooLong && (
          <span class="filter-chip unknown">
            <span class="filter-chip-main" tabIndex={0}>Filter too long</span>
            <button type="button" class="icon-button" aria-label="Clear the filter" onClick={() => apply([])}>
              <Icon name="close" size={12} />
            </button>
          </span>
        )}
        {chipClauses.map((c, at) => {
          const field = fields.find((f) => f.key === c.key);
          const label = c.unknown || !field ? `unknown: ${c.raw}` : chipText(field, c, state, today);
          const title = c.unknown || !field ? `This link has a filter Zumo doesn't know: ${c.raw}. It's ignored.` : label;
          return (
            <span key={`${c.raw}-${at}`} class={c.unknown ? 'filter-chip unknown' : 'filter-chip'}>
              <button
                type="button"
                class="filter-chip-main"
                title={title}
                onClick={(e) => field && !c.unknown && openFieldMenu(ctx, field, e.currentTarget as HTMLElement)}
                onKeyDown={(e) => {
                  const all = [...(chips.current?.querySelectorAll<HTMLElement>('.filter-chip-main') ?? [])];
                  const me = all.indexOf(e.currentTarget as HTMLElement);
                  if (e.key === 'Backspace' || e.key === 'Delete') remove(c, at);
                  else if (e.key === 'ArrowLeft') all[me - 1]?.focus();
                  else if (e.key === 'ArrowRight') all[me + 1]?.focus();
                  else return;
                  e.preventDefault();
                }}
              >
                {label}
              </button>
              <button type="button" class="icon-button" aria-label={`Remove filter ${field?.label ?? c.raw}`} onClick={() => remove(c, at)}>
                <Icon name="close" size={12} />
              </button>
            </span>
          );
        })}
      </div>
      {(clauses.length > 0 || tooLong || search.value) && (
        <button
          type="button"
          class="link-button"
          onClick={() => {
            search.value = '';
            apply([]);
          }}
        >
          Clear
        </button>
      )}
      <SearchField matched={matched} total={total} {...(firstRow ? { firstRow } : {})} />
    </div>
  );
}

function SearchField({ matched, total, firstRow }: { matched: number; total: number; firstRow?: string }) {
  const [text, setText] = useState(search.value);
  const timer = useRef<ReturnType<typeof setTimeout>>();
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (searchOpen.value) input.current?.focus();
  }, [searchOpen.value]);
  useEffect(() => setText(search.value), [search.value]);
  const applyNow = (value: string) => {
    clearTimeout(timer.current);
    search.value = value;
  };
  const toFirstRow = () => {
    if (firstRow) focusedRow.value = firstRow;
    requestAnimationFrame(() => document.querySelector<HTMLElement>(`.todo-listbox [data-dnd-id="${CSS.escape(firstRow ?? '')}"]`)?.focus());
  };
  if (!searchOpen.value) {
    return (
      <button type="button" class="icon-button" aria-label="Search in list" title="Search in list · /" onClick={() => (searchOpen.value = true)}>
        <Icon name="search" size={14} />
      </button>
    );
  }
  return (
    <span class="list-search">
      <input
        ref={input}
        type="search"
        placeholder="Search in list…"
        aria-label="Search in list…"
        value={text}
        onInput={(e) => {
          const value = (e.currentTarget as HTMLInputElement).value;
          setText(value);
          clearTimeout(timer.current);
          timer.current = setTimeout(() => (search.value = value), SEARCH_DELAY_MS);
        }}
        onKeyDown={(e) => {
          if (e.key === 'Escape') {
            e.preventDefault();
            e.stopPropagation();
            if (text) {
              setText('');
              applyNow('');
            } else {
              searchOpen.value = false;
              toFirstRow();
            }
          } else if (e.key === 'Enter' || e.key === 'ArrowDown') {
            e.preventDefault();
            applyNow(text);
            toFirstRow();
          }
        }}
      />
      {search.value && (
        <span class="search-count">
          {matched} of {total}
        </span>
      )}
    </span>
  );
}
