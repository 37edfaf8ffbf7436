// Keys on a focused row of the todo list: moving the focus, acting on the
// row, moving it within its group, and the selection keys.

import { openMenu } from '../../core/overlays/menu';
import { dispatch } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import type { ItemRec, TodoView } from '../../data/types';
import { openRow } from '../openRow';
import { openSnoozeMenu, openTodoMenu } from '../rowMenu';
import { deleteTodo, toggleTodo } from '../todoActions';
import { openWhen } from '../when/whenStore';
import { all, clear, extend, toggle } from '../selection/selection';
import { changeSelection } from '../selection/selectionActions';
import { openSelectionMenu } from '../selection/bulkRun';
import type { ListGroup } from './groups';
import { focusedRow, selection } from './pageState';
import { listRowMenuItems } from './listRowMenu';
import { rankForMove, type RankMove } from './rankMoves';
import type { TodoViewRef } from './views';

export interface ListContext {
  view: TodoViewRef;
  groups: readonly ListGroup[];
  /** The ids of the rows the list shows, in order. */
  order: readonly string[];
  counts: readonly number[];
}

const isTyping = (el: EventTarget | null) => el instanceof HTMLElement && !!el.closest('input, textarea, select, [contenteditable="true"]');

function groupOf(ctx: ListContext, id: string): ListGroup | undefined {
  return ctx.groups.find((g) => g.todos.some((t) => t.id === id));
}

export function moveTodo(group: ListGroup, todo: TodoView, move: RankMove): void {
  const rank = rankForMove(group.todos, todo.id, move);
  if (rank) void dispatch('todo.move', { id: todo.id, rank });
}

/** Opens the row's menu, or the bulk menu when the row is part of a selection of several. */
export function openRowMenu(at: HTMLElement | { x: number; y: number }, todo: TodoView, order: readonly string[], group?: ListGroup): void {
  if (openSelectionMenu(at, todo.id, order)) return;
  if (group && at instanceof HTMLElement) {
    openMenu(at, listRowMenuItems(at, todo, group, order), { label: 'Todo' });
    return;
  }
  const item = appState.state.peek().recs.get(todo.id) as ItemRec | undefined;
  openTodoMenu(at, todo, item, () => (openRow.value = { id: todo.id, text: todo.text, notes: appState.state.peek().bodies.get(todo.id) ?? '' }));
}

export function onListKey(event: KeyboardEvent, ctx: ListContext): void {
  const rowEl = (event.target as HTMLElement).closest<HTMLElement>('[data-dnd-id]');
  if (!rowEl || isTyping(event.target) || rowEl.classList.contains('expanded')) return;
  const id = rowEl.dataset.dndId!;
  const todo = ctx.groups.flatMap((g) => g.todos).find((t) => t.id === id);
  if (!todo) return;
  const mod = event.ctrlKey || event.metaKey;
  const key = event.key;
  const at = ctx.order.indexOf(id);
  const focus = (next: string | undefined) => {
    if (next) focusedRow.value = next;
  };
  const group = groupOf(ctx, id);
  const line = group ? group.todos.map((t) => t.id).filter((x) => ctx.order.includes(x)) : ctx.order;
  let handled = true;

  if ((key === 'ArrowDown' || key === 'ArrowUp') && event.shiftKey && !event.altKey) {
    const { selection: next, focus: to } = extend(selection.peek(), id, key === 'ArrowDown' ? 1 : -1, mod ? line : ctx.order, mod);
    changeSelection(next, ctx.order);
    focus(to);
  } else if ((key === 'ArrowDown' || key === 'ArrowUp') && event.altKey && event.shiftKey) {
    if (group) moveTodo(group, todo, key === 'ArrowUp' ? 'top' : 'bottom');
  } else if ((key === 'ArrowDown' || key === 'ArrowUp') && (mod || event.altKey)) {
    if (group) moveTodo(group, todo, key === 'ArrowUp' ? 'up' : 'down');
  } else if (key === 'j' || key === 'ArrowDown') focus(ctx.order[at + 1]);
  else if (key === 'k' || key === 'ArrowUp') focus(ctx.order[at - 1]);
  else if (key === 'Enter' || key === 'e') {
    openRow.value = { id, text: todo.text, notes: appState.state.peek().bodies.get(id) ?? '' };
    if (key === 'e') requestAnimationFrame(() => rowEl.querySelector<HTMLInputElement>('.todo-text-input')?.select());
  } else if (key === 'd') void toggleTodo(todo);
  else if (key === 'w') openWhen(id, rowEl);
  else if (key === 'h' && !todo.done) openSnoozeMenu(rowEl, todo);
  else if (key === 'Backspace' && mod) void deleteTodo(todo);
  else if (key === 'x') changeSelection(toggle(selection.peek(), id), ctx.order);
  else if (key.toLowerCase() === 'a' && mod && !event.altKey) changeSelection(all(ctx.order), ctx.order);
  else if (key === 'Escape' && selection.peek().ids.length > 0) changeSelection(clear(), ctx.order);
  else if (key === '.' || key === 'ContextMenu' || (key === 'F10' && event.shiftKey)) openRowMenu(rowEl, todo, ctx.order, group);
  else handled = false;
  if (handled) {
    event.preventDefault();
    event.stopPropagation();
  }
}

