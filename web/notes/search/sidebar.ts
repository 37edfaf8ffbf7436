// The notes search as the sidebar panels and the palette ask it: live notes,
// bookmarked ones first, attachment names included.

import type { WorkspaceState } from '../../data/types';
import { notebookResources } from '../text/resources';
import { searchNotes, type NotesSort } from './index';

/** The ids of bookmarked notes. */
export function bookmarkedNotes(): ReadonlySet<string> {
  const bookmarks = notebookResources.value.bookmarks ?? [];
  return new Set(bookmarks.flatMap((b) => (b.kind === 'note' ? [b.target] : [])));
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

/** The live notes matching a query, sorted by last edit unless told otherwise. */
export function sidebarSearch(state: WorkspaceState, query: string, sort: NotesSort = 'updated'): string[] {
  return searchNotes(state, { query, sort, bookmarked: bookmarkedNotes(), attachments: attachmentNames() });
}
