/** The Recent panel: the contacts opened last, with the same row menu and selection as the tree. */
import { useMemo, useState } from 'preact/hooks';
import { openMenu, type MenuItem } from '../../core/overlays/menu';
import { Icon } from '../../core/ui/Icon';
import { pref, setPref, state } from '../../core/workspace/data';
import { choosePanel, openNote, phoneSidebarOpen, tabs } from '../../core/workspace/store';
import { newFolderWanted } from './FilesPanel';
import { clock } from '../../data/clock';
import { normalise } from '../../data/model/text';
import { lastEditLabel } from './meta';
import { sidebarSearch } from '../search/sidebar';
import { recentRows } from './recent';
import { rowMenu } from './rowMenu';
import { ancestors, NOTES_ROOT, rowTitle, type TreeRow } from './rows';
import { EMPTY, range, toggle, type Selection } from './selection';
import { SelectionBar } from './SelectionBar';
import { RECENT_SORTS, SORT_LABELS, sortFrom, TREE_SORTS, type RecentSort } from './sorting';

export function RecentPanel({ filter }: { filter: string }) {
  const s = state.value;
  const sort = sortFrom<RecentSort>(pref('notes.recentSort'), RECENT_SORTS);
  const treeSort = sortFrom(pref('notes.treeSort'), TREE_SORTS);
  const recent = pref('recent');
  const needle = normalise(filter);
  const rows = useMemo(() => {
    const found = needle ? new Set(sidebarSearch(s, needle)) : null;
    return recentRows(s, recent, sort).filter((row) => !found || found.has(row.id));
  }, [s, recent, sort, needle]);
  const [selection, setSelection] = useState<Selection>(EMPTY);
  const [error, setError] = useState('');
  const order = rows.map((r) => r.id);
  const today = clock.today();

  const open = (row: TreeRow) => {
    phoneSidebarOpen.value = false;
    setError('');
    openNote(row.id).catch((e: unknown) => setError(e instanceof Error ? e.message : String(e)));
  };
  const menuFor = (row: TreeRow, at: HTMLElement | { x: number; y: number }) =>
    openMenu(at, rowMenu(state.peek(), row, treeSort, { renameFolder: () => undefined, newFolderIn: () => undefined, recent: true }), {
      label: `Actions for ${row.title || 'Untitled'}`,
    });
  const chooseSort = (anchor: HTMLElement) => {
    const items: MenuItem[] = RECENT_SORTS.map((mode) => ({
      id: mode, label: SORT_LABELS[mode], checked: mode === sort, run: () => setPref('notes.recentSort', mode),
    }));
    openMenu(anchor, items, { label: 'Sort Recent' });
  };
  const onKeyDown = (event: KeyboardEvent) => {
    const at = order.indexOf((event.target as HTMLElement).closest<HTMLElement>('[data-id]')?.dataset.id ?? '');
    const to = event.key === 'ArrowDown' ? at + 1 : event.key === 'ArrowUp' ? at - 1 : event.key === 'Home' ? 0 : event.key === 'End' ? order.length - 1 : -2;
    if (to === -2) {
      if (event.key === 'Escape' && selection.ids.size > 0) setSelection(EMPTY);
      else if (event.key === ' ' && at >= 0) setSelection(toggle(selection, order[at]!));
      else return;
      event.preventDefault();
      return;
    }
    const next = order[Math.max(0, Math.min(order.length - 1, to))];
    if (!next) return;
    event.preventDefault();
    if (event.shiftKey && at >= 0) setSelection(range(selection.anchor ? selection : { ...selection, anchor: order[at]! }, order, next, false));
    (event.currentTarget as HTMLElement).querySelector<HTMLElement>(`[data-id="${CSS.escape(next)}"]`)?.focus();
  };

  return (
    <div class="notes-panel" aria-label="Recent contacts">
      <div class="notes-toolbar" role="toolbar" aria-label="Recent">
        <button
          type="button" class="icon-button" aria-label="New folder in Recent contacts" title="New folder"
          onClick={() => {
            const note = tabs.value.pane1Note ? s.recs.get(tabs.value.pane1Note) : undefined;
            choosePanel('files');
            newFolderWanted.value = (note?.type === 'item' && note.body?.folder) || NOTES_ROOT;
          }}
        >
          <Icon name="folder" size={14} />
        </button>
        <button type="button" class="icon-button" aria-label="Sort Recent" title={`Sort · ${SORT_LABELS[sort]}`} onClick={(e) => chooseSort(e.currentTarget)}>
          <Icon name="history" size={14} />
        </button>
      </div>
      <div class="notes-tree-scroll">
        {rows.length === 0 ? (
          <p class="sidebar-empty">{needle ? 'No recent notes match your search.' : 'Notes you open will appear here.'}</p>
        ) : (
          <ul class="notes-recent" onKeyDown={onKeyDown}>
            {rows.map((row, i) => {
              const rec = s.recs.get(row.id);
              const folder = rec && rec.type === 'item' ? rec.body?.folder : undefined;
              const path = folder ? ancestors(s, folder).map(rowTitle).join(' › ') : '';
              const selected = selection.ids.has(row.id);
              const current = row.id === tabs.value.pane1Note;
              const title = row.title || 'Untitled';
              return (
                <li
                  key={row.id}
                  data-id={row.id}
                  tabIndex={i === 0 ? 0 : -1}
                  class={['notes-recent-row', current && 'current', selected && 'selected'].filter(Boolean).join(' ')}
                  aria-current={current ? 'page' : undefined}
                  onClick={(e) => {
                    if (e.ctrlKey || e.metaKey) setSelection(toggle(selection, row.id));
                    else if (e.shiftKey) setSelection(range(selection, order, row.id, false));
                    else open(row);
                  }}
                  onContextMenu={(e) => {
                    e.preventDefault();
                    menuFor(row, { x: e.clientX, y: e.clientY });
                  }}
                >
                  <input
                    type="checkbox" class="notes-check" checked={selected} aria-label={`Select ${title}`} tabIndex={-1}
                    onClick={(e) => {
                      e.stopPropagation();
                      setSelection(toggle(selection, row.id));
                    }}
                  />
                  <span class="notes-recent-text">
                    <span class="notes-title">{title}</span>
                    <span class="notes-meta">{[lastEditLabel(row.updated, today), path].filter(Boolean).join(' · ')}</span>
                  </span>
                  <button
                    type="button" class="notes-more" tabIndex={-1} aria-label={`Actions for ${title}`}
                    onClick={(e) => {
                      e.stopPropagation();
                      menuFor(row, e.currentTarget);
                    }}
                  >
                    <Icon name="more" size={14} />
                  </button>
                </li>
              );
            })}
          </ul>
        )}
        {error && <p class="notes-panel-error" role="alert">{error}</p>}
      </div>
      {selection.ids.size > 0 && (
        <SelectionBar state={s} ids={[...selection.ids]} clear={() => setSelection(EMPTY)} afterSuccess={() => undefined} />
      )}
    </div>
  );
}
