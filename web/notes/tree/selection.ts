// The multi-selection of a sidebar panel: toggles, ranges from the last
// toggled row, and shrinking to the rows still shown.

export interface Selection {
  ids: ReadonlySet<string>;
  /** The row the next range starts from. */
  anchor?: string;
}

export const EMPTY: Selection = { ids: new Set() };

export function toggle(sel: Selection, id: string): Selection {
  const ids = new Set(sel.ids);
  if (ids.has(id)) ids.delete(id);
  else ids.add(id);
  return { ids, anchor: id };
}

/** The rows from the anchor to `id` (added to the selection with `add`). */
export function range(sel: Selection, order: readonly string[], id: string, add: boolean): Selection {
  const from = sel.anchor !== undefined ? order.indexOf(sel.anchor) : -1;
  const to = order.indexOf(id);
  if (to < 0) return sel;
  const start = from < 0 ? to : Math.min(from, to);
  const end = from < 0 ? to : Math.max(from, to);
  const ids = new Set(add ? sel.ids : []);
  for (let i = start; i <= end; i++) ids.add(order[i]!);
  return { ids, anchor: sel.anchor ?? id };
}

/** The selection without rows that are no longer shown (the same object when nothing left). */
export function shrink(sel: Selection, shown: ReadonlySet<string>): Selection {
  if ([...sel.ids].every((id) => shown.has(id))) return sel;
  return { ids: new Set([...sel.ids].filter((id) => shown.has(id))), ...(sel.anchor && shown.has(sel.anchor) ? { anchor: sel.anchor } : {}) };
}
