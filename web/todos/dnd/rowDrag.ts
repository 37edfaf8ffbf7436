// Todo rows as draggables, and their keyboard "Move to…" (m, Ctrl/⌘+Shift+M).

import { openMoveTo, type DragSource } from '../../core/dnd';
import { selectedTodoIds, idsToMove } from './selection';
import { TODO_TARGET_IDS } from './targets';

/** The drag source of a todo row. */
export function todoSource(id: string, longPress: (at: { x: number; y: number }) => void): DragSource {
  return { id, group: selectedTodoIds, touch: true, longPress };
}

/** Opens "Move to…" for the row (and the selection it belongs to). */
export function moveTodoTo(id: string, at?: HTMLElement): void {
  openMoveTo(idsToMove(id), TODO_TARGET_IDS, at);
}

/** True for the keys that open "Move to…" on a focused row. */
export function isMoveToKey(event: KeyboardEvent): boolean {
  const mod = event.ctrlKey || event.metaKey;
  if (event.key === 'm' && !mod && !event.altKey && !event.shiftKey) return true;
  return mod && event.shiftKey && !event.altKey && event.key.toLowerCase() === 'm';
}
