// The bookmark list's changes: put, remove and move one bookmark, and the
// batch form of remove and move. Each returns the new list or raises an
// OpError with the rule's message; the list given is never changed.

import { normalise } from '../model/text';
import {
  ALREADY_BOOKMARKED, checkBookmarks, sameBookmark, type Bookmark,
} from '../notebook/bookmarks';
import { isObject } from '../objects';
import type { ItemRec, Rec, WorkspaceState } from '../types';
import { isNote } from './contacts';
import { OpError, type Args } from './types';

type List = readonly Bookmark[];

function fail(message: string, field?: string): never {
  throw new OpError('invalid', message, field);
}

// ---------------------------------------------------------------- headings

function headingText(raw: string): string {
  return raw
    .replace(/\s+#+\s*$/, '')
    .replace(/^#+\s*$/, '')
    .replace(/\[\[([^\]|]*)\|([^\]]*)\]\]/g, '$2')
    .replace(/\[\[([^\]]*)\]\]/g, '$1')
    .replace(/!?\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/[*_`~]/g, '')
    .trim();
}

function headingSlug(text: string): string {
  return normalise(text).replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 60) || 'section';
}

/**
 * The ids of a note text's headings as the renderer gives them: "h-" and the
 * slug of the heading's plain text, repeats numbered -2, -3 …; lines inside
 * fenced code are not headings.
 */
export function headingIds(text: string): string[] {
  const ids: string[] = [];
  const seen = new Map<string, number>();
  let fence: string | null = null;
  for (const line of text.replace(/\r\n?/g, '\n').split('\n')) {
    const marker = /^ {0,3}(`{3,}|~{3,})/.exec(line)?.[1];
    if (marker && (fence === null || (marker[0] === fence[0] && marker.length >= fence.length))) {
      fence = fence === null ? marker : null;
      continue;
    }
    if (fence !== null) continue;
    const heading = /^ {0,3}#{1,6}(?:[ \t]+(.*))?$/.exec(line);
    if (!heading) continue;
    const base = `h-${headingSlug(headingText(heading[1] ?? ''))}`;
    const count = (seen.get(base) ?? 0) + 1;
    seen.set(base, count);
    ids.push(count === 1 ? base : `${base}-${count}`);
  }
  return ids;
}

// ---------------------------------------------------------------- availability

export interface BookmarkWorld {
  state: WorkspaceState;
  /** The heading ids of a note's text; the renderer's, when the caller has it. */
  headings?: (text: string) => readonly string[];
}

function isActiveNote(rec: Rec | undefined): rec is ItemRec {
  return isNote(rec) && !rec.archived;
}

/** Null when the bookmark can be opened, else the hint that says why not. */
export function unavailableHint(bookmark: Bookmark, world: BookmarkWorld): string | null {
  if (bookmark.kind === 'group' || bookmark.kind === 'search') return null;
  const target = world.state.recs.get(bookmark.target);
  if (bookmark.kind === 'folder') {
    return target?.type === 'folder' && target.tree === 'notes' && !target.archived ? null : 'Item is archived or removed';
  }
  if (!isActiveNote(target)) return bookmark.kind === 'note' ? 'Item is archived or removed' : 'Contact is archived or removed';
  if (bookmark.kind !== 'heading') return null;
  const text = world.state.bodies.get(target.id) ?? '';
  return (world.headings ?? headingIds)(text).includes(bookmark.heading) ? null : 'Heading no longer exists';
}

// ---------------------------------------------------------------- list helpers

function mustValid(list: List): List {
  const problem = checkBookmarks(list);
  if (problem) fail(problem);
  return list;
}

function mustFind(list: List, id: unknown, message = 'Bookmark not found'): Bookmark {
  const found = list.find((b) => b.id === id);
  if (!found) fail(message);
  return found;
}

