// What the notes feature contributes to the shell: the Files and Recent
// panels of the sidebar, the folder picker's data, and the notes section of
// place and project pages. The main module calls `registerNotes` in its
// fixed order; nothing registers on import.

import { h } from 'preact';
import { pickerData } from '../core/overlays/pickers/store';
import type { UiRegistry } from '../core/registry/ui';
import { services } from '../core/services';
import { sidebarPanels } from '../core/workspace/Sidebar';
import { appState } from '../data/state/app';
import { createFolder, openDailyNote } from './tree/actions';
import { moveTargets } from './tree/arrange';
import { FilesPanel } from './tree/FilesPanel';
import { RecentPanel } from './tree/RecentPanel';
import { BookmarksPanel } from './bookmarks/BookmarksPanel';
import { bookmarkNote } from './bookmarks/actions';
import { noteMenuExtras } from '../core/workspace/tabMenus';
import { isTreeDragging } from './tree/treeDrag';
import { boundFolderOf } from './tree/bound';
import { NOTES_ROOT, rowTitle } from './tree/rows';
import { detailsTabs } from '../core/workspace/Details';
import { noteToolMenuItems } from './text/tools/noteMenu';
import BacklinksSection from './links/BacklinksSection';
import { NoteOutline } from './text/tools/NoteOutline';
import { installRefLinks } from './links/RefView';
import { noteSearch } from '../core/palette/rows';
import { sidebarSearch } from './search/sidebar';
import { installBookmarkedFilter } from './search/bookmarkedFilter';

export { openDailyNote } from './tree/actions';
export { templateCommands } from './properties/templateCommands';

/** Commands the notes feature offers to the command search. */
export const notesCommands: readonly { id: string; label: string; run: () => void }[] = [
  { id: 'note.daily', label: "Today's note", run: () => void openDailyNote() },
];

/** The record-page sections this feature fills. */
export const noteSections: Readonly<Record<string, () => Promise<{ default: any }>>> = {
  backlinks: () => import('./links/BacklinksSection'),
};

export function registerNotes(ui: UiRegistry): void {
  installRefLinks();
  installBookmarkedFilter();
  noteSearch.current = (state, query) => sidebarSearch(state, query);
  detailsTabs.set('outline', { label: 'Outline', view: ({ note }) => h(NoteOutline, { note }) });
  detailsTabs.set('backlinks', { label: 'Backlinks', view: ({ note }) => h(BacklinksSection, { record: note }) });
  const otherDrags = services.dragging;
  services.dragging = () => isTreeDragging() || otherDrags();
  sidebarPanels.set('files', FilesPanel);
  sidebarPanels.set('recent', RecentPanel);
  sidebarPanels.set('bookmarks', BookmarksPanel);
  noteMenuExtras.push((note) => [
    { id: 'bookmark', label: 'Bookmark note', icon: 'bookmark', run: () => void bookmarkNote(note) },
    ...noteToolMenuItems(note),
  ]);
  for (const type of ['place', 'project']) {
    ui.section(type, {
      key: 'notes',
      order: 4,
      label: 'Notes',
      load: () => import('./tree/NotesSection'),
      when: (record: { id: string }) => boundFolderOf(appState.state.peek(), record.id) !== undefined,
    });
  }
  const previous = pickerData.current;
  pickerData.current = {
    ...previous,
    folders(ids) {
      const s = appState.state.peek();
      const first = ids.length === 1 ? s.recs.get(ids[0]!) : undefined;
      const current = first ? (first.type === 'folder' ? first.parent : first.type === 'item' ? first.body?.folder : undefined) : undefined;
      return { tree: 'notes', ...(current ? { current } : {}), rows: moveTargets(s, ids) };
    },
    async createFolder(title, parent) {
      const outcome = await createFolder(parent ?? NOTES_ROOT, title);
      if (!outcome.ok) throw new Error(outcome.message);
      return outcome.result.changes.find((c) => c.kind === 'rec' && c.before === null && c.after?.type === 'folder')?.id;
    },
    title(id) {
      const rec = appState.state.peek().recs.get(id);
      return rec ? rowTitle(rec) : previous.title(id);
    },
  };
}
