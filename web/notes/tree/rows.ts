// The Files tree as a flat list of visible rows, built from the workspace
// state, the sort mode and which folders are expanded. Only expanded folders
// are walked, so a large vault costs what is shown, not what is stored.

import { memo } from '../../data/memo';
import { isPageOrNote } from '../../data/model/pages';
import { bodySlug, bodyTitle, children, recordsOfType } from '../../data/model/workspace';
import { childrenInCustomOrder, memberFolder } from '../../data/ops/folderRules';
import type { FolderRec, ItemRec, Rec, WorkspaceState } from '../../data/types';
import { compareRows, type TreeSort } from './sorting';

/** The folder every new vault has, the root of the notes tree. */
export const NOTES_ROOT = 'folder:notes-inbox';

/** Folder walks stop this deep, so a cycle or a runaway nesting cannot hang the tree. */
export const MAX_DEPTH = 64;

export interface TreeRow {
  id: string;
  kind: 'folder' | 'note';
  depth: number;
  /** The folder the row sits in (null for a root folder). */
  parent: string | null;
  title: string;
  /** Notes and pages in the folder and below it (folders only). */
  count: number;
  expanded: boolean;
  /** Locked and bound folders are never dragged, selected for moves or renamed here. */
  fixed: boolean;
  slug: string;
  updated: string;
  created: string;
  /** A daily note (named by its date). */
  daily: boolean;
  bind?: string;
}

export function isNotesFolder(rec: Rec | undefined): rec is FolderRec {
  return rec?.type === 'folder' && rec.tree === 'notes' && !rec.archived;
}

function isTreeNote(rec: Rec): rec is ItemRec {
  return rec.type === 'item' && isPageOrNote(rec) && !rec.archived;
}

/** The shown title of a tree record: a note's body title, a folder's title or dir. */
export function rowTitle(rec: Rec): string {
  if (rec.type === 'folder') return rec.title || rec.dir;
  return bodyTitle(rec);
}

/**
 * The folders from a root down to this one, at most `MAX_DEPTH` deep and
 * stopping at a folder seen before.
 */
export function ancestors(state: WorkspaceState, folderId: string | null): FolderRec[] {
  const path: FolderRec[] = [];
  const seen = new Set<string>();
  let id = folderId;
  while (id && !seen.has(id) && path.length < MAX_DEPTH) {
    seen.add(id);
    const rec = state.recs.get(id);
    if (rec?.type !== 'folder') break;
    path.push(rec);
    id = rec.parent;
  }
  return path.reverse();
}

/** The notes and pages in each folder and all folders below it, counted once per state. */
export function pageCounts(state: WorkspaceState): ReadonlyMap<string, number> {
  return memo(state, 'notes.tree.counts', () => {
    const counts = new Map<string, number>();
    // Folders directly holding notes, then each of those adds to its ancestors.
    const direct = new Map<string, number>();
    for (const rec of state.recs.values()) {
      if (rec.type === 'folder' || rec.archived || !isPageOrNote(rec)) continue;
      const folder = memberFolder(rec);
      if (folder) direct.set(folder, (direct.get(folder) ?? 0) + 1);
    }
    for (const [folder, n] of direct) {
      for (const up of ancestors(state, folder)) counts.set(up.id, (counts.get(up.id) ?? 0) + n);
    }
    return counts;
  });
}

export function folderRow(state: WorkspaceState, rec: FolderRec, depth: number, expanded: boolean): TreeRow {
  return {
    id: rec.id, kind: 'folder', depth, parent: rec.parent, title: rowTitle(rec), count: pageCounts(state).get(rec.id) ?? 0,
    expanded, fixed: rec.locked || typeof rec.bind === 'string', slug: rec.slug, updated: rec.updated, created: rec.created,
    daily: false, ...(typeof rec.bind === 'string' ? { bind: rec.bind } : {}),
  };
}

