/** The Files panel: the notes tree of folders and contacts, with its toolbar, search status and selection bar. */
import { signal } from '@preact/signals';
import { memo } from 'preact/compat';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { openMenu, type MenuItem } from '../../core/overlays/menu';
import { toast } from '../../core/overlays/toasts';
import { router } from '../../core/router';
import { Icon } from '../../core/ui/Icon';
import { useWindowedRows } from '../../core/ui/windowedRows';
import { pref, setPref, state } from '../../core/workspace/data';
import { focusTargets, openNote, phoneSidebarOpen, tabs } from '../../core/workspace/store';
import { clock } from '../../data/clock';
import { route } from '../../data/model/naming';
import { routes } from '../../data/model/routes';
import { normalise } from '../../data/model/text';
import { recordsOfType } from '../../data/model/workspace';
import { memberFolder } from '../../data/ops/folderRules';
import type { WorkspaceState } from '../../data/types';
import { createFolder, createNote, deleteFolder, deleteNote, folderRenameRefusal, moveWithPicker, place, renameFolder, renameNote } from './actions';
import { stepPlacement } from './arrange';
import { expandedBy, setExpanded, storedTrees } from './expansion';
import { lastEditLabel } from './meta';
import { rowMenu } from './rowMenu';
import { ancestors, hasUserFolder, isNotesFolder, NOTES_ROOT, notesFolderBySlug, rowTitle, treeRows, type TreeRow } from './rows';
import { EMPTY, range, shrink, toggle, type Selection } from './selection';
import { SelectionBar } from './SelectionBar';
import { SORT_LABELS, sortFrom, TREE_SORTS, type TreeSort } from './sorting';
import { indentOf } from './drop';
import { useTreeDrag } from './treeDrag';
import { filesSearch } from '../bookmarks/savedSearch';
import { sidebarSearch } from '../search/sidebar';
import { bookmarkedFilter, foundLine } from '../search/bookmarkedFilter';
import { notebookResources } from '../text/resources';

/** Another panel asks the tree to open its new-folder row inside this folder. */
export const newFolderWanted = signal<string | null>(null);

/** Rows are this tall, so the tree can be windowed. */
export const TREE_ROW_HEIGHT = 30;

type Editing = { mode: 'new'; parent: string; error?: string } | { mode: 'rename'; id: string; error?: string };
type Entry = TreeRow | { edit: true; id: string; depth: number };

const isEdit = (entry: Entry): entry is { edit: true; id: string; depth: number } => 'edit' in entry;

/** The folder the current route or current note is in. */
function currentFolder(s: WorkspaceState): string | null {
  const params = router.loc.value.route.kind === 'page' ? router.loc.value.route.params : {};
  const shown = params.folder ? notesFolderBySlug(s, params.folder) : undefined;
  if (shown) return shown.id;
  const note = tabs.value.pane1Note;
  const rec = note ? s.recs.get(note) : undefined;
  return rec ? memberFolder(rec) : null;
}

/** The notes the notes search finds, while searching or filtering to bookmarked contacts. */
function searchMatches(s: WorkspaceState, query: string, bookmarkedOnly: boolean): Set<string> | undefined {
  if (!normalise(query) && !bookmarkedOnly) return undefined;
  return new Set(sidebarSearch(s, query, 'updated', bookmarkedOnly));
}

