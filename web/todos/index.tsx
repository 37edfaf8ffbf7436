// What the todos feature contributes to the shell. The main module calls
// `registerTodos` in its fixed order and `startTodos` once the page is up.

import { render } from 'preact';
import { registerTargets } from '../core/dnd';
import type { UiRegistry } from '../core/registry/ui';
import { TODO_TARGETS } from './dnd/targets';
import { runReminders } from './reminders/run';
import { WhenPopoverHost } from './when/WhenPopover';

export { TODO_COMMANDS, TODOS_ENTRY, currentTodosCommand } from './commands';
export { badgeCount } from './model';

export function registerTodos(ui: UiRegistry): void {
  ui.page('todos', () => import('./TodosPage'));
  ui.sheet('todo', () => import('./TodoSheet'));
  ui.sheet('reminder', () => import('./reminders/AddReminderSheet'));
  registerTargets(TODO_TARGETS);
}

/** The sections this feature fills on record pages. */
export const todoSections: Readonly<Record<string, () => Promise<{ default: any }>>> = {
  todos: () => import('./TodosSection'),
  reminders: () => import('./reminders/RemindersSection'),
};

/** Mounts the when popover and runs the reminder scheduler of this window. */
export function startTodos(): () => void {
  const host = document.createElement('div');
  host.className = 'when-popover-host';
  document.body.append(host);
  render(<WhenPopoverHost />, host);
  return runReminders();
}
