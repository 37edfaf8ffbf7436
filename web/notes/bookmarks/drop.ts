// Where a dragged bookmark would land for a pointer position: inside a
// group, or before a sibling (a drop after a row is a drop before the next
// sibling, or last). A place whose resulting list would be refused shows no
// target, so the rules are those of the move itself.

import { changeBookmarks } from '../../data/ops/notebookBookmarks';
import type { Bookmark } from '../../data/notebook/bookmarks';
import type { WorkspaceState } from '../../data/types';
import { indentOf } from '../tree/drop';
import type { BookmarkRow } from './rows';

export interface BookmarkDrop {
  /** The `kesto.bookmark.change` arguments. */
  args: { op: 'move'; id: string; parent: string | null; before?: string };
  caption: string;
  /** The row index the insertion line sits above (rows.length: below all). */
  line: number;
  /** The group drawn as the target when dropping inside it. */
  inside?: string;
}

interface Place {
  list: readonly Bookmark[];
  state: WorkspaceState;
  rows: readonly BookmarkRow[];
  dragged: string;
}

function groupTitle(rows: readonly BookmarkRow[], parent: string | null): string {
  return parent === null ? 'Bookmarks' : rows.find((r) => r.id === parent)?.title ?? 'Bookmarks';
}

function valid(place: Place, args: BookmarkDrop['args']): boolean {
  try {
    changeBookmarks(place.list, args, { state: place.state });
    return true;
  } catch {
    return false;
  }
}

function inside(place: Place, group: string | null, line: number): BookmarkDrop | undefined {
  const args = { op: 'move' as const, id: place.dragged, parent: group };
  if (group === place.dragged || !valid(place, args)) return undefined;
  return { args, caption: `Inside ${groupTitle(place.rows, group)}`, line, ...(group ? { inside: group } : {}) };
}

/** The sibling after `id` under the same parent in the stored list, skipping the dragged bookmark. */
function nextSibling(place: Place, id: string): string | undefined {
  const anchor = place.list.find((b) => b.id === id);
  const siblings = place.list.filter((b) => b.parent === anchor?.parent && b.id !== place.dragged);
  return siblings[siblings.findIndex((b) => b.id === id) + 1]?.id;
}

function beside(place: Place, anchor: BookmarkRow, where: 'before' | 'after', line: number): BookmarkDrop | undefined {
  if (anchor.id === place.dragged) return undefined;
  const before = where === 'before' ? anchor.id : nextSibling(place, anchor.id);
  const args = { op: 'move' as const, id: place.dragged, parent: anchor.parent, ...(before ? { before } : {}) };
  if (!valid(place, args)) return undefined;
  const caption = `${where === 'before' ? 'Before' : 'After'} ${anchor.title} · ${groupTitle(place.rows, anchor.parent)}`;
  return { args, caption, line };
}

/**
 * The drop for a pointer `y` pixels below the top of the rows and `x` from
 * their left edge; undefined when there is no valid place there.
 */
export function bookmarkDropAt(
  list: readonly Bookmark[], state: WorkspaceState, rows: readonly BookmarkRow[], dragged: string, x: number, y: number, rowHeight: number,
): BookmarkDrop | undefined {
  const place: Place = { list, state, rows, dragged };
  const index = Math.floor(y / rowHeight);
  if (index >= rows.length) return inside(place, null, rows.length);
  const row = rows[Math.max(0, index)]!;
  const within = (y - Math.max(0, index) * rowHeight) / rowHeight;
  if (row.group && within >= 0.25 && within <= 0.75 && x > indentOf(row.depth)) return inside(place, row.id, index + 1);
  if (within < 0.5) return beside(place, row, 'before', index);
  const next = rows[index + 1];
  // After an open group's row is the top of its contents.
  if (row.group && row.expanded) {
    return next && next.depth > row.depth ? beside(place, next, 'before', index + 1) : inside(place, row.id, index + 1);
  }
  // Below the last row of a group the pointer's left edge picks a shallower level.
  let anchor = row;
  let levels = Math.floor((indentOf(row.depth) - x) / 16);
  while (levels > 0 && anchor.parent !== null && (!next || next.depth < anchor.depth)) {
    const parent = rows.find((r) => r.id === anchor.parent);
    if (!parent || (next && next.depth > parent.depth)) break;
    anchor = parent;
    levels--;
  }
  return beside(place, anchor, 'after', index + 1);
}
