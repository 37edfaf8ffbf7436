/** The Bookmarks panel: nested groups of shortcuts, arranged by drag or keys, with a selection bar. */
import { useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { openMenu, type MenuItem } from '../../core/overlays/menu';
import { Icon } from '../../core/ui/Icon';
import { pref, setPref, state } from '../../core/workspace/data';
import { phoneSidebarOpen, tabs } from '../../core/workspace/store';
import { clock } from '../../data/clock';
import { normalise } from '../../data/model/text';
import { sortFrom } from '../tree/sorting';
import { indentOf } from '../tree/drop';
import { EMPTY, range, shrink, toggle, type Selection } from '../tree/selection';
import { useRowDrag } from '../tree/treeDrag';
import { changeBookmark, openBookmark } from './actions';
import { BookmarkForm, type Editing } from './BookmarkForm';
import { BookmarkSelectionBar } from './BookmarkSelectionBar';
import { bookmarkDropAt, type BookmarkDrop } from './drop';
import { bookmarkList } from './list';
import { addMenu, arrangeRefusal, bookmarkMenu, type PanelHooks } from './menus';
import { BOOKMARK_SORT_LABELS, BOOKMARK_SORTS, bookmarkRows, stepBookmark, type BookmarkRow, type BookmarkSort } from './rows';
import { setSidebarSearch } from './savedSearch';

/** Rows hold a title and a meta line. */
export const BOOKMARK_ROW_HEIGHT = 40;

const ICONS: Record<string, string> = { folder: 'folder', search: 'search', heading: 'list-todo', note: 'note' };

export function BookmarksPanel({ filter }: { filter: string }) {
  const s = state.value;
  const list = bookmarkList.value;
  const sort = sortFrom<BookmarkSort>(pref('notes.bookmarkSort'), BOOKMARK_SORTS);
  const today = clock.today();
  const searching = normalise(filter) !== '';
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const rows = useMemo(() => bookmarkRows(list, s, { sort, collapsed, query: filter, today }), [list, s, sort, collapsed, filter, today]);
  const [editing, setEditing] = useState<Editing | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [selection, setSelection] = useState<Selection>(EMPTY);
  const [active, setActive] = useState<string | undefined>(undefined);
  const focusWanted = useRef<string | undefined>(undefined);
  // A row that moved lost the focus while its row was already the active one: render again to give it back.
  const [, rerender] = useState(0);
  const listEl = useRef<HTMLUListElement>(null);

  const shown = useMemo(() => new Set(rows.map((r) => r.id)), [rows]);
  const liveSelection = shrink(selection, shown);
  if (liveSelection !== selection) setSelection(liveSelection);
  const order = rows.map((r) => r.id);
  const currentNote = tabs.value.pane1Note;
  const activeId = active && shown.has(active) ? active : rows[0]?.id;
  const refusal = arrangeRefusal(searching, sort);

  useLayoutEffect(() => {
    const id = focusWanted.current;
    if (!id) return;
    const element = listEl.current?.querySelector<HTMLElement>(`[data-id="${CSS.escape(id)}"]`);
    if (element) {
      focusWanted.current = undefined;
      element.focus();
    }
  });
  const focusRow = (id: string) => {
    setActive(id);
    focusWanted.current = id;
    rerender((n) => n + 1);
  };
  const setOpen = (id: string, open: boolean) =>
    setCollapsed((was) => {
      if (was.has(id) !== open) return was;
      const next = new Set(was);
      if (open) next.delete(id);
      else next.add(id);
      return next;
    });

  const step = (id: string, direction: -1 | 1) => {
    if (searching) return setError('Clear search to rearrange bookmarks.');
    if (sort !== 'manual') return setError('Choose Custom order to rearrange bookmarks.');
    const planned = stepBookmark(list, id, direction);
    if ('refused' in planned) return;
    void changeBookmark(planned.args).then((refused) => {
      setError(refused);
      focusRow(id);
    });
  };
  const hooks: PanelHooks = { edit: setEditing, report: setError, step };

  const drag = useRowDrag<BookmarkRow, BookmarkDrop>({
    enabled: sort === 'manual' && !searching && selection.ids.size === 0,
    rowHeight: BOOKMARK_ROW_HEIGHT,
    list: () => listEl.current,
    scroller: () => listEl.current?.parentElement ?? null,
    locate: (row, x, y) => bookmarkDropAt(bookmarkList.peek(), state.peek(), rows, row.id, x, y, BOOKMARK_ROW_HEIGHT),
    collapsed: (id) => collapsed.has(id),
    expand: (id) => setOpen(id, true),
    commit: async (drop) => {
      const refused = await changeBookmark(drop.args);
      setError(refused);
      if (!refused && drop.args.parent) setOpen(drop.args.parent, true);
      return !refused;
    },
  });

  const showMenu = (row: BookmarkRow, at: HTMLElement | { x: number; y: number }) =>
    openMenu(at, bookmarkMenu(state.peek(), list, row, refusal, hooks), { label: `Bookmark actions for ${row.title}` });
  const openRow = (row: BookmarkRow) => {
    if (row.group) return setOpen(row.id, !row.expanded);
    phoneSidebarOpen.value = false;
    void openBookmark(row).then(setError);
  };
  const clickRow = (event: MouseEvent, row: BookmarkRow) => {
    if (drag.takeClick()) return event.preventDefault();
    setActive(row.id);
    if (event.ctrlKey || event.metaKey || event.shiftKey) {
      event.preventDefault();
      setSelection(event.shiftKey ? range(selection, order, row.id, event.ctrlKey || event.metaKey) : toggle(selection, row.id));
      return;
    }
    openRow(row);
  };

  const onListKey = (event: KeyboardEvent) => {
    if (rows.length === 0) return;
    let handled = true;
    if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
      const row = rows.find((r) => (r.bookmark.kind === 'note' || r.bookmark.kind === 'heading') && r.bookmark.target === currentNote) ?? rows[0]!;
      showMenu(row, listEl.current!.querySelector<HTMLElement>(`[data-id="${CSS.escape(row.id)}"]`) ?? listEl.current!);
    } else if (event.key === 'ArrowDown' || event.key === 'Home' || event.key === 'Enter') focusRow(rows[0]!.id);
    else if (event.key === 'ArrowUp' || event.key === 'End') focusRow(rows[rows.length - 1]!.id);
    else handled = false;
    if (handled) event.preventDefault();
  };

  const onRowKey = (event: KeyboardEvent, row: BookmarkRow) => {
    const at = order.indexOf(row.id);
    const mod = event.ctrlKey || event.metaKey;
    const moveTo = (index: number) => {
      const next = rows[Math.max(0, Math.min(rows.length - 1, index))];
      if (!next) return;
      if (event.shiftKey) setSelection(range(selection.anchor ? selection : { ...selection, anchor: row.id }, order, next.id, mod));
      focusRow(next.id);
    };
    let handled = true;
    if (event.altKey && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) step(row.id, event.key === 'ArrowUp' ? -1 : 1);
    else if (event.altKey && event.key === 'Enter') listEl.current?.parentElement?.parentElement?.querySelector<HTMLElement>('.notes-selection-bar button:not([disabled])')?.focus();
    else if (event.key === 'ArrowDown') moveTo(at + 1);
    else if (event.key === 'ArrowUp') moveTo(at - 1);
    else if (event.key === 'Home') moveTo(0);
    else if (event.key === 'End') moveTo(rows.length - 1);
    else if ((event.key === 'ArrowRight' || event.key === 'ArrowLeft') && row.group && !searching) setOpen(row.id, event.key === 'ArrowRight');
    else if (event.key === 'Enter') openRow(row);
    else if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) showMenu(row, event.currentTarget as HTMLElement);
    else if (event.key === ' ') setSelection(event.shiftKey ? range(selection, order, row.id, true) : toggle(selection, row.id));
    else if (event.key === 'a' && mod) setSelection({ ids: new Set(order) });
    else if (event.key === 'Escape' && selection.ids.size > 0) setSelection(EMPTY);
    else handled = false;
    if (handled) {
      event.preventDefault();
      event.stopPropagation();
    }
  };

  const drop = drag.dragging?.drop;
  return (
    <div class="notes-panel bookmarks-panel">
      <BookmarkToolbar
        sort={sort} rows={rows} searching={searching} currentNote={currentNote} hooks={hooks}
        expandAll={(open) => setCollapsed(open ? new Set() : new Set(list.filter((b) => b.kind === 'group').map((b) => b.id)))}
      />
      {error && <p class="notes-panel-error" role="alert">{error}</p>}
      {editing && (
        <BookmarkForm
          key={editing.mode === 'edit' ? editing.id : `group:${editing.parent}`} list={list} state={s} today={today} editing={editing}
          done={(refused, saved) => {
            setError(refused);
            if (refused) return;
            setEditing(null);
            if (saved && editing.mode === 'group' && editing.parent) setOpen(editing.parent, true);
          }}
        />
      )}
      <div class="notes-tree-scroll" data-scroll-key="bookmarks">
        {rows.length > 0 && (
          <ul
            ref={listEl}
            class={drag.dragging ? 'notes-tree bookmarks-tree dragging' : 'notes-tree bookmarks-tree'}
            role="tree"
            aria-label="Saved bookmarks"
            aria-multiselectable="true"
            tabIndex={0}
            onKeyDown={(e) => e.target === e.currentTarget && onListKey(e)}
          >
            {rows.map((row) => (
              <BookmarkRowView
                key={row.id} row={row} active={row.id === activeId} selected={selection.ids.has(row.id)} selecting={selection.ids.size > 0}
                current={!row.group && 'target' in row.bookmark && row.bookmark.kind === 'note' && row.bookmark.target === currentNote}
                dimmed={drag.dragging?.row.id === row.id}
                onClick={clickRow} onKey={onRowKey} onMenu={showMenu} onToggle={(r) => setOpen(r.id, !r.expanded)}
                onSelect={(r) => setSelection(toggle(selection, r.id))} onPointerDown={drag.onPointerDown}
                onFocus={(r) => r.id !== active && setActive(r.id)}
              />
            ))}
          </ul>
        )}
        {drop && (
          <div class="notes-drop-line" aria-hidden="true" style={{ top: `${drop.line * BOOKMARK_ROW_HEIGHT}px` }} data-inside={drop.inside ? 'true' : undefined} />
        )}
        {rows.length === 0 ? (
          <p class="sidebar-empty">{searching ? 'No bookmarks match your search.' : 'No bookmarks yet. Bookmark a contact from its menu.'}</p>
        ) : (
          !searching && (
            <p class="bookmarks-hint">
              {sort === 'manual' ? 'Drag to arrange or group. Alt+↑/↓ moves a bookmark.' : 'Title order. Choose Custom order to rearrange.'}
            </p>
          )
        )}
      </div>
      {drag.dragging && (
        <div class="notes-drag-ghost" aria-hidden="true" style={{ left: `${drag.dragging.x + 12}px`, top: `${drag.dragging.y + 8}px` }}>
          <strong>{drag.dragging.row.title}</strong>
          <span>{!drag.dragging.moved ? 'Drag to place · Escape cancels' : drop ? drop.caption : 'Release to return · Escape cancels'}</span>
        </div>
      )}
      {selection.ids.size > 0 && (
        <BookmarkSelectionBar list={list} state={s} today={today} ids={[...selection.ids]} clear={() => setSelection(EMPTY)} report={setError} />
      )}
    </div>
  );
}

