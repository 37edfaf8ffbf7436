/** The left sidebar: the Files, Recent and Bookmarks panels (their contents come from the notes feature). */
import type { ComponentType } from 'preact';
import { memo } from 'preact/compat';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { noteViews } from '../../data/model/views';
import { compareText } from '../../data/clock';
import { memo as memoOn } from '../../data/memo';
import { routes } from '../../data/model/routes';
import type { NoteView, WorkspaceState } from '../../data/types';
import { Icon } from '../ui/Icon';
import { useWindowedRows } from '../ui/windowedRows';
import { windowWidth, phone } from './layout';
import { noteOf, pref, state } from './data';
import { sizeOf } from './regions';
import { Separator } from './Separator';
import { focusTargets, openNote, phoneSidebarOpen, sidebarPanel, tabs, type Panel } from './store';

/** Panels a feature installs; without one the sidebar lists contacts by itself. */
export const sidebarPanels = new Map<Panel, ComponentType<{ filter: string }>>();

/** A panel's own filter beside the search text; the search's clear button and Escape clear it too. */
export const sidebarFilters = new Map<Panel, { active(): boolean; clear(): void }>();

const TITLES: Record<Panel, string> = { files: 'Contact folders', recent: 'Recent contacts', bookmarks: 'Bookmarks' };
const SEARCH_LABELS: Record<Panel, string> = { files: 'Search file tree', recent: 'Search recent notes', bookmarks: 'Search bookmarks' };

/** Notes by title, sorted once per state. */
function sortedNotes(s: WorkspaceState): readonly NoteView[] {
  return memoOn(s, 'shell.notesByTitle', () => [...noteViews(s)].sort((a, b) => compareText(a.title || 'Untitled', b.title || 'Untitled')));
}

/** Rows are this tall (their padding included), so the list can be windowed. */
export const SIDEBAR_ROW_HEIGHT = 30;

/** The notes a panel lists, recomputed only when the state, the panel, its filter or the recent list change. */
function useListed(panel: Panel, filter: string): readonly NoteView[] {
  const s = state.value;
  const recent = pref('recent');
  const needle = filter.trim().toLowerCase();
  return useMemo(() => {
    const notes =
      panel === 'recent'
        ? (Array.isArray(recent) ? (recent as unknown[]) : [])
            .filter((id): id is string => typeof id === 'string')
            .map((id) => noteOf(s, id))
            .filter((n) => n !== null)
        : panel === 'files'
          ? sortedNotes(s)
          : [];
    return notes.filter((n) => !n.archived && (n.title || 'Untitled').toLowerCase().includes(needle));
  }, [s, panel, recent, needle]);
}

function FallbackList({ panel, filter }: { panel: Panel; filter: string }) {
  const notes = useListed(panel, filter);
  const shown = tabs.value.pane1Note;
  const rows = useWindowedRows(notes.length, SIDEBAR_ROW_HEIGHT);
  const { scrollToIndex } = rows;
  // "Reveal in file tree" and the arrow keys ask for rows that may lie outside the window.
  useEffect(
    () =>
      focusTargets.revealWith((key) => {
        const index = key.startsWith('row:') ? notes.findIndex((note) => `row:${note.id}` === key) : -1;
        if (index >= 0) scrollToIndex(index);
        return index >= 0;
      }),
    [notes, scrollToIndex],
  );
  if (notes.length === 0) {
    const empty = panel === 'bookmarks' ? 'No bookmarks yet.' : panel === 'recent' ? 'Contacts you open show up here.' : filter.trim() ? 'No contact matches.' : 'No contacts yet.';
    return <p class="sidebar-empty">{empty}</p>;
  }
  const onKeyDown = (event: KeyboardEvent) => {
    const at = notes.findIndex((note) => note.id === (event.target as HTMLElement).dataset.note);
    const to = at < 0 ? -1 : nextRow(event.key, at, notes.length);
    if (to < 0) return;
    event.preventDefault();
    focusTargets.request(`row:${notes[to]!.id}`);
  };
  const items = [];
  for (let index = rows.first; index < rows.last; index++) {
    const note = notes[index]!;
    items.push(<SidebarRow key={note.id} note={note} current={note.id === shown} position={index + 1} count={notes.length} />);
  }
  return (
    // The rows above the window are stood for by the list's padding.
    <ul ref={rows.list} class="sidebar-list" style={{ height: `${rows.height}px`, paddingTop: `${rows.first * SIDEBAR_ROW_HEIGHT}px` }} onKeyDown={onKeyDown}>
      {items}
    </ul>
  );
}

