/** The todos page: the views column, the view's header, filters, quick add, the list or board, and the bulk bar. */
import { signal } from '@preact/signals';
import { useEffect, useLayoutEffect, useMemo, useRef } from 'preact/hooks';
import { publishPageActions } from '../contacts/pageActions';
import { watchWidth } from '../core/workspace/layout';
import { router } from '../core/router';
import { memo } from '../data/memo';
import { appState } from '../data/state/app';
import { filterRows } from './filters/evaluate';
import { FilterBar } from './filters/FilterBar';
import { parseFilter, writeFilter, type Clause, type FilterField } from './filters/language';
import { setRouteQuery } from './filters/routeQuery';
import { TODO_FIELDS, todoTitle } from './filters/todoFields';
import { QuickAdd } from './QuickAdd';
import { BulkBar } from './selection/BulkBar';
import { pruneSelection } from './selection/selectionActions';
import { Board } from './views/Board';
import { boardColumns, defaultGroupMode, isGroupMode, listGroups, parseSort } from './views/groups';
import { onPageKey, viewActions } from './views/pageActions';
import { announcement, focusQuickAdd, resetForPath, search } from './views/pageState';
import { isCollapsed, storedGroup, storedLayout, storeLayout } from './views/prefs';
import { collapseKey, TodoList } from './views/TodoList';
import { ViewHeader } from './views/ViewHeader';
import { columnShown, columnWidth, pageWidth, placement } from './views/columnState';
import { ViewsColumn } from './views/ViewsColumn';
import { emptyText, quickAddSetup, resolveView, viewMembers } from './views/views';

interface PageProps {
  params: Readonly<Record<string, string>>;
  query: URLSearchParams;
}

const FIELDS = TODO_FIELDS as unknown as readonly FilterField<never>[];
/** A notice stays until the user goes to another route than the one it replaced. */
const notice = signal<{ text: string; hash: string } | undefined>(undefined);