interface ToolbarProps {
  sort: BookmarkSort;
  rows: readonly BookmarkRow[];
  searching: boolean;
  currentNote: string | undefined;
  hooks: PanelHooks;
  expandAll(open: boolean): void;
}

function BookmarkToolbar({ sort, rows, searching, currentNote, hooks, expandAll }: ToolbarProps) {
  const groups = rows.filter((r) => r.group);
  const anyOpen = groups.some((r) => r.expanded);
  const chooseSort = (anchor: HTMLElement) => {
    const items: MenuItem[] = BOOKMARK_SORTS.map((mode) => ({
      id: mode, label: BOOKMARK_SORT_LABELS[mode], checked: mode === sort, ...(mode === 'manual' ? { hint: 'Drag to arrange' } : {}),
      run: () => setPref('notes.bookmarkSort', mode),
    }));
    openMenu(anchor, items, { label: 'Sort Bookmarks' });
  };
  const foldLabel = anyOpen ? 'Collapse bookmark groups' : 'Expand bookmark groups';
  return (
    <div class="notes-toolbar" role="toolbar" aria-label="Bookmarks">
      <button
        type="button" class="icon-button" aria-label="Add bookmark" title="Add bookmark" aria-haspopup="menu"
        onClick={(e) => openMenu(e.currentTarget, addMenu(currentNote, hooks), { label: 'Add bookmark' })}
      >
        <Icon name="bookmark" size={15} />
      </button>
      <button
        type="button" class="icon-button" aria-label="New contact" title="New contact"
        onClick={() => {
          setSidebarSearch('');
          dispatchEvent(new CustomEvent('brem-new-contact', { detail: {} }));
        }}
      >
        <Icon name="plus" size={15} />
      </button>
      <button type="button" class="icon-button" aria-label="New bookmark group" title="New bookmark group" onClick={() => hooks.edit({ mode: 'group', parent: null })}>
        <Icon name="folder-plus" size={15} />
      </button>
      <button type="button" class="icon-button" aria-label="Sort Bookmarks" title={`Sort · ${BOOKMARK_SORT_LABELS[sort]}`} onClick={(e) => chooseSort(e.currentTarget)}>
        <Icon name="list-todo" size={14} />
      </button>
      <button
        type="button" class="icon-button" disabled={searching || groups.length === 0} aria-label={foldLabel} title={foldLabel}
        onClick={() => expandAll(!anyOpen)}
      >
        <span class="notes-fold-glyph" aria-hidden="true">{anyOpen ? '⊟' : '⊞'}</span>
      </button>
    </div>
  );
}

