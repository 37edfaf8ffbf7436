// Keys and the menu of a focused board card: moving the focus between cards
// and columns, moving the todo to another status or within its column, and
// acting on it.

import { openMenu } from '../../core/overlays/menu';
import { openSheet } from '../../core/overlays/sheets';
import { dispatch } from '../../data/pipeline';
import type { TodoView } from '../../data/types';
import { isMoveToKey, moveTodoTo } from '../dnd/rowDrag';
import { deleteTodo } from '../todoActions';
import { openWhen } from '../when/whenStore';
import { toggle } from '../selection/selection';
import { changeSelection } from '../selection/selectionActions';
import { openSelectionMenu } from '../selection/bulkRun';
import { editingCard, moveCard, toggleCard } from './cardActions';
import { cardMenuItems } from './cardMenu';
import type { BoardColumn } from './groups';
import { moveTodo } from './listKeys';
import { focusedRow, selection } from './pageState';

export interface BoardContext {
  columns: readonly BoardColumn[];
  /** The ids of the cards, column by column. */
  order: readonly string[];
  doneShown: boolean;
}

const STATUS_ORDER = ['todo', 'doing', 'waiting', 'done'] as const;

const asGroup = (column: BoardColumn) => ({ key: column.status, label: column.label, todos: column.todos, drop: column.drop });

function locate(ctx: BoardContext, id: string): { column: BoardColumn; c: number; at: number; todo: TodoView } | undefined {
  const c = ctx.columns.findIndex((col) => col.todos.some((t) => t.id === id));
  const column = ctx.columns[c];
  if (!column) return undefined;
  const at = column.todos.findIndex((t) => t.id === id);
  return { column, c, at, todo: column.todos[at]! };
}

/** The card's menu "Card", or the selection's menu when the card is one of several selected. */
export function openCardMenu(at: HTMLElement | { x: number; y: number }, id: string, ctx: BoardContext): void {
  const found = locate(ctx, id);
  if (!found) return;
  if (openSelectionMenu(at, id, ctx.order)) return;
  const { todo, column } = found;
  const anchor = at instanceof HTMLElement ? at : undefined;
  const items = cardMenuItems(todo, column, {
    status: (status) => void moveCard(todo, status, ctx.doneShown),
    select: () => changeSelection(toggle(selection.peek(), id), ctx.order),
    moveTo: () => moveTodoTo(id, anchor),
    rank: (rank) => void dispatch('todo.move', { id, rank }),
    when: () => openWhen(id, anchor ?? document.body),
    open: () => openSheet('todo', { id }),
    toggle: () => void toggleCard(todo, ctx.doneShown),
    remove: () => void deleteTodo(todo),
  });
  openMenu(at, items, { label: 'Card' });
}

export function onCardKey(event: KeyboardEvent, ctx: BoardContext): void {
  const card = (event.target as HTMLElement).closest<HTMLElement>('[data-dnd-id]');
  if (!card || (event.target as HTMLElement).closest('input')) return;
  const id = card.dataset.dndId!;
  const found = locate(ctx, id);
  if (!found) return;
  const { column, c, at, todo } = found;
  const mod = event.ctrlKey || event.metaKey;
  const focus = (next?: TodoView) => next && (focusedRow.value = next.id);
  const neighbour = (step: 1 | -1) => {
    for (let i = c + step; i >= 0 && i < ctx.columns.length; i += step) {
      const todos = ctx.columns[i]!.todos;
      if (todos.length) return todos[Math.min(at, todos.length - 1)];
    }
    return undefined;
  };
  const key = event.key;
  if (key === 'e' && !mod && !event.altKey) {
    // The text field takes the focus; nothing may hand it back to the card.
    event.preventDefault();
    event.stopPropagation();
    editingCard.value = id;
    return;
  }
  const vertical = key === 'ArrowUp' || key === 'ArrowDown';
  if ((key === 'ArrowLeft' || key === 'ArrowRight') && (mod || event.shiftKey)) {
    const status = STATUS_ORDER[c + (key === 'ArrowRight' ? 1 : -1)];
    if (status) void moveCard(todo, status, ctx.doneShown);
  } else if (key === 'ArrowLeft' || key === 'ArrowRight') focus(neighbour(key === 'ArrowRight' ? 1 : -1));
  else if (vertical && event.altKey && event.shiftKey && column.status !== 'done') moveTodo(asGroup(column), todo, key === 'ArrowUp' ? 'top' : 'bottom');
  else if (vertical && (mod || event.altKey) && column.status !== 'done') moveTodo(asGroup(column), todo, key === 'ArrowUp' ? 'up' : 'down');
  else if (vertical) focus(column.todos[at + (key === 'ArrowDown' ? 1 : -1)]);
  else if (key === 'Enter') openSheet('todo', { id });
  else if (key === 'd') void toggleCard(todo, ctx.doneShown);
  else if (isMoveToKey(event)) moveTodoTo(id, card);
  else if (key === 'w') openWhen(id, card);
  else if (key === 'Backspace' && mod) void deleteTodo(todo);
  else if (key === 'x') changeSelection(toggle(selection.peek(), id), ctx.order);
  else if (key === '.' || key === 'ContextMenu' || (key === 'F10' && event.shiftKey)) openCardMenu(card, id, ctx);
  else return;
  event.preventDefault();
  event.stopPropagation();
  requestAnimationFrame(() => document.querySelector<HTMLElement>(`.todo-board [data-dnd-id="${CSS.escape(focusedRow.peek() ?? '')}"]`)?.focus());
}