export function FilesPanel({ filter }: { filter: string }) {
  const s = state.value;
  const sort = sortFrom<TreeSort>(pref('notes.treeSort'), TREE_SORTS);
  const trees = storedTrees();
  const folderNow = currentFolder(s);
  const pathKey = ancestors(s, folderNow).map((f) => f.id).join('\n');
  const bookmarkedOnly = bookmarkedFilter.value;
  // The bookmarks decide what the filter keeps, so a change of them searches again.
  const bookmarks = notebookResources.value.bookmarks;
  const matches = useMemo(() => searchMatches(s, filter, bookmarkedOnly), [s, filter, bookmarkedOnly, bookmarks]);
  // "Bookmark current search" saves what the Files panel searched for last.
  useEffect(() => void (filesSearch.value = { query: filter, bookmarked: bookmarkedOnly }), [filter, bookmarkedOnly]);
  const rows = useMemo(() => {
    const isExpanded = expandedBy(trees, new Set(pathKey.split('\n')));
    return treeRows(s, { sort, isExpanded, ...(matches ? { matches } : {}) });
  }, [s, sort, trees, pathKey, matches]);

  const [editing, setEditing] = useState<Editing | null>(null);
  const [selection, setSelection] = useState<Selection>(EMPTY);
  const [active, setActive] = useState<string | undefined>(undefined);
  const focusWanted = useRef<string | undefined>(undefined);
  const listEl = useRef<HTMLElement | null>(null);
  const rootEl = useRef<HTMLDivElement>(null);

  const entries: Entry[] = useMemo(() => {
    if (editing?.mode !== 'new') return rows;
    const at = rows.findIndex((r) => r.id === editing.parent);
    if (at < 0) return rows;
    return [...rows.slice(0, at + 1), { edit: true, id: `new:${editing.parent}`, depth: rows[at]!.depth + 1 }, ...rows.slice(at + 1)];
  }, [rows, editing]);

  const shown = useMemo(() => new Set(rows.map((r) => r.id)), [rows]);
  const liveSelection = shrink(selection, shown);
  if (liveSelection !== selection) setSelection(liveSelection);

  const windowed = useWindowedRows(entries.length, TREE_ROW_HEIGHT);
  const dragEnabled = sort === 'manual' && !matches && selection.ids.size === 0;
  const drag = useTreeDrag({
    enabled: dragEnabled,
    rows: () => rows,
    state: () => state.peek(),
    rowHeight: TREE_ROW_HEIGHT,
    list: () => listEl.current,
    scroller: () => listEl.current?.parentElement ?? null,
    expand: (id) => setExpanded([[id, true]]),
  });

  // Move the keyboard focus to a row once it has been rendered.
  useLayoutEffect(() => {
    const id = focusWanted.current;
    if (!id) return;
    const element = listEl.current?.querySelector<HTMLElement>(`[data-id="${CSS.escape(id)}"]`);
    if (element) {
      focusWanted.current = undefined;
      element.focus();
    }
  });

  // "Reveal in file tree": open the folders above the row, then scroll it into the window.
  const revealing = useRef<string | undefined>(undefined);
  useEffect(
    () =>
      focusTargets.revealWith((key) => {
        const id = key.startsWith('row:') ? key.slice(4) : '';
        const rec = id ? state.peek().recs.get(id) : undefined;
        if (!rec) return false;
        const path = ancestors(state.peek(), memberFolder(rec));
        if (path.some((f) => !expandedBy(storedTrees(), new Set())(f.id))) setExpanded(path.map((f) => [f.id, true]));
        revealing.current = id;
        focusWanted.current = id;
        setActive(id);
        return true;
      }),
    [],
  );
  useLayoutEffect(() => {
    const id = revealing.current;
    const index = id ? entries.findIndex((e) => e.id === id) : -1;
    if (index < 0) return;
    revealing.current = undefined;
    windowed.scrollToIndex(index);
  });

  const activeId = active && shown.has(active) ? active : (tabs.value.pane1Note && shown.has(tabs.value.pane1Note) ? tabs.value.pane1Note : rows[0]?.id);
  const activeRow = rows.find((r) => r.id === activeId);
  const targetFolder = (row: TreeRow | undefined): string =>
    row ? (row.kind === 'folder' ? row.id : row.parent ?? NOTES_ROOT) : folderNow ?? NOTES_ROOT;

  const focusRow = (id: string) => {
    const index = entries.findIndex((e) => e.id === id);
    if (index < 0) return;
    setActive(id);
    focusWanted.current = id;
    windowed.scrollToIndex(index);
  };
  const toggleFolder = (row: TreeRow, open = !row.expanded) => setExpanded([[row.id, open]]);
  const startNewFolder = (parent: string) => {
    setExpanded([[parent, true]]);
    setEditing({ mode: 'new', parent });
  };
  const startRename = (id: string) => {
    const refused = folderRenameRefusal(id);
    if (refused) toast(refused, { tone: 'error' });
    else setEditing({ mode: 'rename', id });
  };
  const wanted = newFolderWanted.value;
  useEffect(() => {
    if (!wanted) return;
    newFolderWanted.value = null;
    startNewFolder(wanted);
  }, [wanted]);
  const openRow = (row: TreeRow) => {
    phoneSidebarOpen.value = false;
    if (row.kind === 'folder') router.go(route(s.recs.get(row.id), s));
    else void openNote(row.id);
  };
  const showMenu = (row: TreeRow, at: HTMLElement | { x: number; y: number }) =>
    openMenu(at, rowMenu(state.peek(), row, sort, { renameFolder: startRename, newFolderIn: startNewFolder }), { label: `${row.title} actions` });
  const step = (row: TreeRow, direction: -1 | 1) => {
    const planned = stepPlacement(state.peek(), row.id, direction, sort);
    if ('refused' in planned) {
      toast(planned.refused === 'Choose Custom order to rearrange.' ? 'Choose Custom order to rearrange rows.' : planned.refused, { tone: 'error' });
      return;
    }
    void place(planned.args).then((outcome) => {
      if (!outcome.ok) toast(outcome.message, { tone: 'error' });
      focusRow(row.id);
    });
  };

  const order = rows.map((r) => r.id);
  const selectable = (row: TreeRow) => !(row.kind === 'folder' && row.fixed);
  const clickRow = (event: MouseEvent, row: TreeRow) => {
    if (drag.takeClick()) {
      event.preventDefault();
      return;
    }
    if (event.ctrlKey || event.metaKey || event.shiftKey) {
      event.preventDefault();
      if (!selectable(row)) return;
      setSelection(event.shiftKey ? range(selection, order, row.id, event.ctrlKey || event.metaKey) : toggle(selection, row.id));
      setActive(row.id);
      return;
    }
    event.preventDefault();
    setActive(row.id);
    openRow(row);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if ((event.target as HTMLElement).tagName === 'INPUT') return;
    // The focused row is the keyboard-active one, whoever moved the focus there.
    const focused = (event.target as HTMLElement).closest<HTMLElement>('[data-id]')?.dataset.id;
    const row = rows.find((r) => r.id === focused) ?? activeRow;
    const at = row ? order.indexOf(row.id) : -1;
    const mod = event.ctrlKey || event.metaKey;
    const moveTo = (index: number) => {
      const next = rows[Math.max(0, Math.min(rows.length - 1, index))];
      if (!next) return;
      if (event.shiftKey && row) setSelection(range(selection.anchor ? selection : { ...selection, anchor: row.id }, order, next.id, mod));
      focusRow(next.id);
    };
    let handled = true;
    if (event.altKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      if (row) step(row, event.key === 'ArrowUp' ? -1 : 1);
    } else if (event.altKey && event.key === 'Enter') {
      rootEl.current?.querySelector<HTMLElement>('.notes-selection-bar button:not([disabled])')?.focus();
    } else if (event.key === 'ArrowDown') moveTo(at + 1);
    else if (event.key === 'ArrowUp') moveTo(at - 1);
    else if (event.key === 'Home') moveTo(0);
    else if (event.key === 'End') moveTo(rows.length - 1);
    else if (event.key === 'ArrowRight' && row?.kind === 'folder') {
      if (!row.expanded) toggleFolder(row, true);
      else if (rows[at + 1]?.parent === row.id) focusRow(rows[at + 1]!.id);
    } else if (event.key === 'ArrowLeft' && row) {
      if (row.kind === 'folder' && row.expanded) toggleFolder(row, false);
      else if (row.parent && shown.has(row.parent)) focusRow(row.parent);
    } else if (event.key === 'Enter' && row) openRow(row);
    else if (event.key === 'c' && !mod) void createNote(targetFolder(row));
    else if (event.key === 'C' && !mod) startNewFolder(targetFolder(row));
    else if ((event.key === 'e' && !mod) || event.key === 'F2') {
      if (row?.kind === 'folder') startRename(row.id);
      else if (row && !row.daily) void renameNote(row.id);
    } else if (event.key === 'm' && !mod && row) moveWithPicker([row.id], event.target as HTMLElement);
    else if (event.key === 'Backspace' && mod && row) void (row.kind === 'folder' ? deleteFolder(row.id) : deleteNote(row.id));
    else if ((event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) && row) showMenu(row, event.target as HTMLElement);
    else if (event.key === ' ' && row) {
      if (event.shiftKey) setSelection(range(selection, order, row.id, true));
      else if (selectable(row)) setSelection(toggle(selection, row.id));
    } else if (event.key === 'a' && mod) setSelection({ ids: new Set(rows.filter(selectable).map((r) => r.id)) });
    else if (event.key === 'Escape' && selection.ids.size > 0) setSelection(EMPTY);
    else handled = false;
    if (handled) {
      event.preventDefault();
      event.stopPropagation();
    }
  };

  const commitEdit = async (value: string) => {
    if (!editing) return;
    const title = value.trim();
    if (!title) {
      setEditing(null);
      return;
    }
    const outcome = editing.mode === 'new' ? await createFolder(editing.parent, title) : await renameFolder(editing.id, title);
    if (outcome.ok) {
      setEditing(null);
      const id = editing.mode === 'rename' ? editing.id : undefined;
      if (id) focusRow(id);
    } else {
      setEditing({ ...editing, error: outcome.message });
    }
  };
  const cancelEdit = () => {
    const back = editing?.mode === 'rename' ? editing.id : editing?.parent;
    setEditing(null);
    if (back) focusRow(back);
  };

  const today = clock.today();
  const items = [];
  for (let index = windowed.first; index < windowed.last; index++) {
    const entry = entries[index]!;
    if (isEdit(entry)) {
      items.push(<EditRow key={entry.id} depth={entry.depth} value="" error={editing?.error} commit={commitEdit} cancel={cancelEdit} />);
      continue;
    }
    const renaming = editing?.mode === 'rename' && editing.id === entry.id;
    items.push(
      renaming ? (
        <EditRow key={entry.id} depth={entry.depth} value={entry.title} error={editing.error} commit={commitEdit} cancel={cancelEdit} />
      ) : (
        <TreeRowView
          key={entry.id}
          row={entry}
          meta={entry.kind === 'note' ? lastEditLabel(entry.updated, today) : ''}
          active={entry.id === activeId}
          current={entry.id === tabs.value.pane1Note}
          selected={selection.ids.has(entry.id)}
          selecting={selection.ids.size > 0}
          dimmed={drag.dragging?.row.id === entry.id}
          onClick={clickRow}
          onToggle={toggleFolder}
          onMenu={showMenu}
          onRename={(row) => selection.ids.size === 0 && startRename(row.id)}
          onPointerDown={drag.onPointerDown}
          onSelect={(row) => setSelection(toggle(selection, row.id))}
        />
      ),
    );
  }

  const drop = drag.dragging?.drop;
  const found = matches ? [...matches].length : 0;
  return (
    <div class="notes-panel" ref={rootEl}>
      <TreeToolbar state={s} sort={sort} rows={rows} folderNow={folderNow} newFolder={() => startNewFolder(targetFolder(activeRow))} />
      {matches && <p class="notes-found" role="status">{foundLine(found, bookmarkedOnly)}</p>}
      <div class="notes-tree-scroll" data-scroll-key="notes-tree">
        <ul
          ref={(el) => {
            listEl.current = el;
            windowed.list(el);
          }}
          class={drag.dragging ? 'notes-tree dragging' : 'notes-tree'}
          role="tree"
          aria-label="Notes folders"
          aria-multiselectable="true"
          style={{ height: `${windowed.height}px`, paddingTop: `${windowed.first * TREE_ROW_HEIGHT}px` }}
          onKeyDown={onKeyDown}
          onFocusIn={(e) => {
            const id = (e.target as HTMLElement).closest<HTMLElement>('[data-id]')?.dataset.id;
            if (id && id !== active) setActive(id);
          }}
        >
          {items}
        </ul>
        {drop && (
          <div class="notes-drop-line" aria-hidden="true" style={{ top: `${drop.line * TREE_ROW_HEIGHT}px` }} data-inside={drop.inside ? 'true' : undefined} />
        )}
        {matches && found === 0 && <p class="sidebar-empty">No matching notes. Try another search or clear the filters.</p>}
      </div>
      {drag.dragging && (
        <div class="notes-drag-ghost" aria-hidden="true" style={{ left: `${drag.dragging.x + 12}px`, top: `${drag.dragging.y + 8}px` }}>
          <strong>{drag.dragging.row.title || 'Untitled'}</strong>
          <span>
            {!drag.dragging.moved ? 'Drag to place · Escape cancels' : drop ? drop.caption : 'Release to return · Escape cancels'}
          </span>
        </div>
      )}
      {selection.ids.size > 0 && (
        <SelectionBar
          state={s}
          ids={[...selection.ids]}
          clear={() => setSelection(EMPTY)}
          afterSuccess={() => document.querySelector<HTMLElement>('.sidebar-search input')?.focus()}
        />
      )}
    </div>
  );
}

