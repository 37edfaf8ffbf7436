// Bookmarks of the notes workspace: one ordered list of nested groups and
// shortcuts to notes, folders, headings and searches.

import { isObject, own } from '../objects';
import { CONTROL_CHARACTER, isResourceId, isText } from './common';

const MAX_BOOKMARKS = 500;
const MAX_BOOKMARK_DEPTH = 12;

const TOO_MANY_BOOKMARKS = 'Keep up to 500 bookmarks';
const INVALID_BOOKMARK = 'Invalid bookmark';
const INVALID_BOOKMARK_FIELD = 'Invalid bookmark field';
const INVALID_BOOKMARK_TARGET = 'Invalid bookmark target';
const INVALID_HEADING_BOOKMARK = 'Invalid heading bookmark';
const UNNAMED_GROUP = 'Name the bookmark group';
const EMPTY_SEARCH = 'Enter a search before bookmarking it';
const BAD_NESTING = 'Bookmark groups cannot contain themselves or exceed 12 levels';
export const ALREADY_BOOKMARKED = 'Already bookmarked in this group';

export type BookmarkKind = 'group' | 'note' | 'folder' | 'heading' | 'search';

interface BookmarkBase {
  id: string;
  parent: string | null;
  label: string;
}

export type Bookmark =
  | (BookmarkBase & { kind: 'group' })
  | (BookmarkBase & { kind: 'note' | 'folder'; target: string })
  | (BookmarkBase & { kind: 'heading'; target: string; heading: string })
  | (BookmarkBase & { kind: 'search'; query?: string; pinned?: boolean; bookmarked?: boolean });

const TARGET = /^[a-z]+:[^\s]{1,200}$/;
const COMMON_FIELDS = ['id', 'parent', 'label', 'kind'];
const FIELDS: Readonly<Record<BookmarkKind, ReadonlySet<string>>> = {
  group: new Set(COMMON_FIELDS),
  note: new Set([...COMMON_FIELDS, 'target']),
  folder: new Set([...COMMON_FIELDS, 'target']),
  heading: new Set([...COMMON_FIELDS, 'target', 'heading']),
  search: new Set([...COMMON_FIELDS, 'query', 'pinned', 'bookmarked']),
};

function isKind(value: unknown): value is BookmarkKind {
  return typeof value === 'string' && Object.hasOwn(FIELDS, value);
}

function optionalBoolean(value: unknown): boolean {
  return value === undefined || typeof value === 'boolean';
}

/** The Bookmarked-filter flag of a search bookmark: `bookmarked`, else the older `pinned`. */
function searchFilter(bookmark: { bookmarked?: boolean; pinned?: boolean }): boolean {
  return bookmark.bookmarked ?? bookmark.pinned ?? false;
}

/** The rules of one bookmark on its own; returns the message of the first broken one. */
function checkBookmark(value: unknown): string | null {
  if (!isObject(value)) return INVALID_BOOKMARK;
  const kind = own(value, 'kind');
  if (!isKind(kind)) return INVALID_BOOKMARK;
  const allowed = FIELDS[kind];
  if (Object.keys(value).some((key) => !allowed.has(key))) return INVALID_BOOKMARK_FIELD;
  const parent = own(value, 'parent');
  const label = own(value, 'label');
  if (
    !isResourceId(own(value, 'id')) ||
    (parent !== null && !isResourceId(parent)) ||
    !isText(label, 100) ||
    CONTROL_CHARACTER.test(label)
  ) {
    return INVALID_BOOKMARK;
  }
  if (kind === 'note' || kind === 'folder' || kind === 'heading') {
    const target = own(value, 'target');
    if (typeof target !== 'string' || !TARGET.test(target)) return INVALID_BOOKMARK_TARGET;
  }
  if (kind === 'heading') {
    const heading = own(value, 'heading');
    if (typeof heading !== 'string' || heading.length < 1 || heading.length > 500) return INVALID_HEADING_BOOKMARK;
  }
  if (kind === 'group' && label.trim() === '') return UNNAMED_GROUP;
  if (kind === 'search') {
    const query = own(value, 'query');
    const pinned = own(value, 'pinned');
    const bookmarked = own(value, 'bookmarked');
    if ((query !== undefined && !isText(query, 1000)) || !optionalBoolean(pinned) || !optionalBoolean(bookmarked)) {
      return INVALID_BOOKMARK;
    }
    const filter = (bookmarked ?? pinned ?? false) as boolean;
    if (String(query ?? '').trim() === '' && !filter) return EMPTY_SEARCH;
  }
  return null;
}

/** True when two bookmarks name the same thing (then they may not share a parent). */
export function sameBookmark(a: Bookmark, b: Bookmark): boolean {
  if (a.kind !== b.kind) return false;
  switch (a.kind) {
    case 'group':
      return a.label.toLowerCase() === b.label.toLowerCase();
    case 'search': {
      const other = b as typeof a;
      return (a.query ?? '') === (other.query ?? '') && searchFilter(a) === searchFilter(other);
    }
    case 'heading':
      return a.target === (b as typeof a).target && a.heading === (b as typeof a).heading;
    default:
      return a.target === (b as typeof a).target;
  }
}

/** The rules of the whole list: each bookmark, unique ids, nesting, no two same bookmarks in a group. */
export function checkBookmarks(list: readonly unknown[]): string | null {
  if (list.length > MAX_BOOKMARKS) return TOO_MANY_BOOKMARKS;
  const byId = new Map<string, Bookmark>();
  for (const entry of list) {
    const problem = checkBookmark(entry);
    if (problem) return problem;
    const bookmark = entry as Bookmark;
    if (byId.has(bookmark.id)) return INVALID_BOOKMARK;
    byId.set(bookmark.id, bookmark);
  }
  for (const bookmark of byId.values()) {
    // Every chain of parents must end at the top within 12 groups.
    let parent = bookmark.parent;
    for (let depth = 0; parent !== null; depth++) {
      const group = byId.get(parent);
      if (!group || group.kind !== 'group' || group === bookmark || depth >= MAX_BOOKMARK_DEPTH) return BAD_NESTING;
      parent = group.parent;
    }
  }
  const siblings = new Map<string | null, Bookmark[]>();
  for (const bookmark of byId.values()) {
    const group = siblings.get(bookmark.parent) ?? [];
    if (group.some((other) => sameBookmark(other, bookmark))) return ALREADY_BOOKMARKED;
    group.push(bookmark);
    siblings.set(bookmark.parent, group);
  }
  return null;
}
