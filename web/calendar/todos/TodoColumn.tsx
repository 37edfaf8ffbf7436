/**
 * The todo list beside the calendar: quick add, the todo groups, rows that can be dragged onto the grid.
 * A long list renders only the rows near the screen, and the row holding the focus wherever it is.
 */
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { openMenu, type MenuItem } from '../../core/overlays/menu';
import { openSheet } from '../../core/overlays/sheets';
import { router } from '../../core/router';
import { pref, setPref } from '../../core/workspace/data';
import { addDays, weekdayDate } from '../../data/clock';
import { shortName } from '../../data/model/naming';
import { appState } from '../../data/state/app';
import { QuickAdd } from '../../todos/QuickAdd';
import { TodoRow } from '../../todos/TodoRow';
import { ROW_HEIGHT, visibleSpans, WINDOW_FROM } from '../../todos/views/windowing';
import type { TodoView } from '../../data/types';
import { useListViewport } from './listViewport';
import { listContexts, todoList } from './listModel';
import { onColumnKey } from './rowKeys';
import { rowPieces } from './rowWindow';

interface TodoColumnProps {
  /** The day view's day: the quick add's default day. */
  day?: string;
  context?: string;
  focusTodo?: string;
}

const DONE_KEY = 'cal.done';

function placeholder(day: string | undefined, today: string): string {
  if (!day) return 'Add a todo…';
  if (day === today) return 'Add a todo for today…';
  if (day === addDays(today, 1)) return 'Add a todo for tomorrow…';
  return `Add a todo for ${weekdayDate(day, today)}…`;
}

function collapsedDone(): boolean {
  const all = pref('collapsed');
  return !(all && typeof all === 'object' && (all as Record<string, unknown>)[DONE_KEY] === false);
}

function setCollapsedDone(value: boolean): void {
  const all = pref('collapsed');
  setPref('collapsed', { ...(all && typeof all === 'object' ? all : {}), [DONE_KEY]: value });
}

export function TodoColumn({ day, context, focusTodo }: TodoColumnProps) {
  const state = appState.state.value;
  const today = appState.today.value;
  const list = todoList(state, today, context);
  const contextRec = context ? state.recs.get(context) : undefined;
  const hideDone = pref('calendar.hideDone') === true;
  const folded = collapsedDone();
  const listRef = useRef<HTMLDivElement>(null);
  const [focused, setFocused] = useState<string | undefined>(undefined);
  const [moveTo, setMoveTo] = useState<string | undefined>(undefined);

  const doneShown = !hideDone && list.done.length > 0;
  const doneRows = doneShown && !folded ? list.done : [];
  const counts = [...list.groups.map((g) => g.todos.length), doneRows.length];
  const order: TodoView[] = [...list.groups.flatMap((g) => g.todos), ...doneRows];
  const windowed = order.length > WINDOW_FROM;
  const viewport = useListViewport(listRef, windowed, ROW_HEIGHT);
  const spans = windowed ? visibleSpans(counts, viewport.top, viewport.height) : counts.map((count) => ({ start: 0, end: count }));
  const tabStop = order.some((t) => t.id === focused) ? focused : order[0]?.id;
  // Rows that stay in the page even off screen: the focused one, the one j/k moves to, and the one the address names.
  const pinnedIn = (todos: readonly TodoView[]) => [focused, moveTo, focusTodo].map((id) => todos.findIndex((t) => t.id === id));

  // A route naming a todo scrolls to its row and opens it.
  useEffect(() => {
    if (!focusTodo) return;
    document.querySelector(`[data-todo="${CSS.escape(focusTodo)}"]`)?.scrollIntoView({ block: 'nearest' });
    openSheet('todo', { id: focusTodo });
  }, [focusTodo]);

  // j/k moved the focus: the row is pinned, so it is in the page now, wherever it is.
  useLayoutEffect(() => {
    if (!moveTo) return;
    setMoveTo(undefined);
    const row = listRef.current?.querySelector<HTMLElement>(`[data-todo="${CSS.escape(moveTo)}"]`);
    row?.focus({ preventScroll: true });
    row?.scrollIntoView({ block: 'nearest' });
  }, [moveTo]);

  const rowsOf = (todos: readonly TodoView[], index: number) =>
    rowPieces(todos.length, spans[index]!, pinnedIn(todos)).flatMap((piece, at) =>
      'gap' in piece
        ? [<li key={`gap${at}`} class="todo-spacer" aria-hidden="true" style={{ height: `${piece.gap * ROW_HEIGHT}px` }} />]
        : todos.slice(piece.from, piece.to).map((todo) => <TodoRow key={todo.id} todo={todo} attrs={{ tabIndex: todo.id === tabStop ? 0 : -1 }} />),
    );

  const filter = (event: MouseEvent) => {
    const go = (ctx: string | null) => router.setQuery({ ctx }, { replace: true });
    const items: MenuItem[] = [
      { id: 'all', label: 'All todos', run: () => go(null) },
      ...listContexts(state).map((rec) => ({ id: rec.id, label: shortName(rec), icon: rec.type === 'place' ? 'house' : 'box', run: () => go(rec.slug) })),
      { id: 'sep', label: '', separator: true },
      { id: 'done', label: hideDone ? 'Show done' : 'Hide done', run: () => setPref('calendar.hideDone', !hideDone) },
    ];
    openMenu(event.currentTarget as HTMLElement, items, { label: 'Filter todos' });
  };

  return (
    <section class="plan-todos" aria-label="Todos" data-dnd-target="calendar.list" data-dnd-key="nodate">
      <header class="plan-todos-head">
        <h2>
          Todos <span class="todo-count">{list.open}</span>
        </h2>
        <a href="#/todos">All todos ›</a>
        <button type="button" class="button" aria-haspopup="menu" onClick={filter}>
          {contextRec ? shortName(contextRec) : 'All'}
        </button>
      </header>
      <QuickAdd key={day ?? ''} defaults={day ? { day } : {}} placeholder={placeholder(day, today)} inputId="plan-quick-add" />
      <div
        ref={listRef}
        class="plan-todos-list"
        onKeyDown={(event) => onColumnKey(event, order, setMoveTo)}
        onFocusIn={(event) => {
          const id = (event.target as HTMLElement).closest<HTMLElement>('[data-todo]')?.dataset.todo;
          if (id) setFocused(id);
        }}
      >
        {list.open === 0 && <p class="todos-empty">{contextRec ? `No open todos for ${shortName(contextRec)}.` : 'No open todos.'}</p>}
        {list.groups.map((group, index) => (
          <section key={group.key} class={group.warning ? 'todo-group warning' : 'todo-group'} aria-label={group.label}>
            <h3 class="todo-group-head">
              {group.label} <span class="todo-count">{group.todos.length}</span>
            </h3>
            <ul class="todo-list" role="list">
              {rowsOf(group.todos, index)}
            </ul>
          </section>
        ))}
        {doneShown && (
          <section class="todo-group" aria-label="Done">
            <h3 class="todo-group-head">
              <button type="button" class="plan-fold" aria-expanded={!folded} onClick={() => setCollapsedDone(!folded)}>
                Done <span class="todo-count">{list.done.length}</span>
              </button>
            </h3>
            {!folded && (
              <ul class="todo-list" role="list">
                {rowsOf(doneRows, list.groups.length)}
              </ul>
            )}
          </section>
        )}
      </div>
    </section>
  );
}