interface ToolbarProps {
  state: WorkspaceState;
  sort: TreeSort;
  rows: readonly TreeRow[];
  folderNow: string | null;
  newFolder(): void;
}

function TreeToolbar({ state: s, sort, rows, folderNow, newFolder }: ToolbarProps) {
  const anyOpen = rows.some((r) => r.kind === 'folder' && r.expanded && r.id !== NOTES_ROOT);
  const chooseSort = (anchor: HTMLElement) => {
    const items: MenuItem[] = TREE_SORTS.map((mode) => ({
      id: mode, label: SORT_LABELS[mode], checked: mode === sort, ...(mode === 'manual' ? { hint: 'Drag to arrange' } : {}),
      run: () => setPref('notes.treeSort', mode),
    }));
    openMenu(anchor, items, { label: 'Sort Contact folders' });
  };
  const expandAll = (open: boolean) => {
    const keep = new Set(ancestors(s, folderNow).map((f) => f.id));
    const entries: [string, boolean][] = [];
    for (const rec of recordsOfType(s, 'folder')) {
      if (isNotesFolder(rec)) entries.push([rec.id, open || rec.role === 'inbox' || keep.has(rec.id)]);
    }
    setExpanded(entries);
  };
  return (
    <div class="notes-toolbar" role="toolbar" aria-label="Contact folders">
      <button type="button" class="icon-button" aria-label="New folder in Contact folders" title="New folder" onClick={newFolder}>
        <FolderPlusGlyph />
      </button>
      <button
        type="button" class="icon-button" aria-label="Sort Contact folders" title={`Sort · ${SORT_LABELS[sort]}`}
        onClick={(e) => chooseSort(e.currentTarget)}
      >
        <SortGlyph />
      </button>
      <button
        type="button" class="icon-button" disabled={!hasUserFolder(s)} aria-label={anyOpen ? 'Collapse folders' : 'Expand folders'}
        title={anyOpen ? 'Collapse folders' : 'Expand folders'} onClick={() => expandAll(!anyOpen)}
      >
        <span class="notes-fold-glyph" aria-hidden="true">{anyOpen ? '⊟' : '⊞'}</span>
      </button>
      <button
        type="button" class="icon-button" aria-label="Bookmarked" aria-pressed={bookmarkedFilter.value} title="Only bookmarked contacts"
        onClick={() => (bookmarkedFilter.value = !bookmarkedFilter.peek())}
      >
        <Icon name="bookmark" size={14} />
      </button>
    </div>
  );
}

