// The page's selection as the drag sees it: a dragged row that is selected
// takes the whole selection along.

import { selection } from '../views/pageState';

/** The selected todo ids of the todos page (none elsewhere). */
export function selectedTodoIds(): readonly string[] {
  return selection.peek().ids;
}

/** What a drag or "Move to…" of this row moves: the selection when the row is part of it, else the row. */
export function idsToMove(id: string): readonly string[] {
  const selected = selectedTodoIds();
  return selected.includes(id) ? selected : [id];
}
