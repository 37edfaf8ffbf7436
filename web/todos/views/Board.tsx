/** The status board: To do, Doing, Waiting and Done columns of cards; long columns render only the cards in sight. */
import { useRef, useState } from 'preact/hooks';
import { useDraggable } from '../../core/dnd';
import { openSheet } from '../../core/overlays/sheets';
import { Icon } from '../../core/ui/Icon';
import { weekdayDate } from '../../data/clock';
import { todoReminderMoment } from '../../data/ops/reminderRules';
import { clock } from '../../data/clock';
import { dispatch } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import type { ItemRec, TodoView } from '../../data/types';
import { todoSource } from '../dnd/rowDrag';
import { openTodoMenu } from '../rowMenu';
import { contextOf, isOverdue, rowDayLabel } from '../model';
import { deleteTodo, toggleTodo } from '../todoActions';
import { openWhen } from '../when/whenStore';
import { toggle } from '../selection/selection';
import { changeSelection } from '../selection/selectionActions';
import type { BoardColumn } from './groups';
import { openRowMenu, moveTodo } from './listKeys';
import { focusedRow, selection } from './pageState';
import { isCollapsed, setCollapsed } from './prefs';
import { visibleSpans, WINDOW_FROM } from './windowing';
import type { TodoViewRef } from './views';

const CARD_HEIGHT = 68;
const STATUS_ORDER = ['todo', 'doing', 'waiting', 'done'] as const;

function initials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  return words.length ? words.slice(0, 2).map((w) => [...w][0]!.toUpperCase()).join('') : '?';
}

function Card({ todo, order }: { todo: TodoView; order: readonly string[] }) {
  const state = appState.state.value;
  const today = appState.today.value;
  const context = contextOf(todo, state);
  const day = rowDayLabel(todo, today);
  const reminder = !todo.done ? todoReminderMoment(todo.reminder, todo.day, todo.time) : undefined;
  const people = todo.rovivi.map((id) => state.recs.get(id)?.title ?? '').filter((t) => t !== undefined);
  const selected = selection.value.ids.includes(todo.id);
  const card = useRef<HTMLLIElement>(null);
  useDraggable(card, { ...todoSource(todo.id, (at) => openTodoMenu(at, todo, state.recs.get(todo.id) as ItemRec | undefined, () => openSheet('todo', { id: todo.id }))), card: true });
  return (
    <li
      ref={card}
      class={`todo-card${todo.done ? ' done' : ''}${selected ? ' selected' : ''}`}
      data-dnd-id={todo.id}
      tabIndex={focusedRow.value === todo.id ? 0 : -1}
      aria-selected={selected}
      onFocus={(e) => e.target === e.currentTarget && (focusedRow.value = todo.id)}
      onClick={(e) => {
        if ((e.target as HTMLElement).closest('button, a, input')) return;
        if (e.shiftKey || e.ctrlKey || e.metaKey) changeSelection(toggle(selection.peek(), todo.id), order);
        else openSheet('todo', { id: todo.id });
      }}
    >
      <button type="button" class={todo.done ? 'todo-check checked' : 'todo-check'} role="checkbox" aria-checked={!!todo.done} aria-label={todo.done ? 'Reopen' : 'Done'} onClick={() => void toggleTodo(todo)}>
        {todo.done && <Icon name="check" size={12} />}
      </button>
      <div class="card-main">
        <span class="todo-text">{todo.text}</span>
        <span class="todo-meta">
          {context && (
            <span class="todo-context">
              {context.color && <span class={`color-square color-${context.color}`} aria-hidden="true" />}
              {context.name}
            </span>
          )}
          {day && <span class={isOverdue(todo, today) ? 'todo-day overdue' : 'todo-day'}>{day}</span>}
          {reminder && (
            <span class="todo-bell">
              <Icon name="bell" size={12} />
              {reminder.slice(0, 10) === todo.day ? reminder.slice(11, 16) : `${weekdayDate(reminder.slice(0, 10), today)} ${reminder.slice(11, 16)}`}
            </span>
          )}
          {todo.deadline && <span class="todo-deadline">⚑ {weekdayDate(todo.deadline, today)}</span>}
          {state.bodies.get(todo.id) && <Icon name="note" size={12} />}
          {people.slice(0, 3).map((name, i) => (
            <span key={i} class="card-person" title={name}>
              {initials(name)}
            </span>
          ))}
          {people.length > 3 && <span class="card-person">+{people.length - 3}</span>}
        </span>
      </div>
      <button type="button" class="icon-button todo-more" aria-label="More" onClick={(e) => openRowMenu(e.currentTarget as HTMLElement, todo, order)}>
        <Icon name="more" size={14} />
      </button>
    </li>
  );
}