export function noteRow(rec: ItemRec, depth: number): TreeRow {
  return {
    id: rec.id, kind: 'note', depth, parent: memberFolder(rec), title: rowTitle(rec), count: 0, expanded: false, fixed: false,
    slug: bodySlug(rec), updated: rec.updated, created: rec.created, daily: typeof rec.body?.date === 'string',
  };
}

/** A folder's visible children in the given sort: the notes-tree folders and live notes; sorted once per state. */
export function sortedChildren(state: WorkspaceState, folderId: string, sort: TreeSort): readonly Rec[] {
  return memo(state, `notes.tree.children:${sort}:${folderId}`, () => sortChildren(state, folderId, sort));
}

function sortChildren(state: WorkspaceState, folderId: string, sort: TreeSort): Rec[] {
  if (sort === 'manual') return childrenInCustomOrder(state, folderId).filter((r) => isNotesFolder(r) || isTreeNote(r));
  const listed = children(state, folderId).filter((r) => isNotesFolder(r) || isTreeNote(r));
  const keyed = listed.map((rec) => ({
    rec, id: rec.id, folder: rec.type === 'folder', title: rowTitle(rec), updated: rec.updated, created: rec.created,
  }));
  return keyed.sort((a, b) => compareRows(sort, a, b)).map((k) => k.rec);
}

export interface TreeOptions {
  sort: TreeSort;
  isExpanded(folderId: string): boolean;
  /** While searching: the notes to show (with the folders on their paths, all expanded). */
  matches?: ReadonlySet<string>;
}

/** The notes-tree root folders (normally just the vault root). */
export function rootFolders(state: WorkspaceState): FolderRec[] {
  return children(state, null).filter(isNotesFolder);
}

/** The rows the Files tree shows, top to bottom. */
export function treeRows(state: WorkspaceState, options: TreeOptions): TreeRow[] {
  const rows: TreeRow[] = [];
  const onPath = options.matches ? foldersOnPaths(state, options.matches) : undefined;
  const seen = new Set<string>();
  const walk = (folder: FolderRec, depth: number) => {
    if (seen.has(folder.id) || depth >= MAX_DEPTH) return;
    seen.add(folder.id);
    const expanded = onPath ? true : options.isExpanded(folder.id);
    rows.push(folderRow(state, folder, depth, expanded));
    if (!expanded) return;
    for (const child of sortedChildren(state, folder.id, options.sort)) {
      if (child.type === 'folder') {
        if (!onPath || onPath.has(child.id)) walk(child, depth + 1);
      } else if (!options.matches || options.matches.has(child.id)) {
        rows.push(noteRow(child as ItemRec, depth + 1));
      }
    }
  };
  const roots = rootFolders(state).sort((a, b) => compareRows('title', sortable(a), sortable(b)));
  for (const root of roots) if (!onPath || onPath.has(root.id)) walk(root, 0);
  return rows;
}

function sortable(rec: FolderRec) {
  return { id: rec.id, folder: true, title: rowTitle(rec), updated: rec.updated, created: rec.created };
}

function foldersOnPaths(state: WorkspaceState, notes: ReadonlySet<string>): Set<string> {
  const folders = new Set<string>();
  for (const id of notes) {
    const rec = state.recs.get(id);
    const folder = rec ? memberFolder(rec) : null;
    for (const up of ancestors(state, folder)) folders.add(up.id);
  }
  return folders;
}

/** Whether a user folder exists: a live notes folder without a system role. */
export function hasUserFolder(state: WorkspaceState): boolean {
  return recordsOfType(state, 'folder').some((rec) => isNotesFolder(rec) && !rec.role);
}

/** The live notes folder with this slug (the part of a folder route). */
export function notesFolderBySlug(state: WorkspaceState, slug: string): FolderRec | undefined {
  return recordsOfType(state, 'folder').find((rec) => isNotesFolder(rec) && rec.slug === slug);
}
