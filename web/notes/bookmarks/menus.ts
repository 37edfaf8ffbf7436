// The Bookmarks panel's menus: "Add bookmark" and the menu of a row (for a
// contact or folder, the target's own row menu first, without its arranging
// entries).

import type { MenuItem } from '../../core/overlays/menu';
import type { Bookmark } from '../../data/notebook/bookmarks';
import type { FolderRec, ItemRec, WorkspaceState } from '../../data/types';
import { newFolderWanted } from '../tree/FilesPanel';
import { rowMenu } from '../tree/rowMenu';
import { folderRow, noteRow } from '../tree/rows';
import { changeBookmark, newBookmarkId } from './actions';
import type { BookmarkRow, BookmarkSort } from './rows';
import { stepBookmark } from './rows';
import { savedSearch, showPanel } from './savedSearch';
import type { Editing } from './BookmarkForm';
import { revealInTree } from '../../core/workspace/store';

export interface PanelHooks {
  edit(editing: Editing): void;
  /** Shows a refusal under the panel's search field (null clears it). */
  report(error: string | null): void;
  /** Moves a bookmark one place up or down. */
  step(id: string, direction: -1 | 1): void;
}

export function addMenu(currentNote: string | undefined, hooks: PanelHooks): MenuItem[] {
  const search = savedSearch.current();
  const put = (bookmark: Record<string, unknown>) => void changeBookmark({ op: 'put', bookmark }).then(hooks.report);
  return [
    {
      id: 'current-contact', label: 'Bookmark current contact', icon: 'note',
      ...(currentNote ? {} : { disabled: true, hint: 'Open a contact first.' }),
      run: () => currentNote && put({ id: newBookmarkId(), parent: null, label: '', kind: 'note', target: currentNote }),
    },
    {
      id: 'current-search', label: 'Bookmark current search', icon: 'search',
      ...(search ? {} : { disabled: true, hint: 'Enter a search or use the Bookmarked filter first.' }),
      run: () => search && put({ id: newBookmarkId(), parent: null, label: '', kind: 'search', query: search.query, pinned: false, bookmarked: search.bookmarked }),
    },
    { separator: true },
    { id: 'new-group', label: 'New bookmark group', icon: 'folder-plus', run: () => hooks.edit({ mode: 'group', parent: null }) },
  ];
}

/** Why the bookmarks cannot be rearranged now, in the words of a menu hint. */
export function arrangeRefusal(searching: boolean, sort: BookmarkSort): string | null {
  if (searching) return 'Clear search to rearrange.';
  if (sort !== 'manual') return 'Choose Custom order to rearrange.';
  return null;
}

function targetEntries(state: WorkspaceState, bookmark: Bookmark): MenuItem[] {
  if (bookmark.kind !== 'note' && bookmark.kind !== 'folder') return [];
  const rec = state.recs.get(bookmark.target);
  if (!rec) return [];
  const row = rec.type === 'folder' ? folderRow(state, rec as FolderRec, 0, false) : noteRow(rec as ItemRec, 0);
  const items = rowMenu(state, row, 'manual', {
    renameFolder: (id) => revealInTree(id),
    newFolderIn: (id) => {
      showPanel('files');
      newFolderWanted.value = id;
    },
  }).filter((item) => item.id !== 'up' && item.id !== 'down' && item.id !== 'bookmark');
  return items.length > 0 ? [...items, { separator: true }] : [];
}

export function bookmarkMenu(
  state: WorkspaceState, list: readonly Bookmark[], row: BookmarkRow, refusal: string | null, hooks: PanelHooks,
): MenuItem[] {
  const { bookmark } = row;
  const items: MenuItem[] = [...targetEntries(state, bookmark)];
  items.push({ id: 'edit', label: 'Rename / move to group…', run: () => hooks.edit({ mode: 'edit', id: row.id }) });
  if (row.group) items.push({ id: 'subgroup', label: 'New subgroup', run: () => hooks.edit({ mode: 'group', parent: row.id }) });
  for (const direction of [-1, 1] as const) {
    const step = refusal ? { refused: refusal } : stepBookmark(list, row.id, direction);
    items.push({
      id: direction < 0 ? 'up' : 'down', label: direction < 0 ? 'Move up' : 'Move down',
      ...('refused' in step ? { disabled: true, hint: step.refused } : {}),
      run: () => hooks.step(row.id, direction),
    });
  }
  items.push({ separator: true }, {
    id: 'remove', label: row.group ? 'Remove group (keep bookmarks)' : 'Remove bookmark', danger: true,
    run: () => void changeBookmark({ op: 'remove', id: row.id }).then(hooks.report),
  });
  return items;
}