function onCardKey(event: KeyboardEvent, columns: readonly BoardColumn[], order: readonly string[]) {
  const card = (event.target as HTMLElement).closest<HTMLElement>('[data-dnd-id]');
  if (!card || (event.target as HTMLElement).closest('input')) return;
  const id = card.dataset.dndId!;
  const c = columns.findIndex((col) => col.todos.some((t) => t.id === id));
  const column = columns[c]!;
  const at = column.todos.findIndex((t) => t.id === id);
  const todo = column.todos[at]!;
  const mod = event.ctrlKey || event.metaKey;
  const focus = (next?: TodoView) => next && (focusedRow.value = next.id);
  const neighbour = (step: 1 | -1) => {
    for (let i = c + step; i >= 0 && i < columns.length; i += step) {
      const todos = columns[i]!.todos;
      if (todos.length) return todos[Math.min(at, todos.length - 1)];
    }
    return undefined;
  };
  const key = event.key;
  if ((key === 'ArrowLeft' || key === 'ArrowRight') && (mod || event.shiftKey)) {
    const status = STATUS_ORDER[c + (key === 'ArrowRight' ? 1 : -1)];
    if (status) void dispatch('todo.move', { id, status, at: clock.iso() });
  } else if (key === 'ArrowLeft' || key === 'ArrowRight') focus(neighbour(key === 'ArrowRight' ? 1 : -1));
  else if ((key === 'ArrowUp' || key === 'ArrowDown') && event.altKey && event.shiftKey && column.status !== 'done') {
    moveTodo({ key: column.status, label: column.label, todos: column.todos, drop: column.drop }, todo, key === 'ArrowUp' ? 'top' : 'bottom');
  } else if ((key === 'ArrowUp' || key === 'ArrowDown') && (mod || event.altKey) && column.status !== 'done') {
    moveTodo({ key: column.status, label: column.label, todos: column.todos, drop: column.drop }, todo, key === 'ArrowUp' ? 'up' : 'down');
  } else if (key === 'ArrowUp' || key === 'ArrowDown') focus(column.todos[at + (key === 'ArrowDown' ? 1 : -1)]);
  else if (key === 'Enter') openSheet('todo', { id });
  else if (key === 'd') void toggleTodo(todo);
  else if (key === 'w') openWhen(id, card);
  else if (key === 'Backspace' && mod) void deleteTodo(todo);
  else if (key === 'x') changeSelection(toggle(selection.peek(), id), order);
  else if (key === '.' || key === 'ContextMenu' || (key === 'F10' && event.shiftKey)) openRowMenu(card, todo, order);
  else return;
  event.preventDefault();
  event.stopPropagation();
  requestAnimationFrame(() => document.querySelector<HTMLElement>(`.todo-board [data-dnd-id="${CSS.escape(focusedRow.peek() ?? '')}"]`)?.focus());
}

function Column({ column, hidden, onHide, order }: { column: BoardColumn; hidden?: boolean; onHide?: (hide: boolean) => void; order: readonly string[] }) {
  const [top, setTop] = useState(0);
  const windowed = column.todos.length > WINDOW_FROM / 2;
  const span = windowed ? visibleSpans([column.todos.length], top, 900, CARD_HEIGHT)[0]! : { start: 0, end: column.todos.length };
  return (
    <section class="board-column" aria-label={column.label} data-dnd-target="todos.column" data-dnd-key={column.drop}>
      <h2 class="board-head">
        {column.label} <span class="todo-count">{column.todos.length}</span>
        {onHide && (
          <button type="button" class="link-button" onClick={() => onHide(!hidden)}>
            {hidden ? 'Show the last 7 days' : 'Hide'}
          </button>
        )}
      </h2>
      {!hidden && (
        <ul class="board-cards" onScroll={windowed ? (e) => setTop((e.currentTarget as HTMLElement).scrollTop - 40) : undefined}>
          {column.todos.length === 0 && column.empty && <li class="board-empty">{column.empty}</li>}
          {span.start > 0 && <li class="todo-spacer" aria-hidden="true" style={{ height: `${span.start * CARD_HEIGHT}px` }} />}
          {column.todos.slice(span.start, span.end).map((todo) => (
            <Card key={todo.id} todo={todo} order={order} />
          ))}
          {span.end < column.todos.length && <li class="todo-spacer" aria-hidden="true" style={{ height: `${(column.todos.length - span.end) * CARD_HEIGHT}px` }} />}
        </ul>
      )}
    </section>
  );
}

export function Board({ view, columns }: { view: TodoViewRef; columns: readonly BoardColumn[] }) {
  const doneKey = `todos.${view.key}.board.done`;
  const doneHidden = isCollapsed(doneKey, true);
  const order = columns.flatMap((c) => c.todos.map((t) => t.id));
  return (
    <div class="todo-board" role="region" aria-label="Board" onKeyDown={(e) => onCardKey(e, columns, order)}>
      {columns.map((column) => (
        <Column
          key={column.status}
          column={column}
          order={order}
          {...(column.status === 'done' ? { hidden: doneHidden, onHide: (hide: boolean) => setCollapsed(doneKey, hide) } : {})}
        />
      ))}
    </div>
  );
}
