/** One todo: check, text, meta line and "More"; a click expands it in place for editing. */
import { useEffect, useRef, useState } from 'preact/hooks';
import { dragPhase, useDraggable } from '../core/dnd';
import { RANK, registerLayer } from '../core/overlays/layers';
import { Icon } from '../core/ui/Icon';
import { phone } from '../core/workspace/layout';
import { openSheet } from '../core/overlays/sheets';
import { weekdayDate } from '../data/clock';
import { route } from '../data/model/naming';
import { todoReminderMoment } from '../data/ops/reminderRules';
import { workspace } from '../data/pipeline';
import { appState } from '../data/state/app';
import type { ItemRec, TodoView } from '../data/types';
import { DetailStrip } from './DetailStrip';
import { isMoveToKey, moveTodoTo, todoSource } from './dnd/rowDrag';
import { editDraft, openRow } from './openRow';
import { contextOf, isOverdue, rowDayLabel, STATUS_LABEL, statusOf } from './model';
import { openSnoozeMenu, openTodoMenu } from './rowMenu';
import { swallowGestureClick, SwipeTracker, SWALLOW_MS } from './swipe';
import { saveNotes, saveText, toggleTodo } from './todoActions';

export const TICK_MS = 600;

interface RowProps {
  todo: TodoView;
  showContext?: boolean;
  showStatus?: boolean;
  /** Expanded from the start (a todo focused by the address). */
  open?: boolean;
  onCollapse?: () => void;
  /** In a selectable list: whether the row is selected, and its selection box's toggle. */
  selection?: { selected: boolean; onToggle: (event: MouseEvent) => void };
  /** Extra attributes of the row element (list role, tab stop, drop markers). */
  attrs?: Record<string, unknown>;
  /** Opens a menu of the list's own instead of the row's (the selection's); says whether it did. */
  listMenu?: (at: HTMLElement | { x: number; y: number }) => boolean;
}

const INTERACTIVE = 'a, button, input, textarea, select, [contenteditable="true"]';

