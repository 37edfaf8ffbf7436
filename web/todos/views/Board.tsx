/** The status board: To do, Doing, Waiting and Done columns of cards; long columns render only the cards in sight. */
import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { useDraggable } from '../../core/dnd';
import { openSheet } from '../../core/overlays/sheets';
import { Icon } from '../../core/ui/Icon';
import { weekdayDate } from '../../data/clock';
import { todoReminderMoment } from '../../data/ops/reminderRules';
import { appState } from '../../data/state/app';
import type { TodoView } from '../../data/types';
import { todoSource } from '../dnd/rowDrag';
import { contextOf, isOverdue, rowDayLabel } from '../model';
import { toggle } from '../selection/selection';
import { changeSelection } from '../selection/selectionActions';
import { onCardKey, openCardMenu, type BoardContext } from './boardKeys';
import { CardText } from './CardText';
import { editingCard, flashedCard, takeFocusOnMount, tickingCard, toggleCard } from './cardActions';
import type { BoardColumn } from './groups';
import { focusedRow, selection } from './pageState';
import { isCollapsed, setCollapsed } from './prefs';
import { visibleSpans, WINDOW_FROM } from './windowing';
import type { TodoViewRef } from './views';

const CARD_HEIGHT = 68;

function initials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  return words.length ? words.slice(0, 2).map((w) => [...w][0]!.toUpperCase()).join('') : '?';
}

function Card({ todo, ctx }: { todo: TodoView; ctx: BoardContext }) {
  const state = appState.state.value;
  const today = appState.today.value;
  const context = contextOf(todo, state);
  const day = rowDayLabel(todo, today);
  const reminder = !todo.done ? todoReminderMoment(todo.reminder, todo.day, todo.time) : undefined;
  const people = todo.rovivi.map((id) => state.recs.get(id)?.title ?? '').filter((t) => t !== undefined);
  const selected = selection.value.ids.includes(todo.id);
  const ticked = !!todo.done || tickingCard.value === todo.id;
  const editing = editingCard.value === todo.id;
  const card = useRef<HTMLLIElement>(null);
  useDraggable(card, { ...todoSource(todo.id, (at) => openCardMenu(at, todo.id, ctx)), card: true });
  // A card that moved to another column while focused keeps the focus there.
  useLayoutEffect(() => {
    if (takeFocusOnMount(todo.id) && (!document.activeElement || document.activeElement === document.body)) card.current?.focus();
  }, []);
  return (
    <li
      ref={card}
      class={`todo-card${ticked ? ' done' : ''}${selected ? ' selected' : ''}`}
      data-dnd-id={todo.id}
      data-dnd-dropped={flashedCard.value === todo.id ? '' : undefined}
      tabIndex={focusedRow.value === todo.id ? 0 : -1}
      aria-selected={selected}
      onFocus={(e) => e.target === e.currentTarget && (focusedRow.value = todo.id)}
      onClick={(e) => {
        if ((e.target as HTMLElement).closest('button, a, input')) return;
        if (e.shiftKey || e.ctrlKey || e.metaKey) changeSelection(toggle(selection.peek(), todo.id), ctx.order);
        else openSheet('todo', { id: todo.id });
      }}
    >
      <button type="button" class={ticked ? 'todo-check checked' : 'todo-check'} role="checkbox" aria-checked={ticked} aria-label={todo.done ? 'Reopen' : 'Done'} onClick={() => void toggleCard(todo, ctx.doneShown)}>
        {ticked && <Icon name="check" size={12} />}
      </button>
      <div class="card-main">
        {editing ? <CardText todo={todo} onDone={() => card.current?.focus()} /> : <span class="todo-text">{todo.text}</span>}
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
      <button type="button" class="icon-button todo-more" aria-label="More" onClick={(e) => openCardMenu(e.currentTarget as HTMLElement, todo.id, ctx)}>
        <Icon name="more" size={14} />
      </button>
    </li>
  );
}

function Column({ column, hidden, onHide, ctx }: { column: BoardColumn; hidden?: boolean; onHide?: (hide: boolean) => void; ctx: BoardContext }) {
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
            <Card key={todo.id} todo={todo} ctx={ctx} />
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
  const ctx: BoardContext = { columns, order: columns.flatMap((c) => c.todos.map((t) => t.id)), doneShown: !doneHidden };
  return (
    <div
      class="todo-board"
      role="region"
      aria-label="Board"
      onKeyDown={(e) => onCardKey(e, ctx)}
      onContextMenu={(e) => {
        const card = (e.target as HTMLElement).closest<HTMLElement>('[data-dnd-id]');
        if (!card || (e.target as HTMLElement).closest('input')) return;
        e.preventDefault();
        openCardMenu({ x: e.clientX, y: e.clientY }, card.dataset.dndId!, ctx);
      }}
    >
      {columns.map((column) => (
        <Column
          key={column.status}
          column={column}
          ctx={ctx}
          {...(column.status === 'done' ? { hidden: doneHidden, onHide: (hide: boolean) => setCollapsed(doneKey, hide) } : {})}
        />
      ))}
    </div>
  );
}
