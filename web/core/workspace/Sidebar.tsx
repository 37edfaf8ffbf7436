/** The left sidebar: the Files, Recent and Bookmarks panels (their contents come from the notes feature). */
import type { ComponentType } from 'preact';
import { useState } from 'preact/hooks';
import { noteViews } from '../../data/model/views';
import { compareText } from '../../data/clock';
import { memo } from '../../data/memo';
import { routes } from '../../data/model/routes';
import type { NoteView, WorkspaceState } from '../../data/types';
import { Icon } from '../ui/Icon';
import { windowWidth, phone } from './layout';
import { noteOf, pref, state } from './data';
import { sizeOf } from './regions';
import { Separator } from './Separator';
import { focusTargets, openNote, phoneSidebarOpen, sidebarPanel, tabs, type Panel } from './store';

/** Panels a feature installs; without one the sidebar lists contacts by itself. */
export const sidebarPanels = new Map<Panel, ComponentType<{ filter: string }>>();

const TITLES: Record<Panel, string> = { files: 'Contact folders', recent: 'Recent contacts', bookmarks: 'Bookmarks' };

/** Notes by title, sorted once per state. */
function sortedNotes(s: WorkspaceState): readonly NoteView[] {
  return memo(s, 'shell.notesByTitle', () => [...noteViews(s)].sort((a, b) => compareText(a.title || 'Untitled', b.title || 'Untitled')));
}

function FallbackList({ panel, filter }: { panel: Panel; filter: string }) {
  const s = state.value;
  const needle = filter.trim().toLowerCase();
  let notes =
    panel === 'recent'
      ? (Array.isArray(pref('recent')) ? (pref('recent') as unknown[]) : [])
          .filter((id): id is string => typeof id === 'string')
          .map((id) => noteOf(s, id))
          .filter((n) => n !== null)
      : panel === 'files'
        ? sortedNotes(s)
        : [];
  notes = notes.filter((n) => !n.archived && (n.title || 'Untitled').toLowerCase().includes(needle));
  const shown = tabs.value.pane1Note;
  if (notes.length === 0) {
    const empty = panel === 'bookmarks' ? 'No bookmarks yet.' : panel === 'recent' ? 'Contacts you open show up here.' : needle ? 'No contact matches.' : 'No contacts yet.';
    return <p class="sidebar-empty">{empty}</p>;
  }
  return (
    <ul class="sidebar-list">
      {notes.map((note) => (
        <li key={note.id}>
          <a
            ref={focusTargets.ref(`row:${note.id}`)}
            href={routes.note(note.slug)}
            class={note.id === shown ? 'sidebar-row current' : 'sidebar-row'}
            aria-current={note.id === shown ? 'page' : undefined}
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
      ))}
    </ul>
  );
}

export function Sidebar() {
  const panel = sidebarPanel.value;
  const [filter, setFilter] = useState('');
  const { width, collapsed } = sizeOf('tree', windowWidth.value);
  const Installed = sidebarPanels.get(panel);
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
            aria-label={`Search ${TITLES[panel].toLowerCase()}`}
            placeholder="Search…"
            value={filter}
            onInput={(e) => setFilter((e.currentTarget as HTMLInputElement).value)}
          />
        </div>
        <div class="sidebar-body" data-scroll-key="sidebar">
          {Installed ? <Installed filter={filter} /> : <FallbackList panel={panel} filter={filter} />}
        </div>
      </aside>
      {!phone.value && <Separator region="tree" label="Folder sidebar width" />}
    </>
  );
}
