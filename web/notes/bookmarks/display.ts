// How a bookmark reads in the panel: its title, whether it can be opened, the
// hint that says what it is (or why it cannot be opened) and its meta line.

import { memberFolder } from '../../data/ops/folderRules';
import { unavailableHint } from '../../data/ops/notebookBookmarks';
import type { Bookmark } from '../../data/notebook/bookmarks';
import type { ItemRec, WorkspaceState } from '../../data/types';
import { chaptersOf, parseBlocks, type Chapter } from '../text/markdown';
import { lastEditLabel } from '../tree/meta';
import { ancestors, rowTitle } from '../tree/rows';

export interface BookmarkView {
  bookmark: Bookmark;
  title: string;
  available: boolean;
  hint: string;
  meta: string;
}

export const BOOKMARKED_CONTACTS = 'Bookmarked contacts';

/** The headings of a note's text as the renderer draws them (their ids are what heading bookmarks keep). */
export function noteHeadings(state: WorkspaceState, note: string): Chapter[] {
  return chaptersOf(parseBlocks(state.bodies.get(note) ?? ''));
}

/** The renderer's heading ids, for the availability rules. */
export const headingIdsOf = (text: string): string[] => chaptersOf(parseBlocks(text)).map((c) => c.id);

export function folderPath(state: WorkspaceState, folder: string | null): string {
  return folder ? ancestors(state, folder).map(rowTitle).join(' › ') : '';
}

function targetTitle(state: WorkspaceState, target: string): string {
  const rec = state.recs.get(target);
  return rec ? rowTitle(rec) || 'Untitled' : 'Removed item';
}

function plural(n: number): string {
  return n === 1 ? '1 bookmark' : `${n} bookmarks`;
}

/** The view of a bookmark; `children` counts the bookmarks directly inside a group. */
export function viewOf(bookmark: Bookmark, state: WorkspaceState, today: string, children = 0): BookmarkView {
  switch (bookmark.kind) {
    case 'group':
      return { bookmark, title: bookmark.label, available: true, hint: 'Bookmark group', meta: plural(children) };
    case 'search': {
      const query = bookmark.query ?? '';
      return {
        bookmark, title: bookmark.label || query || BOOKMARKED_CONTACTS, available: true,
        hint: query || BOOKMARKED_CONTACTS, meta: `Saved search · ${query || BOOKMARKED_CONTACTS}`,
      };
    }
    case 'heading': {
      const unavailable = unavailableHint(bookmark, { state, headings: headingIdsOf });
      const heading = noteHeadings(state, bookmark.target).find((c) => c.id === bookmark.heading);
      const hint = unavailable ?? `Heading in ${targetTitle(state, bookmark.target)}`;
      return { bookmark, title: bookmark.label || heading?.title || 'Unavailable heading', available: !unavailable, hint, meta: hint };
    }
    default: {
      const unavailable = unavailableHint(bookmark, { state });
      const title = bookmark.label || targetTitle(state, bookmark.target);
      if (unavailable) return { bookmark, title, available: false, hint: unavailable, meta: unavailable };
      if (bookmark.kind === 'folder') return { bookmark, title, available: true, hint: 'Folder', meta: 'Folder' };
      const note = state.recs.get(bookmark.target) as ItemRec;
      const meta = [lastEditLabel(note.updated, today), folderPath(state, memberFolder(note))].filter(Boolean).join(' · ');
      return { bookmark, title, available: true, hint: 'Contact', meta };
    }
  }
}

/** The distinct targets of all note and heading bookmarks. */
export function bookmarkedNotes(list: readonly Bookmark[]): Set<string> {
  const found = new Set<string>();
  for (const b of list) if (b.kind === 'note' || b.kind === 'heading') found.add(b.target);
  return found;
}
