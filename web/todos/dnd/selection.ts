// The page's selection as the drag sees it: a dragged row that is selected
// takes the whole selection along. The page's selection model plugs itself in.

let source: () => readonly string[] = () => [];

/** The selected todo ids; none until the page's selection model is connected. */
export function selectedTodoIds(): readonly string[] {
  return source();
}

/** Connects the page's selection; the answer disconnects it. */
export function connectSelection(selected: () => readonly string[]): () => void {
  source = selected;
  return () => {
    if (source === selected) source = () => [];
  };
}

/** What a drag or "Move to…" of this row moves: the selection when the row is part of it, else the row. */
export function idsToMove(id: string): readonly string[] {
  const selected = selectedTodoIds();
  return selected.includes(id) ? selected : [id];
}
