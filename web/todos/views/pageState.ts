// What the todos page keeps per window beyond the route and the preferences:
// the selection of the current path, the focused row, the search and the live
// announcement (the views column keeps its own, in columnState).

import { signal } from '@preact/signals';
import { EMPTY_SELECTION, type TodoSelection } from '../selection/selection';

export const selection = signal<TodoSelection>(EMPTY_SELECTION);
/** The route path the selection belongs to; a new path starts an empty one. */
export const selectionPath = signal('');
export const focusedRow = signal<string | undefined>(undefined);
export const search = signal('');
export const searchOpen = signal(false);
export const announcement = signal('');
/** Set by "Add one" and the n key: the quick-add line takes the focus. */
export const focusQuickAdd = signal(0);

export function announce(text: string): void {
  // The same text twice would not be read again; a trailing blank makes it new.
  announcement.value = announcement.peek() === text ? `${text} ` : text;
}

export function resetForPath(path: string): void {
  if (selectionPath.peek() === path) return;
  selectionPath.value = path;
  selection.value = EMPTY_SELECTION;
  focusedRow.value = undefined;
  search.value = '';
  searchOpen.value = false;
}
