/** The todo list beside the calendar: quick add, the todo groups, rows that can be dragged onto the grid. */
import { useEffect } from 'preact/hooks';
import { openMenu, type MenuItem } from '../../core/overlays/menu';
import { openSheet } from '../../core/overlays/sheets';
import { router } from '../../core/router';
import { pref, setPref } from '../../core/workspace/data';
import { addDays, weekdayDate } from '../../data/clock';
import { shortName } from '../../data/model/naming';
import { appState } from '../../data/state/app';
import { QuickAdd } from '../../todos/QuickAdd';
import { TodoRow } from '../../todos/TodoRow';
import { listContexts, todoList } from './listModel';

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

  // A route naming a todo scrolls to its row and opens it.
  useEffect(() => {
    if (!focusTodo) return;
    document.querySelector(`[data-todo="${CSS.escape(focusTodo)}"]`)?.scrollIntoView({ block: 'nearest' });
    openSheet('todo', { id: focusTodo });
  }, [focusTodo]);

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
      <div class="plan-todos-list">
        {list.open === 0 && <p class="todos-empty">{contextRec ? `No open todos for ${shortName(contextRec)}.` : 'No open todos.'}</p>}
        {list.groups.map((group) => (
          <section key={group.key} class={group.warning ? 'todo-group warning' : 'todo-group'} aria-label={group.label}>
            <h3 class="todo-group-head">
              {group.label} <span class="todo-count">{group.todos.length}</span>
            </h3>
            <ul class="todo-list" role="list">
              {group.todos.map((todo) => (
                <TodoRow key={todo.id} todo={todo} />
              ))}
            </ul>
          </section>
        ))}
        {!hideDone && list.done.length > 0 && (
          <section class="todo-group" aria-label="Done">
            <h3 class="todo-group-head">
              <button type="button" class="plan-fold" aria-expanded={!folded} onClick={() => setCollapsedDone(!folded)}>
                Done <span class="todo-count">{list.done.length}</span>
              </button>
            </h3>
            {!folded && (
              <ul class="todo-list" role="list">
                {list.done.slice(0, 50).map((todo) => (
                  <TodoRow key={todo.id} todo={todo} />
                ))}
              </ul>
            )}
          </section>
        )}
      </div>
    </section>
  );
}