export default function TodosPage({ params, query }: PageProps) {
  const state = appState.state.value;
  const today = appState.today.value;
  const phone = appState.phone.value;
  const loc = router.loc.value;
  const resolved = useMemo(() => resolveView(state, params), [state, params.view, params.slug, params.todo]);
  const { view, focused } = resolved;

  useLayoutEffect(() => resetForPath(loc.path), [loc.path]);
  useEffect(() => {
    if (!resolved.notice) return;
    notice.value = { text: resolved.notice, hash: '#/todos' };
    router.go('#/todos', { replace: true });
  }, [resolved.notice]);
  const noticeText = notice.value && notice.value.hash === router.hash.value.split('?')[0] ? notice.value.text : '';

  const layout = view.kind === 'done' || phone || focused ? 'list' : storedLayout(view.key);
  const routeGroup = query.get('g');
  const mode = view.kind === 'done' ? 'completed' : layout === 'list' && isGroupMode(routeGroup) ? routeGroup : storedGroup(view.key) ?? defaultGroupMode(view);
  const filterText = query.get('f');
  const parsed = useMemo(() => parseFilter(filterText, FIELDS, today), [filterText, today]);
  const members = viewMembers(state, view, today, layout === 'board');
  const searchText = search.value;
  const sortText = query.get('s');
  // Kept with the workspace state, so going back to a view or filter costs nothing until the workspace changes.
  // A search changes with every keystroke and is not worth keeping.
  const shape = `${view.key}|${today}|${layout}|${mode}|${sortText ?? ''}|${filterText ?? ''}`;
  const kept = <T,>(key: string, compute: () => T): T => (searchText ? compute() : memo(state, `todos.${key}:${shape}`, compute));
  const filtered = kept('filtered', () => filterRows(members, parsed.clauses, TODO_FIELDS, searchText, todoTitle, today));
  const groups = useMemo(
    () => kept('groups', () => (layout === 'list' ? listGroups(filtered, mode, state, today, parseSort(sortText)) : [])),
    [filtered, layout, mode, sortText],
  );
  const columns = useMemo(() => kept('columns', () => (layout === 'board' ? boardColumns(filtered, today) : [])), [filtered, layout]);

  // The view order: the listed rows first, then members the filter hides.
  const listed = layout === 'list' ? groups.flatMap((g) => g.todos.map((t) => t.id)) : columns.flatMap((c) => c.todos.map((t) => t.id));
  const listedSet = new Set(listed);
  const order = [...listed, ...members.map((t) => t.id).filter((id) => !listedSet.has(id))];
  const visible = layout === 'list' ? groups.flatMap((g) => (isCollapsed(collapseKey(view, g), !!g.recentDone) ? [] : g.todos.map((t) => t.id))) : listed;

  // Selected ids that stopped resolving to members (deleted, moved away, changed in another window) leave the selection.
  useEffect(() => {
    const ids = new Set(members.map((t) => t.id));
    pruneSelection((id) => ids.has(id));
  }, [members]);

  const setLayout = (next: 'list' | 'board') => {
    if (view.kind !== 'done') storeLayout(view.key, next);
  };
  useEffect(() => publishPageActions('todos', viewActions(view, mode, layout === 'board')), [view.key, view.title, view.color, mode, layout, columnShown.value, phone]);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented) return;
      if (onPageKey(event, view, mode, layout === 'board', setLayout)) event.preventDefault();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [view.key, mode, layout]);

  // The pane around the page decides whether the views column docks; the page's own width follows the column.
  const pageRef = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => watchWidth(pageRef.current?.parentElement ?? null, pageWidth), []);

  const quick = quickAddSetup(view, today);
  const quickRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (focusQuickAdd.value) quickRef.current?.querySelector<HTMLInputElement>('#todos-quick-add')?.focus();
  }, [focusQuickAdd.value]);

  const readClauses = (): Clause[] => parseFilter(router.loc.peek().query.get('f'), FIELDS, appState.today.peek()).clauses;
  const applyClauses = (clauses: Clause[], push = false) => setRouteQuery({ f: writeFilter(clauses) || null }, { push });
  const filtering = parsed.clauses.length > 0 || parsed.tooLong || !!searchText;
  const empty = emptyText(view);
  const shownCount = listed.length;

  return (
    <div
      ref={pageRef}
      class={`todos-page${columnShown.value ? ` nav-${placement.value}` : ' nav-hidden'}`}
      style={{ '--views-width': `${columnWidth.value}px` }}
      data-view={view.kind}
      data-layout={layout}
    >
      <ViewsColumn current={view.key} />
      <div class="todos-main">
        <ViewHeader view={view} mode={mode} layout={layout} onLayout={setLayout} />
        {noticeText && (
          <p class="todos-notice" role="status">
            {noticeText}
          </p>
        )}
        {(view.kind !== 'done' || parsed.clauses.length > 0 || parsed.tooLong) && (
          <FilterBar
            clauses={parsed.clauses}
            tooLong={parsed.tooLong}
            rows={members}
            state={state}
            today={today}
            read={readClauses}
            apply={applyClauses}
            matched={filtered.length}
            total={members.length}
            {...(listed[0] ? { firstRow: listed[0] } : {})}
          />
        )}
        {quick && (
          <div ref={quickRef}>
            <QuickAdd key={view.key} defaults={quick.defaults} placeholder={quick.placeholder} inputId="todos-quick-add" />
          </div>
        )}
        {shownCount === 0 && !focused ? (
          filtering && members.length > 0 ? (
            <p class="todos-empty">
              {searchText ? `No todos match “${searchText}”. ` : 'No todos match these filters. '}
              <button
                type="button"
                class="link-button"
                onClick={() => {
                  search.value = '';
                  if (!searchText) applyClauses([]);
                }}
              >
                {searchText ? 'Clear search' : 'Clear filters'}
              </button>
            </p>
          ) : (
            <p class="todos-empty">
              {empty.text}{' '}
              {empty.action &&
                (empty.action.href ? (
                  <a href={empty.action.href}>{empty.action.label}</a>
                ) : (
                  <button type="button" class="link-button" onClick={() => (focusQuickAdd.value += 1)}>
                    {empty.action.label}
                  </button>
                ))}
            </p>
          )
        ) : layout === 'board' ? (
          <Board view={view} columns={columns} />
        ) : (
          <TodoList
            view={view}
            groups={focused && !listedSet.has(focused.id) ? [{ key: 'focused', label: 'Todo', todos: [focused], drop: 'keep:focused' }, ...groups] : groups}
            mode={mode}
            {...(focused ? { routeTodo: focused.id, onCollapseRouteTodo: () => router.go(view.route) } : {})}
            selectable={!phone}
          />
        )}
        <BulkBar order={order} visible={visible} />
        <p class="visually-hidden todos-live" role="status" aria-live="polite">
          {announcement.value}
        </p>
      </div>
    </div>
  );
}
