// Where a dragged tree row would land for a pointer position: inside a
// folder, or before or after a row in some folder. Pure, so it is tested
// without a pointer and could later sit on a shared drag engine.

import { folderMoveCheck, pageMoveCheck } from '../../data/ops/folderRules';
import type { Args } from '../../data/ops/types';
import type { WorkspaceState } from '../../data/types';
import { ancestors, rowTitle, type TreeRow } from './rows';

/** Left padding of a row: 8 px plus 16 px per level. */
export const indentOf = (depth: number) => 8 + 16 * depth;

export interface Drop {
  /** The `kesto.tree.place` arguments. */
  args: Args;
  caption: string;
  /** The row index the insertion line sits above (rows.length: below all). */
  line: number;
  /** The folder row drawn as the target when dropping inside it. */
  inside?: string;
}

function pathLabel(state: WorkspaceState, folderId: string): string {
  return ancestors(state, folderId).map(rowTitle).join(' › ');
}

function allowed(state: WorkspaceState, dragged: string, folder: string): boolean {
  const rec = state.recs.get(dragged);
  if (!rec) return false;
  const refused = rec.type === 'folder' ? folderMoveCheck(state, dragged, folder) : pageMoveCheck(state, 'note', folder);
  return refused === undefined || refused === 'Already here.';
}

function inside(state: WorkspaceState, dragged: string, folder: string, line: number): Drop | undefined {
  if (!allowed(state, dragged, folder)) return undefined;
  return { args: { id: dragged, folder }, caption: `Inside ${pathLabel(state, folder)}`, line, inside: folder };
}

/**
 * The drop for a pointer `y` pixels below the top of the rows and `x` pixels
 * from their left edge; undefined when the placement would be refused.
 */
export function dropAt(
  state: WorkspaceState, rows: readonly TreeRow[], dragged: string, x: number, y: number, rowHeight: number,
): Drop | undefined {
  const root = rows[0];
  if (!root) return undefined;
  const index = Math.floor(y / rowHeight);
  if (index >= rows.length) return inside(state, dragged, root.id, rows.length);
  const row = rows[Math.max(0, index)]!;
  if (row.depth === 0) return inside(state, dragged, row.id, index + 1);
  const within = (y - index * rowHeight) / rowHeight;
  if (row.kind === 'folder' && within >= 0.25 && within <= 0.75 && x > indentOf(row.depth)) {
    return inside(state, dragged, row.id, index + 1);
  }
  let anchor = row;
  let where: 'before' | 'after' = within < 0.5 ? 'before' : 'after';
  // Below the last row of a folder the pointer's left edge picks a shallower level.
  if (where === 'after' && !(row.kind === 'folder' && row.expanded)) {
    const next = rows[index + 1];
    let levels = Math.floor((indentOf(row.depth) - x) / 16);
    while (levels > 0 && anchor.depth > 1 && (!next || next.depth < anchor.depth)) {
      const parent = rows.find((r) => r.id === anchor.parent);
      if (!parent || (next && next.depth > parent.depth)) break;
      anchor = parent;
      levels--;
    }
  }
  if (where === 'after' && row.kind === 'folder' && row.expanded) {
    // After an open folder's row is the top of its contents.
    const first = rows[index + 1];
    if (first && first.depth > row.depth) return beside(state, dragged, first, 'before', index + 1);
    return inside(state, dragged, row.id, index + 1);
  }
  if (anchor.id === dragged) return undefined;
  return beside(state, dragged, anchor, where, where === 'before' ? index : index + 1);
}

function beside(state: WorkspaceState, dragged: string, anchor: TreeRow, where: 'before' | 'after', line: number): Drop | undefined {
  if (anchor.id === dragged || !anchor.parent || !allowed(state, dragged, anchor.parent)) return undefined;
  const caption = `${where === 'before' ? 'Before' : 'After'} ${anchor.title} · ${pathLabel(state, anchor.parent)}`;
  return { args: { id: dragged, folder: anchor.parent, [where]: anchor.id }, caption, line };
}