/** The row to move to for a navigation key, or -1 when the key does not move. */
function nextRow(key: string, at: number, count: number): number {
  if (key === 'ArrowDown') return Math.min(count - 1, at + 1);
  if (key === 'ArrowUp') return Math.max(0, at - 1);
  if (key === 'Home') return 0;
  if (key === 'End') return count - 1;
  return -1;
}

interface RowProps {
  note: NoteView;
  current: boolean;
  /** Where the row stands in the whole list (1-based), told to assistive technology since most rows are not in the page. */
  position: number;
  count: number;
}

/** One note's row; a record that did not change keeps its view object, so its row is not drawn again. */
const SidebarRow = memo(function SidebarRow({ note, current, position, count }: RowProps) {
  return (
    <li style={{ height: `${SIDEBAR_ROW_HEIGHT}px` }} aria-posinset={position} aria-setsize={count}>
      <a
        ref={focusTargets.ref(`row:${note.id}`)}
        href={routes.note(note.slug)}
        data-note={note.id}
        class={current ? 'sidebar-row current' : 'sidebar-row'}
        aria-current={current ? 'page' : undefined}
        onClick={(e) => {
          if (e.button !== 0 || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey) return;
          e.preventDefault();
          phoneSidebarOpen.value = false;
          void openNote(note.id, 0);
        }}
      >
        <Icon name="note" size={14} />
        <span>{note.title || 'Untitled'}</span>
      </a>
    </li>
  );
});

export function Sidebar() {
  const panel = sidebarPanel.value;
  const [filter, setFilter] = useState('');
  const { width, collapsed } = sizeOf('tree', windowWidth.value);
  const Installed = sidebarPanels.get(panel);
  const own = sidebarFilters.get(panel);
  const clearable = filter !== '' || (own?.active() ?? false);
  const clear = () => {
    setFilter('');
    own?.clear();
  };
  if (collapsed && !phone.value) return null;
  return (
    <>
      <aside id="notes-folders" class="sidebar" aria-label={TITLES[panel]} style={phone.value ? undefined : { width: `${width}px` }}>
        <header class="sidebar-header">
          <h2>{TITLES[panel]}</h2>
        </header>
        <div class="sidebar-search">
          <Icon name="search" size={14} />
          <input
            ref={focusTargets.ref('sidebar-search')}
            type="search"
            aria-label={SEARCH_LABELS[panel]}
            placeholder={panel === 'files' ? 'Search contacts…' : 'Search…'}
            value={filter}
            onInput={(e) => setFilter((e.currentTarget as HTMLInputElement).value)}
            onKeyDown={(e) => {
              if (e.key !== 'Escape' || !clearable) return;
              e.preventDefault();
              e.stopPropagation();
              clear();
            }}
          />
          {clearable && (
            <button type="button" class="icon-button sidebar-search-clear" aria-label={`Clear ${SEARCH_LABELS[panel].toLowerCase()}`} onClick={clear}>
              <Icon name="close" size={12} />
            </button>
          )}
        </div>
        <div class={Installed ? 'sidebar-body installed' : 'sidebar-body'} data-scroll-key="sidebar">
          {Installed ? <Installed filter={filter} /> : <FallbackList panel={panel} filter={filter} />}
        </div>
      </aside>
      {!phone.value && <Separator region="tree" label="Folder sidebar width" />}
    </>
  );
}