function FolderPlusGlyph() {
  return (
    <svg width="15" height="15" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linejoin="round" stroke-linecap="round" aria-hidden="true">
      <path d="M3 6h6l2 2h10v11H3zM12 11v5M9.5 13.5h5" />
    </svg>
  );
}

function SortGlyph() {
  return (
    <svg width="14" height="14" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" aria-hidden="true">
      <path d="M4 6h16M7 12h10M10 18h4" />
    </svg>
  );
}

interface RowProps {
  row: TreeRow;
  meta: string;
  active: boolean;
  current: boolean;
  selected: boolean;
  selecting: boolean;
  dimmed: boolean;
  onClick(event: MouseEvent, row: TreeRow): void;
  onToggle(row: TreeRow): void;
  onMenu(row: TreeRow, at: HTMLElement | { x: number; y: number }): void;
  onRename(row: TreeRow): void;
  onPointerDown(event: PointerEvent, row: TreeRow): void;
  onSelect(row: TreeRow): void;
}

const TreeRowView = memo(function TreeRowView(props: RowProps) {
  const { row, meta, active, current, selected, selecting, dimmed } = props;
  const folder = row.kind === 'folder';
  const classes = ['notes-row', folder ? 'folder' : 'note', current && 'current', selected && 'selected', dimmed && 'dimmed'].filter(Boolean).join(' ');
  const title = row.title || 'Untitled';
  return (
    <li
      class={classes}
      role="treeitem"
      aria-label={title}
      aria-level={row.depth + 1}
      aria-expanded={folder ? row.expanded : undefined}
      aria-selected={selected}
      aria-current={current ? 'page' : undefined}
      tabIndex={active ? 0 : -1}
      data-id={row.id}
      ref={focusTargets.ref(`row:${row.id}`)}
      style={{ height: `${TREE_ROW_HEIGHT}px`, paddingLeft: `${indentOf(row.depth)}px` }}
      onClick={(e) => props.onClick(e, row)}
      onContextMenu={(e) => {
        e.preventDefault();
        props.onMenu(row, { x: e.clientX, y: e.clientY });
      }}
      onPointerDown={(e) => props.onPointerDown(e, row)}
    >
      {Array.from({ length: row.depth }, (_, i) => (
        <span key={i} class="notes-guide" style={{ left: `${indentOf(i) + 7}px` }} aria-hidden="true" />
      ))}
      {(selecting || selected) && (
        <input
          type="checkbox" class="notes-check" checked={selected} aria-label={`Select ${title}`} tabIndex={-1}
          onClick={(e) => {
            e.stopPropagation();
            props.onSelect(row);
          }}
        />
      )}
      {folder ? (
        <button
          type="button" class="notes-chevron" tabIndex={-1} aria-label={row.expanded ? 'Collapse' : 'Expand'}
          onClick={(e) => {
            e.stopPropagation();
            props.onToggle(row);
          }}
        >
          <span class={row.expanded ? 'open' : ''} aria-hidden="true">▸</span>
        </button>
      ) : (
        <Icon name="note" size={14} />
      )}
      {folder && row.bind ? <span class="notes-bound" aria-hidden="true" /> : null}
      {folder ? (
        <span class="notes-title" onDblClick={() => props.onRename(row)}>
          {title}
        </span>
      ) : (
        <a class="notes-title" href={routes.note(row.slug)} tabIndex={-1} draggable={false}>
          {title}
        </a>
      )}
      {folder && row.fixed && <Icon name="lock" size={11} />}
      {folder && row.count > 0 && <span class="notes-count">{row.count}</span>}
      {/* Drawn from an attribute, so the row's text stays its title. */}
      {!folder && <span class="notes-meta" data-meta={meta} />}
      <button
        type="button" class="notes-more" tabIndex={-1} aria-label={`${title} actions`}
        onClick={(e) => {
          e.stopPropagation();
          props.onMenu(row, e.currentTarget);
        }}
      >
        <Icon name="more" size={14} />
      </button>
    </li>
  );
});

