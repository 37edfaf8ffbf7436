// The calls the todo rows, strip and sheet make; each goes through the
// window's operation runner, whose toasts show the outcome.

import { confirm } from '../core/overlays/confirm';
import { clock } from '../data/clock';
import { dispatch } from '../data/pipeline';
import type { DateTime, TodoView } from '../data/types';
import { askPermissionOnce } from './reminders/notifications';
import { snoozeUntil, type SnoozeKey } from './reminders/presets';
import type { Reminder } from './whenValue';

const ok = (result: unknown) => result !== undefined;

export const toggleTodo = (todo: TodoView) => dispatch('todo.toggle', { id: todo.id, at: clock.iso() }).then(ok);

/** A changed, non-blank text is saved; a blank one leaves the stored text. */
export async function saveText(todo: TodoView, text: string): Promise<boolean> {
  const trimmed = text.trim();
  if (!trimmed || trimmed === todo.text) return true;
  return ok(await dispatch('todo.edit', { id: todo.id, text: trimmed }, { quiet: true }));
}

export const saveNotes = (todo: TodoView, notes: string) =>
  dispatch('prop.set', { id: todo.id, key: 'notes', value: notes }, { quiet: true }).then(ok);

export const snoozeTodo = (todo: TodoView, key: SnoozeKey) =>
  dispatch('todo.snooze', { id: todo.id, until: snoozeUntil(key, clock.iso()) }).then(ok);

export const snoozeTodoUntil = (todo: TodoView, until: DateTime) => dispatch('todo.snooze', { id: todo.id, until }).then(ok);

export const unplanTodo = (todo: TodoView) => dispatch('todo.unplan', { id: todo.id }).then(ok);

/** Sets or clears the reminder; a browser asks for notification permission the first time one is set. */
export async function remindTodo(todo: TodoView, reminder: Reminder | null): Promise<boolean> {
  if (reminder) void askPermissionOnce();
  return ok(await dispatch('todo.remind', { id: todo.id, reminder }));
}

export const setTodoProp = (todo: TodoView, key: string, value: unknown) =>
  dispatch('prop.set', { id: todo.id, key, value }, { quiet: true }).then(ok);

export const setStatus = (todo: TodoView, status: string) =>
  dispatch('todo.move', { id: todo.id, status, at: clock.iso() }).then(ok);

export const removeFromTodos = (todo: TodoView) => dispatch('task.clear', { id: todo.id }).then(ok);

export async function deleteTodo(todo: TodoView): Promise<boolean> {
  const answer = await confirm({ title: 'Delete todo?', text: `“${todo.text}” will be deleted.`, confirm: 'Delete', danger: true });
  if (!answer.ok) return false;
  return ok(await dispatch('delete', { id: todo.id }));
}