export function TodoRow({ todo, showContext = true, showStatus = true, open = false, onCollapse, selection, attrs, listMenu }: RowProps) {
  const state = appState.state.value;
  const today = appState.today.value;
  const item = state.recs.get(todo.id) as ItemRec | undefined;
  const [ticking, setTicking] = useState(false);
  const notesNow = state.bodies.get(todo.id) ?? '';
  const draft = openRow.value?.id === todo.id ? openRow.value : undefined;
  const expanded = draft !== undefined;
  const text = draft?.text ?? todo.text;
  const notes = draft?.notes ?? notesNow;
  const expand = () => (openRow.value = { id: todo.id, text: todo.text, notes: notesNow });
  const [offset, setOffset] = useState(0);
  const row = useRef<HTMLLIElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const swallowUntil = useRef(0);

  const done = !!todo.done || ticking;
  const overdue = isOverdue(todo, today);
  const context = showContext ? contextOf(todo, state) : undefined;
  const dayLabel = rowDayLabel(todo, today);
  const reminderAt = !todo.done ? todoReminderMoment(todo.reminder, todo.day, todo.time) : undefined;
  const status = statusOf(todo);

  const collapse = async () => {
    const last = openRow.peek();
    if (last?.id !== todo.id) return;
    openRow.value = undefined;
    await Promise.all([saveText(todo, last.text), last.notes !== notesNow ? saveNotes(todo, last.notes) : true]);
    onCollapse?.();
  };

  useEffect(() => {
    if (open && !openRow.peek()) expand();
  }, [open]);

  useEffect(() => {
    if (!expanded) return;
    input.current?.focus();
    // The expanded row holds the "lifted" layer, so Escape reaches it first.
    const release = registerLayer(() => void collapse(), RANK.lifted);
    return release;
  }, [expanded]);

  useEffect(() => {
    if (!expanded) return;
    return workspace.onFlush(async () => {
      if (!(await saveText(todo, text))) throw new Error('Could not save the task title');
      if (notes !== notesNow && !(await saveNotes(todo, notes))) throw new Error('Could not save the task notes');
    });
  }, [expanded, text, notes]);

  const check = async () => {
    if (todo.done) {
      await toggleTodo(todo);
      return;
    }
    setTicking(true);
    const shown = new Promise((resolve) => setTimeout(resolve, TICK_MS));
    await Promise.all([toggleTodo(todo), shown]);
    setTicking(false);
  };

  const onClick = (event: MouseEvent) => {
    if ((event.target as HTMLElement).closest(INTERACTIVE) || expanded) return;
    expand();
  };

  const edit = expand;
  const onKeyDown = (event: KeyboardEvent) => {
    if (!expanded) {
      if (isMoveToKey(event) && !(event.target as HTMLElement).closest('input, textarea, select, [contenteditable="true"]')) {
        event.preventDefault();
        moveTodoTo(todo.id, row.current ?? undefined);
      }
      return;
    }
    if (event.key === 'Escape' || (event.key === 'Enter' && (event.target === input.current || event.ctrlKey || event.metaKey))) {
      event.preventDefault();
      event.stopPropagation();
      void collapse();
    }
  };

  // Dragging, and a touch long press that opens the menu (the drag engine times it).
  useDraggable(row, todoSource(todo.id, (at) => {
    tracker.current?.release();
    tracker.current = undefined;
    setOffset(0);
    swallowUntil.current = Date.now() + SWALLOW_MS;
    swallowGestureClick();
    if (!listMenu?.(at)) openTodoMenu(at, todo, item, edit);
  }));

  // Swipes, in the phone layout only.
  const tracker = useRef<SwipeTracker>();
  const onPointerDown = (event: PointerEvent) => {
    if (!phone.value || event.button !== 0 || (event.target as HTMLElement).closest('input, textarea, select, [contenteditable="true"]')) return;
    const t = new SwipeTracker({ right: !todo.done, left: !todo.done, longPress: true });
    tracker.current = t;
    t.press(event.clientX, event.clientY, event.timeStamp);
  };
  const onPointerMove = (event: PointerEvent) => {
    const t = tracker.current;
    if (!t || t.state === 'done') return;
    if (dragPhase() === 'live') {
      // The row is being dragged, not swiped.
      tracker.current = undefined;
      setOffset(0);
      return;
    }
    t.move(event.clientX, event.clientY, event.timeStamp);
    if (t.state === 'swiping') {
      row.current?.setPointerCapture?.(event.pointerId);
      setOffset(t.offset);
    }
  };
  const onPointerUp = (event: PointerEvent) => {
    const t = tracker.current;
    tracker.current = undefined;
    if (!t) return;
    const action = t.release();
    setOffset(0);
    if (!action) return;
    swallowUntil.current = Date.now() + SWALLOW_MS;
    swallowGestureClick();
    if (action === 'right') void check();
    else openSnoozeMenu({ x: event.clientX, y: event.clientY }, todo);
  };

  const stateMarker = expanded ? 'open' : todo.done ? 'done' : overdue ? 'overdue' : undefined;
  return (
    <li
      {...attrs}
      ref={row}
      class={`todo-row${expanded ? ' expanded' : ''}${done ? ' done' : ''}${Math.abs(offset) >= 72 ? ' armed' : ''}${selection ? ' selectable' : ''}${selection?.selected ? ' selected' : ''}`}
      data-todo={todo.id}
      data-state={stateMarker}
      data-dnd-skip={expanded ? '' : undefined}
      style={offset ? { transform: `translateX(${offset}px)` } : undefined}
      onClick={onClick}
      onKeyDown={onKeyDown}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={() => {
        tracker.current = undefined;
        setOffset(0);
      }}
      onContextMenu={(event) => {
        // A touch long press also asks for the browser's menu; the row's own has opened.
        if (phone.value || Date.now() < swallowUntil.current) event.preventDefault();
      }}
    >
      {selection && (
        <input
          type="checkbox"
          class="todo-select"
          aria-label={`Select «${todo.text}»`}
          checked={selection.selected}
          onClick={(event) => {
            event.stopPropagation();
            selection.onToggle(event);
          }}
        />
      )}
      <button
        type="button"
        class={done ? 'todo-check checked' : 'todo-check'}
        role="checkbox"
        aria-checked={done}
        aria-label={todo.done ? 'Reopen' : 'Done'}
        onClick={() => void check()}
      >
        {done && <Icon name="check" size={12} />}
      </button>
      <div class="todo-main">
        {expanded ? (
          <div class="todo-edit">
            <input ref={input} class="todo-text-input" aria-label="Todo" value={text} onInput={(e) => editDraft({ text: (e.currentTarget as HTMLInputElement).value })} />
            <textarea class="todo-notes-input" rows={1} aria-label="Notes" placeholder="Notes" value={notes} onInput={(e) => editDraft({ notes: (e.currentTarget as HTMLTextAreaElement).value })} />
            <DetailStrip todo={todo} />
          </div>
        ) : (
          <span class="todo-text">
            {todo.text}
            {showStatus && !todo.done && (status === 'doing' || status === 'waiting') && <span class={`todo-status ${status}`}>{STATUS_LABEL[status]}</span>}
          </span>
        )}
        {!expanded && (
          <span class="todo-meta">
            {context && (
              <a class="todo-context" href={route(context.rec, state)}>
                {context.color && <span class={`color-square color-${context.color}`} aria-hidden="true" />}
                {context.name}
              </a>
            )}
            {dayLabel && <span class={overdue ? 'todo-day overdue' : 'todo-day'}>{dayLabel}</span>}
            {reminderAt && (
              <span class={todo.fired ? 'todo-bell fired' : 'todo-bell'} title={todo.fired ? 'Reminder fired' : 'Reminder'}>
                <Icon name="bell" size={12} />
                {reminderAt.slice(11, 16)}
              </span>
            )}
            {todo.deadline && <span class="todo-deadline">⚑ {weekdayDate(todo.deadline, today)}</span>}
            {notesNow && (
              <button type="button" class="todo-note-marker" aria-label="Notes" onClick={() => openSheet('todo', { id: todo.id })}>
                <Icon name="note" size={12} />
              </button>
            )}
          </span>
        )}
      </div>
      <button
        type="button"
        class="icon-button todo-more"
        aria-label="More"
        aria-haspopup="menu"
        onClick={(event) => listMenu?.(event.currentTarget as HTMLElement) || openTodoMenu(event.currentTarget as HTMLElement, todo, item, edit)}
      >
        <Icon name="more" size={14} />
      </button>
    </li>
  );
}