interface EditProps {
  depth: number;
  value: string;
  error?: string | undefined;
  commit(value: string): Promise<void>;
  cancel(): void;
}

/** The inline row for a new folder's name or a folder's new name. */
function EditRow({ depth, value, error, commit, cancel }: EditProps) {
  const input = useRef<HTMLInputElement>(null);
  const done = useRef(false);
  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);
  const finish = (text: string) => {
    if (done.current) return;
    done.current = true;
    void commit(text).finally(() => (done.current = false));
  };
  return (
    <li class="notes-row editing" role="none" style={{ minHeight: `${TREE_ROW_HEIGHT}px`, paddingLeft: `${indentOf(depth)}px` }}>
      <input
        ref={input}
        class="notes-edit"
        type="text"
        aria-label="Folder name"
        placeholder="Folder name"
        defaultValue={value}
        aria-invalid={error ? 'true' : undefined}
        onKeyDown={(e) => {
          e.stopPropagation();
          if (e.key === 'Enter') finish(e.currentTarget.value);
          else if (e.key === 'Escape') {
            done.current = true;
            cancel();
          }
        }}
        onBlur={(e) => !done.current && finish(e.currentTarget.value)}
      />
      {error && <span class="notes-edit-error" role="alert">{error}</span>}
    </li>
  );
}