interface RowProps {
  row: BookmarkRow;
  active: boolean;
  current: boolean;
  selected: boolean;
  selecting: boolean;
  dimmed: boolean;
  onClick(event: MouseEvent, row: BookmarkRow): void;
  onKey(event: KeyboardEvent, row: BookmarkRow): void;
  onMenu(row: BookmarkRow, at: HTMLElement | { x: number; y: number }): void;
  onToggle(row: BookmarkRow): void;
  onSelect(row: BookmarkRow): void;
  onPointerDown(event: PointerEvent, row: BookmarkRow): void;
  onFocus(row: BookmarkRow): void;
}

function BookmarkRowView(props: RowProps) {
  const { row, active, current, selected, selecting, dimmed } = props;
  const classes = ['notes-row', 'bookmark-row', row.group && 'folder', current && 'current', selected && 'selected', dimmed && 'dimmed', !row.available && 'unavailable']
    .filter(Boolean).join(' ');
  return (
    <li
      class={classes}
      role="treeitem"
      aria-label={row.title}
      aria-level={row.depth + 1}
      aria-expanded={row.group ? row.expanded : undefined}
      aria-selected={selected}
      tabIndex={active ? 0 : -1}
      data-id={row.id}
      data-kind={row.bookmark.kind}
      style={{ height: `${BOOKMARK_ROW_HEIGHT}px`, paddingLeft: `${indentOf(row.depth)}px` }}
      onClick={(e) => props.onClick(e, row)}
      onKeyDown={(e) => props.onKey(e, row)}
      onFocus={() => props.onFocus(row)}
      onContextMenu={(e) => {
        e.preventDefault();
        props.onMenu(row, { x: e.clientX, y: e.clientY });
      }}
      onPointerDown={(e) => props.onPointerDown(e, row)}
    >
      {(selecting || selected) && (
        <input
          type="checkbox" class="notes-check" checked={selected} aria-label={`Select ${row.title}`} tabIndex={-1}
          onClick={(e) => {
            e.stopPropagation();
            props.onSelect(row);
          }}
        />
      )}
      {row.group ? (
        <button
          type="button" class="notes-chevron" tabIndex={-1} aria-label={row.expanded ? `Collapse ${row.title}` : `Expand ${row.title}`}
          onClick={(e) => {
            e.stopPropagation();
            props.onToggle(row);
          }}
        >
          <span class={row.expanded ? 'open' : ''} aria-hidden="true">▸</span>
        </button>
      ) : (
        <Icon name={ICONS[row.bookmark.kind] ?? 'note'} size={14} />
      )}
      <span class="bookmark-name" title={`${row.title} · ${row.hint}`}>
        <span class="bookmark-title">{row.title}</span>
        <span class="bookmark-meta">{row.meta}</span>
      </span>
      <button
        type="button" class="notes-more" tabIndex={-1} aria-label={`Actions for ${row.title}`}
        onClick={(e) => {
          e.stopPropagation();
          props.onMenu(row, e.currentTarget);
        }}
      >
        <Icon name="more" size={14} />
      </button>
    </li>
  );
}