function parentOf(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

// ---------------------------------------------------------------- single changes

function putBookmark(list: List, value: unknown, world: BookmarkWorld): Bookmark[] {
  const bookmark = value as Bookmark;
  const id = isObject(value) ? value.id : undefined;
  const old = list.find((b) => b.id === id);
  const next = old ? list.map((b) => (b === old ? bookmark : b)) : [...list, bookmark];
  // A same bookmark in the group is reported last, after the other rules.
  const problem = checkBookmarks(next);
  if (problem && problem !== ALREADY_BOOKMARKED) fail(problem);
  if (old && old.kind !== bookmark.kind) fail('Bookmark type cannot change');
  if (!old || !sameBookmark(old, bookmark)) {
    const hint = unavailableHint(bookmark, world);
    if (hint) fail(hint);
  }
  if (problem) fail(problem);
  return next;
}

function removeBookmark(list: List, id: unknown): Bookmark[] {
  const gone = mustFind(list, id);
  const staying = list.filter((b) => b.parent === gone.parent && b !== gone);
  const lifted: Bookmark[] = [];
  for (const child of list) {
    if (child.parent !== gone.id) continue;
    const moved = { ...child, parent: gone.parent } as Bookmark;
    if (!staying.some((b) => sameBookmark(b, moved))) {
      lifted.push(moved);
    } else if (moved.kind === 'group') {
      fail(`Rename the group “${moved.label}” before removing this one`);
    }
  }
  const liftedIds = new Set(list.filter((b) => b.parent === gone.id).map((b) => b.id));
  const next: Bookmark[] = [];
  for (const b of list) {
    if (b === gone) next.push(...lifted);
    // A lifted child that duplicates a sibling is dropped; only bookmarks
    // (never groups, which would orphan their children) are dropped.
    else if (!liftedIds.has(b.id)) next.push(b);
  }
  return mustValid(next) as Bookmark[];
}

function moveBookmark(list: List, id: unknown, parentValue: unknown, before?: unknown): Bookmark[] {
  const moving = mustFind(list, id);
  if (before !== undefined && before !== null && before === moving.id) fail('Choose another position');
  const parent = parentOf(parentValue);
  const moved = { ...moving, parent } as Bookmark;
  const rest = list.filter((b) => b !== moving);
  if (rest.some((b) => b.parent === parent && sameBookmark(b, moved))) fail(ALREADY_BOOKMARKED);
  let index: number;
  if (before !== undefined && before !== null) {
    index = rest.findIndex((b) => b.id === before);
    if (index < 0 || rest[index]!.parent !== parent) fail('The bookmark destination changed');
  } else {
    let last = -1;
    rest.forEach((b, i) => {
      if (b.parent === parent) last = i;
    });
    index = last < 0 ? rest.length : last + 1;
  }
  return mustValid([...rest.slice(0, index), moved, ...rest.slice(index)]) as Bookmark[];
}

// ---------------------------------------------------------------- the two operations' arguments

/** `kesto.bookmark.change`: {op: put, bookmark} | {op: remove, id} | {op: move, id, parent, before?}. */
export function changeBookmarks(list: List, args: Args, world: BookmarkWorld): Bookmark[] {
  switch (args.op) {
    case 'put':
      return putBookmark(list, args.bookmark, world);
    case 'remove':
      return removeBookmark(list, args.id);
    case 'move':
      return moveBookmark(list, args.id, args.parent, args.before);
    default:
      return fail('Unknown bookmark change');
  }
}

/** `kesto.bookmark.batch`: {ids, action: remove | move, parent}. */
export function batchBookmarks(list: List, args: Args): Bookmark[] {
  const { ids, action } = args;
  if (!Array.isArray(ids) || ids.length < 1 || ids.length > 500 || (action !== 'remove' && action !== 'move')) {
    fail('Select between 1 and 500 bookmarks');
  }
  const selected = new Set<unknown>(ids);
  for (const id of selected) mustFind(list, id, 'A selected bookmark no longer exists');
  if (action === 'remove') {
    let next: Bookmark[] = [...list];
    // A child of a removed group may have been dropped as a duplicate already.
    for (const id of selected) if (next.some((b) => b.id === id)) next = removeBookmark(next, id);
    return next;
  }
  const parent = parentOf(args.parent);
  if (parent !== null && list.find((b) => b.id === parent)?.kind !== 'group') fail('Choose a bookmark group');
  const byId = new Map(list.map((b) => [b.id, b]));
  const hasSelectedAncestor = (b: Bookmark): boolean => {
    for (let p = b.parent, depth = 0; p !== null && depth <= 12; depth++) {
      if (selected.has(p)) return true;
      p = byId.get(p)?.parent ?? null;
    }
    return false;
  };
  let next: Bookmark[] = [...list];
  for (const id of selected) {
    if (hasSelectedAncestor(byId.get(id as string)!)) continue;
    next = moveBookmark(next, id, parent);
  }
  return next;
}
