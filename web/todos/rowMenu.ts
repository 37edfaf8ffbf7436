// The todo row's "Todo" menu and the short snooze menu of swipes.

import type { MenuItem } from '../core/overlays/menu';
import { openMenu } from '../core/overlays/menu';
import { router } from '../core/router';
import { idRest } from '../data/model/ids';
import { routes } from '../data/model/routes';
import { hasOutsideTime } from '../data/records/item';
import type { ItemRec, TodoView } from '../data/types';
import { SNOOZE_PRESETS } from './reminders/presets';
import { moveTodoTo } from './dnd/rowDrag';
import { shortSnoozeItems } from './reminders/reminderMenu';
import { deleteTodo, snoozeTodo, snoozeTodoUntil, unplanTodo } from './todoActions';

export function todoMenuItems(todo: TodoView, item: ItemRec | undefined, edit: () => void): MenuItem[] {
  const outside = item ? hasOutsideTime(item) : false;
  const items: MenuItem[] = [
    { id: 'edit', label: 'Edit', kbd: 'e', run: edit },
    ...SNOOZE_PRESETS.map((preset) => ({ id: `snooze-${preset.key}`, label: `Snooze · ${preset.label}`, run: () => void snoozeTodo(todo, preset.key) })),
  ];
  if (todo.day && !outside) items.push({ id: 'unplan', label: 'Remove date', run: () => void unplanTodo(todo) });
  items.push({ id: 'move-to', label: 'Move to…', kbd: 'm', run: () => moveTodoTo(todo.id) });
  items.push({ id: 'calendar', label: 'Open in calendar', run: () => router.go(routes.todo(idRest(todo.id))) });
  if (!outside) {
    items.push({ separator: true }, { id: 'delete', label: 'Delete', kbd: 'mod+backspace', danger: true, run: () => void deleteTodo(todo) });
  }
  return items;
}

export function openTodoMenu(at: HTMLElement | { x: number; y: number }, todo: TodoView, item: ItemRec | undefined, edit: () => void): void {
  openMenu(at, todoMenuItems(todo, item, edit), { label: 'Todo' });
}

/** The short snooze menu of a swipe: "Tomorrow 09:00", "Next week", and "Pick…" for a day of one's own. */
export function openSnoozeMenu(at: HTMLElement | { x: number; y: number }, todo: TodoView): void {
  openMenu(at, shortSnoozeItems((until) => void snoozeTodoUntil(todo, until)), { label: 'Snooze' });
}
