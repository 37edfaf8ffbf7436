/** The grouped list of a view: a multi-selectable listbox whose long groups render only the rows near the screen. */
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { Icon } from '../../core/ui/Icon';
import { phone } from '../../core/workspace/layout';
import { appState } from '../../data/state/app';
import type { TodoView } from '../../data/types';
import { TodoRow } from '../TodoRow';
import { isOlderDoneGroup, type GroupMode, type ListGroup } from './groups';
import { focusedRow, selection } from './pageState';
import { isCollapsed, setCollapsed } from './prefs';
import { onListKey, openRowMenu } from './listKeys';
import { ROW_HEIGHT, rowOffset, visibleSpans, WINDOW_FROM, type RowSpan } from './windowing';
import { click as clickSelection, toggle, range } from '../selection/selection';
import { changeSelection } from '../selection/selectionActions';
import { openSelectionMenu } from '../selection/bulkRun';
import type { TodoViewRef } from './views';

interface ListProps {
  view: TodoViewRef;
  groups: readonly ListGroup[];
  mode: GroupMode;
  /** The todo the route names: its group opens and its row expands. */
  routeTodo?: string;
  onCollapseRouteTodo?: () => void;
  /** Whether rows may be selected (not in the phone layout). */
  selectable: boolean;
}

export const collapseKey = (view: TodoViewRef, group: ListGroup) => `todos.${view.key}.${group.key}`;

/** The nearest ancestor that scrolls, else the document's. */
function scroller(el: HTMLElement | null): HTMLElement {
  for (let node = el?.parentElement; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if ((overflow === 'auto' || overflow === 'scroll') && node.scrollHeight > node.clientHeight) return node;
  }
  return document.scrollingElement as HTMLElement;
}

/** The viewport as seen from the list's top; updated at most once per frame. */
function useViewport(list: { current: HTMLElement | null }, active: boolean): { top: number; height: number } {
  const [viewport, setViewport] = useState({ top: 0, height: 1200 });
  useEffect(() => {
    if (!active || !list.current) return;
    const scroll = scroller(list.current);
    let frame = 0;
    const measure = () => {
      frame = 0;
      const top = -list.current!.getBoundingClientRect().top + (scroll === document.scrollingElement ? 0 : scroll.getBoundingClientRect().top);
      const height = scroll === document.scrollingElement ? window.innerHeight : scroll.clientHeight;
      setViewport((old) => (Math.abs(old.top - top) < 40 && old.height === height ? old : { top, height }));
    };
    const schedule = () => {
      if (!frame) frame = requestAnimationFrame(measure);
    };
    measure();
    const target = scroll === document.scrollingElement ? window : scroll;
    target.addEventListener('scroll', schedule, { passive: true });
    window.addEventListener('resize', schedule);
    return () => {
      cancelAnimationFrame(frame);
      target.removeEventListener('scroll', schedule);
      window.removeEventListener('resize', schedule);
    };
  }, [active]);
  return viewport;
}

