// Applying a when-value from the interface: the window's runner, refusals as error toasts.

import { errorToast } from '../core/overlays/toasts';
import { dispatch } from '../data/pipeline';
import type { TodoView } from '../data/types';
import { askPermissionOnce } from './reminders/notifications';
import { applyWhen, sameReminder, type WhenValue } from './whenValue';

export function applyWhenValue(todo: TodoView, next: WhenValue): Promise<boolean> {
  // A browser asks for notification permission the first time the user adds a reminder.
  if (next.reminder && !sameReminder(todo.reminder, next.reminder)) void askPermissionOnce();
  return applyWhen(dispatch, todo, next, (error) => errorToast(error));
}
