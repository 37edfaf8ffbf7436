// The notes search as the sidebar panels and the palette ask it: live notes,
// bookmarked ones first, attachment names included.

import type { Bookmark } from '../../data/notebook/bookmarks';
import type { WorkspaceState } from '../../data/types';
import { notebookResources } from '../text/resources';
import { searchNotes, type NotesSort } from './index';

/** The ids of bookmarked notes: the targets of note and heading bookmarks. */
export function bookmarkedNotes(bookmarks: readonly Bookmark[] = notebookResources.value.bookmarks ?? []): ReadonlySet<string> {
  return new Set(bookmarks.flatMap((b) => (b.kind === 'note' || b.kind === 'heading' ? [b.target] : [])));
}

/** Attachment names by note id. */
export function attachmentNames(): ReadonlyMap<string, readonly string[]> {
  const names = new Map<string, string[]>();
  for (const attachment of notebookResources.value.attachments) {
    const list = names.get(attachment.note);
    if (list) list.push(attachment.name);
    else names.set(attachment.note, [attachment.name]);
  }
  return names;
}

/** The live notes matching a query (only bookmarked ones with the Bookmarked filter), sorted by last edit unless told otherwise. */
export function sidebarSearch(state: WorkspaceState, query: string, sort: NotesSort = 'updated', bookmarkedOnly = false): string[] {
  return searchNotes(state, { query, sort, bookmarked: bookmarkedNotes(), bookmarkedOnly, attachments: attachmentNames() });
}
