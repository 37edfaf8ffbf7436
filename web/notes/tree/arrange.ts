// Where records may move and how one steps up or down in the custom order:
// pure answers from the workspace state, the same the ops will give.

import { compareText } from '../../data/clock';
import { lookup } from '../../data/model/links';
import { folderMoveCheck, memberFolder, pageMoveCheck } from '../../data/ops/folderRules';
import type { Args } from '../../data/ops/types';
import type { Rec, WorkspaceState } from '../../data/types';
import { ancestors, isNotesFolder, rowTitle, sortedChildren } from './rows';
import type { TreeSort } from './sorting';

export interface MoveTarget {
  id: string;
  title: string;
  path: string;
  depth: number;
}

function canMoveInto(state: WorkspaceState, rec: Rec, folderId: string): boolean {
  if (rec.type === 'folder') return folderMoveCheck(state, rec.id, folderId) === undefined;
  return memberFolder(rec) !== folderId && pageMoveCheck(state, 'note', folderId) === undefined;
}

/** Every notes folder each selected record may move into, by path. */
export function moveTargets(state: WorkspaceState, ids: readonly string[]): MoveTarget[] {
  const recs = ids.map((id) => state.recs.get(id)).filter((r): r is Rec => r !== undefined);
  const targets: MoveTarget[] = [];
  for (const folder of state.recs.values()) {
    if (!isNotesFolder(folder) || !recs.every((rec) => canMoveInto(state, rec, folder.id))) continue;
    const path = ancestors(state, folder.id).map(rowTitle);
    targets.push({ id: folder.id, title: rowTitle(folder), path: path.join('/'), depth: path.length - 1 });
  }
  return targets.sort((a, b) => compareText(a.path, b.path));
}

export type Step = { args: Args } | { refused: string };

/**
 * The placement that moves a row one place up or down among its siblings in
 * the custom order, or why it cannot.
 */
export function stepPlacement(state: WorkspaceState, id: string, direction: -1 | 1, sort: TreeSort): Step {
  if (sort !== 'manual') return { refused: 'Choose Custom order to rearrange.' };
  const rec = state.recs.get(id);
  if (!rec) return { refused: 'Record not found' };
  if (rec.type === 'folder' && (rec.locked || typeof rec.bind === 'string')) return { refused: 'This folder stays here.' };
  const folder = memberFolder(rec);
  if (!folder || !isNotesFolder(state.recs.get(folder))) return { refused: 'This folder stays here.' };
  const siblings = sortedChildren(state, folder, 'manual').map((r) => r.id);
  const at = siblings.indexOf(id);
  const neighbour = siblings[at + direction];
  if (at < 0 || neighbour === undefined) return { refused: direction < 0 ? 'Already first.' : 'Already last.' };
  return { args: { id, folder, ...(direction < 0 ? { before: neighbour } : { after: neighbour }) } };
}

/** "Untitled", else "Untitled 2", "Untitled 3" … while a page or note holds the title. */
export function untitledName(state: WorkspaceState): string {
  const { titles } = lookup(state);
  if (!titles.has('untitled')) return 'Untitled';
  for (let n = 2; ; n++) if (!titles.has(`untitled ${n}`)) return `Untitled ${n}`;
}
