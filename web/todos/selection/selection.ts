// The todos page's selection: selected ids and an anchor, as plain values.
// Every operation takes the order of the rows it works in (the view order,
// or the order of one group) and returns the next selection.

export interface TodoSelection {
  ids: readonly string[];
  anchor?: string;
}

export const EMPTY_SELECTION: TodoSelection = { ids: [] };
export const MAX_SELECTED = 1000;

const inOrder = (ids: Iterable<string>, order: readonly string[]) => {
  const wanted = new Set(ids);
  const ordered = order.filter((id) => wanted.has(id));
  const rest = [...wanted].filter((id) => !ordered.includes(id));
  return [...ordered, ...rest];
};

export function toggle(sel: TodoSelection, id: string): TodoSelection {
  const has = sel.ids.includes(id);
  return { ids: has ? sel.ids.filter((x) => x !== id) : [...sel.ids, id], anchor: id };
}

/** Adds the rows from the anchor to the id, in the given order. */
export function range(sel: TodoSelection, id: string, order: readonly string[]): TodoSelection {
  const to = order.indexOf(id);
  if (to < 0) return sel;
  const anchor = sel.anchor !== undefined && order.includes(sel.anchor) ? sel.anchor : id;
  const from = order.indexOf(anchor);
  const span = order.slice(Math.min(from, to), Math.max(from, to) + 1);
  return { ids: [...new Set([...sel.ids, ...span])], anchor };
}

export function all(order: readonly string[]): TodoSelection {
  return order.length ? { ids: [...order], anchor: order[0] } : EMPTY_SELECTION;
}

export function clear(): TodoSelection {
  return EMPTY_SELECTION;
}

export interface ClickInput {
  shiftKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
}

/** Shift selects a range, Ctrl/⌘ toggles; a plain click is the caller's (undefined). */
export function click(sel: TodoSelection, event: ClickInput, id: string, order: readonly string[]): TodoSelection | undefined {
  if (event.shiftKey) return range(sel, id, order);
  if (event.ctrlKey || event.metaKey) return toggle(sel, id);
  return undefined;
}

/**
 * Shift+Up/Down: the focused row and its neighbour join the selection; with
 * toEnd everything to the end (or start) of the line joins. Returns the
 * selection and the row that takes the focus.
 */
export function extend(sel: TodoSelection, focused: string, direction: 1 | -1, line: readonly string[], toEnd = false): { selection: TodoSelection; focus: string } {
  const at = line.indexOf(focused);
  if (at < 0) return { selection: sel, focus: focused };
  const end = toEnd ? (direction > 0 ? line.length - 1 : 0) : Math.max(0, Math.min(line.length - 1, at + direction));
  const span = line.slice(Math.min(at, end), Math.max(at, end) + 1);
  return { selection: { ids: [...new Set([...sel.ids, ...span])], anchor: sel.anchor ?? focused }, focus: line[end]! };
}

/** How many selected rows are not among the visible ones. */
export function hidden(sel: TodoSelection, visible: readonly string[]): number {
  const shown = new Set(visible);
  return sel.ids.filter((id) => !shown.has(id)).length;
}

/** The selected ids in the view's order; those not in it come last. */
export function ordered(sel: TodoSelection, order: readonly string[]): string[] {
  return inOrder(sel.ids, order);
}

/**
 * Drops the ids that no longer resolve to a member of the view (deleted,
 * moved out of it, or changed by another window). The same object comes back
 * when nothing changed, so a caller can skip the update.
 */
export function prune(sel: TodoSelection, isMember: (id: string) => boolean): TodoSelection {
  const kept = sel.ids.filter(isMember);
  if (kept.length === sel.ids.length) return sel;
  return { ids: kept, ...(sel.anchor !== undefined && isMember(sel.anchor) ? { anchor: sel.anchor } : {}) };
}

/** "<n> selected" (", <h> hidden"), or "Selection cleared"; numbers grouped by dots. */
export function selectionAnnouncement(count: number, hiddenCount: number, group: (n: number) => string): string {
  if (count === 0) return 'Selection cleared';
  return `${group(count)} selected${hiddenCount > 0 ? `, ${group(hiddenCount)} hidden` : ''}`;
}
