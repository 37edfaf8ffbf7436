// The menu of a tree or Recent row: open, create here, rename, move, arrange,
// copy the link, archive and delete; disabled entries carry the refusal.

import type { MenuItem } from '../../core/overlays/menu';
import { toast } from '../../core/overlays/toasts';
import { router } from '../../core/router';
import { openNoteWindow } from '../../core/workspace/desktop';
import { addContactPane, openNote } from '../../core/workspace/store';
import { toWindow } from '../../core/workspace/tabMenus';
import { route } from '../../data/model/naming';
import { deleteCheck, renameCheck } from '../../data/ops/folderRules';
import type { WorkspaceState } from '../../data/types';
import {
  copyLink, deleteFolder, deleteNote, moveWithPicker, place, renameNote, runOrToast,
} from './actions';
import { stepPlacement } from './arrange';
import { bookmarkFolder, bookmarkNote } from '../bookmarks/actions';
import type { TreeRow } from './rows';
import type { TreeSort } from './sorting';

export interface RowMenuHooks {
  /** Starts the inline rename of a folder row. */
  renameFolder(id: string): void;
  /** Opens the inline new-folder row inside a folder. */
  newFolderIn(id: string): void;
  /** The Recent panel words its arrange entries differently. */
  recent?: boolean;
}

function openNewContactIn(state: WorkspaceState, folderId: string): void {
  router.go(route(state.recs.get(folderId), state));
  requestAnimationFrame(() => dispatchEvent(new CustomEvent('brem-new-contact', { detail: {} })));
}

function arrangeEntry(state: WorkspaceState, row: TreeRow, sort: TreeSort, direction: -1 | 1, recent: boolean): MenuItem {
  const word = direction < 0 ? 'Move up' : 'Move down';
  const label = recent ? `${word} in folder` : word;
  const step = stepPlacement(state, row.id, direction, sort);
  if ('refused' in step) {
    const hint = recent && step.refused === 'Choose Custom order to rearrange.' ? 'Choose Custom order in Files to rearrange.' : step.refused;
    return { id: direction < 0 ? 'up' : 'down', label, disabled: true, hint };
  }
  return { id: direction < 0 ? 'up' : 'down', label, run: () => void place(step.args).then((o) => o.ok || toast(o.message, { tone: 'error' })) };
}

export function rowMenu(state: WorkspaceState, row: TreeRow, sort: TreeSort, hooks: RowMenuHooks): MenuItem[] {
  const rec = state.recs.get(row.id);
  if (!rec) return [];
  const folder = row.kind === 'folder';
  const items: MenuItem[] = [
    { id: 'open', label: 'Open', run: () => (folder ? router.go(route(rec, state)) : void openNote(row.id)) },
  ];
  if (folder) {
    items.push(
      { id: 'new-contact', label: 'New contact here', run: () => openNewContactIn(state, row.id) },
      { id: 'new-folder', label: 'New folder here', run: () => hooks.newFolderIn(row.id) },
    );
  } else {
    items.push({ id: 'new-pane', label: 'Open in new pane', run: () => void addContactPane(row.id) });
    if (openNoteWindow) items.push({ id: 'new-window', label: 'Open in new window', run: () => void toWindow(row.id, false) });
  }
  const renameRefusal = folder ? renameCheck(state, row.id) : row.daily ? 'Daily notes are named by their date.' : undefined;
  items.push({
    id: 'rename', label: 'Rename', ...(renameRefusal ? { disabled: true, hint: renameRefusal } : {}),
    run: () => (folder ? hooks.renameFolder(row.id) : void renameNote(row.id)),
  });
  items.push({
    id: 'move', label: 'Move to…', ...(row.fixed ? { disabled: true, hint: 'This folder stays here.' } : {}),
    run: () => moveWithPicker([row.id]),
  });
  items.push(arrangeEntry(state, row, sort, -1, !!hooks.recent), arrangeEntry(state, row, sort, 1, !!hooks.recent));
  items.push({ id: 'copy-link', label: 'Copy link', run: () => void copyLink(row.id) });
  items.push({
    id: 'bookmark', label: folder ? 'Bookmark folder' : 'Bookmark note', icon: 'bookmark',
    run: () => void (folder ? bookmarkFolder(row.id) : bookmarkNote(row.id)),
  });
  if (!folder) {
    const archived = !!rec.archived;
    items.push({
      id: 'archive', label: archived ? 'Restore' : 'Archive',
      run: () => void runOrToast(archived ? 'page.restore' : 'page.archive', { id: row.id }),
    });
  }
  const deleteRefusal = folder ? deleteCheck(state, row.id) : undefined;
  items.push({ separator: true }, {
    id: 'delete', label: 'Delete…', danger: true, ...(deleteRefusal ? { disabled: true, hint: deleteRefusal } : {}),
    run: () => void (folder ? deleteFolder(row.id) : deleteNote(row.id)),
  });
  return items;
}
