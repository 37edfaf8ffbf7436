// The Bookmarks panel's rows: the stored list walked depth first, in custom
// or title order, with collapsed groups hiding their children and a search
// that keeps the matches, their ancestors and everything inside a matching
// group.

import { compareText } from '../../data/clock';
import { normalise } from '../../data/model/text';
import type { Bookmark } from '../../data/notebook/bookmarks';
import type { WorkspaceState } from '../../data/types';
import { viewOf, type BookmarkView } from './display';

export type BookmarkSort = 'manual' | 'title';
export const BOOKMARK_SORTS: readonly BookmarkSort[] = ['manual', 'title'];
export const BOOKMARK_SORT_LABELS: Record<BookmarkSort, string> = { manual: 'Custom order', title: 'Title A–Z' };

/** Deeper than any valid list may nest, so a broken list cannot loop the walk. */
const MAX_WALK = 13;

export interface BookmarkRow extends BookmarkView {
  id: string;
  parent: string | null;
  depth: number;
  group: boolean;
  expanded: boolean;
}

export interface RowOptions {
  sort: BookmarkSort;
  /** Groups the user closed; ignored while searching. */
  collapsed: ReadonlySet<string>;
  query: string;
  today: string;
}

/** The bookmarks under each parent, in stored order. */
export function childrenByParent(list: readonly Bookmark[]): Map<string | null, Bookmark[]> {
  const children = new Map<string | null, Bookmark[]>();
  for (const b of list) {
    const siblings = children.get(b.parent);
    if (siblings) siblings.push(b);
    else children.set(b.parent, [b]);
  }
  return children;
}

/** The ids of the bookmarks a search keeps: the matches, their ancestors and all inside matching groups. */
function searchKeeps(list: readonly Bookmark[], views: ReadonlyMap<string, BookmarkView>, state: WorkspaceState, query: string): Set<string> {
  const needle = normalise(query);
  const byId = new Map(list.map((b) => [b.id, b]));
  const children = childrenByParent(list);
  const keep = new Set<string>();
  const addInside = (id: string, depth: number) => {
    if (depth > MAX_WALK) return;
    for (const child of children.get(id) ?? []) {
      keep.add(child.id);
      addInside(child.id, depth + 1);
    }
  };
  for (const b of list) {
    const view = views.get(b.id)!;
    const text = 'target' in b && b.kind !== 'folder' ? state.bodies.get(b.target) ?? '' : '';
    if (!normalise(`${view.title} ${view.hint} ${view.meta} ${text}`).includes(needle)) continue;
    keep.add(b.id);
    if (b.kind === 'group') addInside(b.id, 0);
    for (let p = b.parent, depth = 0; p !== null && depth < MAX_WALK; depth++) {
      keep.add(p);
      p = byId.get(p)?.parent ?? null;
    }
  }
  return keep;
}

export function bookmarkRows(list: readonly Bookmark[], state: WorkspaceState, options: RowOptions): BookmarkRow[] {
  const children = childrenByParent(list);
  const views = new Map(list.map((b) => [b.id, viewOf(b, state, options.today, children.get(b.id)?.length ?? 0)]));
  const searching = normalise(options.query) !== '';
  const keep = searching ? searchKeeps(list, views, state, options.query) : undefined;
  const ordered = (siblings: readonly Bookmark[]): readonly Bookmark[] => {
    if (options.sort === 'manual') return siblings;
    return [...siblings].sort((a, b) => {
      if ((a.kind === 'group') !== (b.kind === 'group')) return a.kind === 'group' ? -1 : 1;
      return compareText(views.get(a.id)!.title, views.get(b.id)!.title) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
    });
  };
  const rows: BookmarkRow[] = [];
  const walk = (parent: string | null, depth: number) => {
    if (depth >= MAX_WALK) return;
    for (const b of ordered(children.get(parent) ?? [])) {
      if (keep && !keep.has(b.id)) continue;
      const group = b.kind === 'group';
      const expanded = group && (searching || !options.collapsed.has(b.id));
      rows.push({ ...views.get(b.id)!, id: b.id, parent: b.parent, depth, group, expanded });
      if (expanded) walk(b.id, depth + 1);
    }
  };
  walk(null, 0);
  return rows;
}

/** The groups a move of these bookmarks may go to: every group but the moving ones and those inside them. */
export function groupChoices(list: readonly Bookmark[], moving: readonly string[], state: WorkspaceState, today: string): BookmarkRow[] {
  const excluded = new Set(moving);
  return bookmarkRows(list.filter((b) => b.kind === 'group'), state, { sort: 'manual', collapsed: new Set(), query: '', today })
    .filter((row) => {
      if (excluded.has(row.id)) return false;
      for (let p = row.parent, depth = 0; p !== null && depth < MAX_WALK; depth++) {
        if (excluded.has(p)) return false;
        p = list.find((b) => b.id === p)?.parent ?? null;
      }
      return true;
    });
}

export type Step = { args: { op: 'move'; id: string; parent: string | null; before?: string } } | { refused: string };

/** Move up: before the previous sibling; move down: before the sibling after next, or last. */
export function stepBookmark(list: readonly Bookmark[], id: string, direction: -1 | 1): Step {
  const moving = list.find((b) => b.id === id);
  if (!moving) return { refused: 'Bookmark not found' };
  const siblings = list.filter((b) => b.parent === moving.parent);
  const at = siblings.indexOf(moving);
  if (direction < 0) {
    if (at === 0) return { refused: 'Already first.' };
    return { args: { op: 'move', id, parent: moving.parent, before: siblings[at - 1]!.id } };
  }
  if (at === siblings.length - 1) return { refused: 'Already last.' };
  const after = siblings[at + 2];
  return { args: { op: 'move', id, parent: moving.parent, ...(after ? { before: after.id } : {}) } };
}
