// Keys on a focused row of the calendar's todo list.

import { appState } from '../../data/state/app';
import type { ItemRec, TodoView } from '../../data/types';
import { openRow } from '../../todos/openRow';
import { openSnoozeMenu, openTodoMenu } from '../../todos/rowMenu';
import { deleteTodo, toggleTodo } from '../../todos/todoActions';
import { openWhen } from '../../todos/when/whenStore';

const isTyping = (el: EventTarget | null) => el instanceof HTMLElement && !!el.closest('input, textarea, select, [contenteditable="true"]');

function expand(todo: TodoView): void {
  openRow.value = { id: todo.id, text: todo.text, notes: appState.state.peek().bodies.get(todo.id) ?? '' };
}

/**
 * j/↓ and k/↑ move the focus (`focus` is handed the next row's id), Enter or e
 * opens, d or x toggles done, w picks a date, h snoozes, Ctrl/⌘+Backspace
 * deletes, and ".", Shift+F10 or the Menu key open the row's menu.
 */
export function onColumnKey(event: KeyboardEvent, todos: readonly TodoView[], focus: (id: string) => void): void {
  const row = (event.target as HTMLElement).closest<HTMLElement>('[data-todo]');
  if (!row || isTyping(event.target) || row.classList.contains('expanded') || event.altKey) return;
  const at = todos.findIndex((t) => t.id === row.dataset.todo);
  const todo = todos[at];
  if (!todo) return;
  const key = event.key;
  const mod = event.ctrlKey || event.metaKey;
  let handled = true;
  if (key === 'j' || key === 'ArrowDown') {
    const next = todos[at + 1];
    if (next) focus(next.id);
  } else if (key === 'k' || key === 'ArrowUp') {
    const previous = todos[at - 1];
    if (previous) focus(previous.id);
  } else if (key === 'Backspace' && mod) void deleteTodo(todo);
  else if (mod) handled = false;
  else if (key === 'Enter' || key === 'e') {
    expand(todo);
    if (key === 'e') requestAnimationFrame(() => row.querySelector<HTMLInputElement>('.todo-text-input')?.select());
  } else if (key === 'd' || key === 'x') void toggleTodo(todo);
  else if (key === 'w') openWhen(todo.id, row);
  else if (key === 'h' && !todo.done) openSnoozeMenu(row, todo);
  else if (key === '.' || key === 'ContextMenu' || (key === 'F10' && event.shiftKey)) {
    const item = appState.state.peek().recs.get(todo.id) as ItemRec | undefined;
    openTodoMenu(row, todo, item, () => expand(todo));
  } else handled = false;
  if (handled) {
    event.preventDefault();
    event.stopPropagation();
  }
}