export function TodoList({ view, groups, mode, routeTodo, onCollapseRouteTodo, selectable }: ListProps) {
  const today = appState.today.value;
  const list = useRef<HTMLDivElement>(null);
  const [showOlder, setShowOlder] = useState(false);
  const collapsed = (group: ListGroup) => {
    if (routeTodo && group.todos.some((t) => t.id === routeTodo)) return false;
    return isCollapsed(collapseKey(view, group), !!group.recentDone);
  };
  const olderHidden = mode === 'completed' && !showOlder && !(routeTodo && groups.some((g) => isOlderDoneGroup(g, today) && g.todos.some((t) => t.id === routeTodo)));
  const shown = olderHidden ? groups.filter((g) => !isOlderDoneGroup(g, today)) : groups;
  const counts = shown.map((g) => (collapsed(g) ? 0 : g.todos.length));
  const total = counts.reduce((a, b) => a + b, 0);
  const windowed = total > WINDOW_FROM;
  const viewport = useViewport(list, windowed);
  const spans: RowSpan[] = windowed ? visibleSpans(counts, viewport.top, viewport.height) : counts.map((count) => ({ start: 0, end: count }));
  const order = shown.flatMap((g, i) => (counts[i] ? g.todos.map((t) => t.id) : []));
  const selected = new Set(selection.value.ids);
  const tabStop = focusedRow.value && order.includes(focusedRow.value) ? focusedRow.value : order[0];
  const showContext = mode !== 'project' && view.kind !== 'project' && view.kind !== 'place';
  const showStatus = mode !== 'status';

  // A row that takes the focus may be outside the rendered part: scroll to it, then focus it.
  useLayoutEffect(() => {
    const id = focusedRow.value;
    if (!id || !list.current?.contains(document.activeElement) && document.activeElement !== document.body) return;
    const row = list.current?.querySelector<HTMLElement>(`[data-dnd-id="${CSS.escape(id)}"]`);
    if (row && document.activeElement !== row && !row.contains(document.activeElement)) row.focus({ preventScroll: false });
    else if (!row && windowed && list.current) {
      // Not rendered yet: scroll to where it will be; the next frame renders and focuses it.
      const group = shown.findIndex((g) => g.todos.some((t) => t.id === id));
      if (group < 0) return;
      const top = rowOffset(counts, group, shown[group]!.todos.findIndex((t) => t.id === id));
      const scroll = scroller(list.current);
      scroll.scrollTop += list.current.getBoundingClientRect().top + top - scroll.getBoundingClientRect().top - scroll.clientHeight / 2;
    }
  });

  useEffect(() => {
    if (!routeTodo) return;
    const row = list.current?.querySelector<HTMLElement>(`[data-dnd-id="${CSS.escape(routeTodo)}"]`);
    row?.scrollIntoView({ block: 'center' });
  }, [routeTodo]);

  const onSelectClick = (event: MouseEvent, id: string) => {
    const next = clickSelection(selection.peek(), event, id, order);
    changeSelection(next ?? toggle(selection.peek(), id), order);
  };

  const rowOf = (todo: TodoView, group: ListGroup) => (
    <TodoRow
      key={todo.id}
      todo={todo}
      showContext={showContext}
      showStatus={showStatus}
      open={todo.id === routeTodo}
      {...(todo.id === routeTodo && onCollapseRouteTodo ? { onCollapse: onCollapseRouteTodo } : {})}
      listMenu={(at) => openSelectionMenu(at, todo.id, order)}
      {...(selectable
        ? { selection: { selected: selected.has(todo.id), onToggle: (e: MouseEvent) => (e.shiftKey ? changeSelection(range(selection.peek(), todo.id, order), order) : onSelectClick(e, todo.id)) } }
        : {})}
      attrs={{
        role: 'option',
        'aria-selected': selected.has(todo.id),
        tabIndex: todo.id === tabStop ? 0 : -1,
        'data-dnd-id': todo.id,
        'data-group': group.key,
        onFocus: (event: FocusEvent) => {
          if (event.target === event.currentTarget) focusedRow.value = todo.id;
        },
      }}
    />
  );

  return (
    <div
      ref={list}
      class="todo-listbox"
      role="listbox"
      aria-label="Todos"
      aria-multiselectable="true"
      onKeyDown={(event) => onListKey(event, { view, groups: shown, order, counts })}
      onContextMenu={(event) => {
        const row = (event.target as HTMLElement).closest<HTMLElement>('[data-dnd-id]');
        if (!row || phone.value || (event.target as HTMLElement).closest('input, textarea')) return;
        const group = shown.find((g) => g.key === row.dataset.group);
        const todo = group?.todos.find((t) => t.id === row.dataset.dndId);
        if (!todo) return;
        event.preventDefault();
        openRowMenu(row, todo, order, group);
      }}
      onClickCapture={(event) => {
        // Shift and Ctrl/⌘ clicks select; a tap selects while anything is selected on a phone.
        const row = (event.target as HTMLElement).closest<HTMLElement>('[data-dnd-id]');
        if (!row || (event.target as HTMLElement).closest('input, textarea, a, button')) return;
        const id = row.dataset.dndId!;
        const phoneTap = phone.value && selection.peek().ids.length > 0;
        if (!event.shiftKey && !event.ctrlKey && !event.metaKey && !phoneTap) return;
        event.preventDefault();
        event.stopPropagation();
        changeSelection(phoneTap ? toggle(selection.peek(), id) : clickSelection(selection.peek(), event, id, order)!, order);
      }}
    >
      {shown.map((group, index) => {
        const isClosed = collapsed(group);
        const span = spans[index]!;
        const rows = isClosed ? [] : group.todos.slice(span.start, span.end);
        const before = span.start;
        const after = isClosed ? 0 : group.todos.length - span.end;
        return (
          <section
            key={group.key}
            class={group.warning ? 'todo-group warning' : 'todo-group'}
            aria-label={group.label}
            data-dnd-target="todos.group"
            data-dnd-key={group.drop}
          >
            <h2 class="todo-group-head">
              <button
                type="button"
                class="icon-button todo-group-toggle"
                aria-label={`${isClosed ? 'Show' : 'Hide'} ${group.label}`}
                aria-expanded={!isClosed}
                onClick={() => setCollapsed(collapseKey(view, group), !isClosed)}
              >
                <Icon name={isClosed ? 'chevronRight' : 'chevronDown'} size={12} />
              </button>
              {group.color && <span class={`color-square color-${group.color}`} aria-hidden="true" />}
              {group.href ? <a href={group.href}>{group.label}</a> : <span>{group.label}</span>}
              <span class={group.warning ? 'todo-count overdue' : 'todo-count'}>
                {group.recentDone ? `${group.todos.length} · last 7 days` : group.todos.length}
              </span>
            </h2>
            <ul class="todo-list" role="group" aria-label={group.label}>
              {before > 0 && <li class="todo-spacer" aria-hidden="true" style={{ height: `${before * ROW_HEIGHT}px` }} />}
              {rows.map((todo) => rowOf(todo, group))}
              {after > 0 && <li class="todo-spacer" aria-hidden="true" style={{ height: `${after * ROW_HEIGHT}px` }} />}
            </ul>
          </section>
        );
      })}
      {olderHidden && groups.length > shown.length && (
        <button type="button" class="link-button todos-show-older" onClick={() => setShowOlder(true)}>
          Show older
        </button>
      )}
    </div>
  );
}
