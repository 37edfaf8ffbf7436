// The views of the todos page: which view a route names, who belongs to it,
// its counts, its quick-add defaults and its empty text.

import { addDays, compareText } from '../../data/clock';
import { memo } from '../../data/memo';
import { idRest } from '../../data/model/ids';
import { shortName } from '../../data/model/naming';
import { colorOfProject } from '../../data/model/slugs';
import { todoView, todoViews } from '../../data/model/views';
import type { Day, Rec, TodoView, WorkspaceState } from '../../data/types';
import { effectiveDate } from '../model';
import type { QuickDefaults } from '../quickChips';

export type FixedView = 'all' | 'today' | 'upcoming' | 'anytime' | 'done';
export type ViewKind = FixedView | 'project' | 'place';

export interface FixedViewInfo {
  key: FixedView;
  label: string;
  icon: string;
  route: string;
}

export const FIXED_VIEWS: readonly FixedViewInfo[] = [
  { key: 'all', label: 'All', icon: 'list-todo', route: '#/todos' },
  { key: 'today', label: 'Today', icon: 'sun', route: '#/todos/today' },
  { key: 'upcoming', label: 'Upcoming', icon: 'calendar', route: '#/todos/upcoming' },
  { key: 'anytime', label: 'Anytime', icon: 'circle-dashed', route: '#/todos/anytime' },
  { key: 'done', label: 'Done', icon: 'check', route: '#/todos/done' },
];

const FIXED = new Map(FIXED_VIEWS.map((v) => [v.key as string, v]));

export interface TodoViewRef {
  /** "all", "today", …, "p:<project id>" or "at:<place id>". */
  key: string;
  kind: ViewKind;
  title: string;
  route: string;
  rec?: Rec;
  color?: string;
}

export function fixedView(key: FixedView): TodoViewRef {
  const info = FIXED.get(key)!;
  return { key, kind: key, title: info.label, route: info.route };
}

/** The view of a project or place record. */
export function recordView(rec: Rec): TodoViewRef {
  const project = rec.type === 'project';
  const color = project ? colorOfProject(rec) : recField(rec, 'color');
  return {
    key: `${project ? 'p' : 'at'}:${rec.id}`,
    kind: project ? 'project' : 'place',
    title: shortName(rec),
    route: `#/todos/${project ? 'p' : 'at'}/${encodeURIComponent(rec.slug)}`,
    rec,
    ...(color ? { color } : {}),
  };
}

export interface ResolvedView {
  view: TodoViewRef;
  /** The todo the address names, shown expanded. */
  focused?: TodoView;
  notice?: string;
}

function bySlug(state: WorkspaceState, type: 'project' | 'place', slug: string): Rec | undefined {
  const index = memo(state, `todos.slugs:${type}`, (s) => {
    const map = new Map<string, Rec>();
    for (const rec of s.recs.values()) if (rec.type === type && !map.has(rec.slug)) map.set(rec.slug, rec);
    return map;
  });
  return index.get(slug);
}

/**
 * The view the route parameters name. The router already matches the fixed
 * view keys before todo ids, so a todo's slug never hides a view.
 */
export function resolveView(state: WorkspaceState, params: Readonly<Record<string, string | undefined>>): ResolvedView {
  const kind = params.view ?? 'all';
  if ((kind === 'project' || kind === 'place') && params.slug !== undefined) {
    const rec = bySlug(state, kind, params.slug);
    if (rec) return { view: recordView(rec) };
    const what = kind === 'project' ? 'project' : 'place';
    return { view: fixedView('all'), notice: `There's no ${what} ‘${params.slug}’. Showing all todos.` };
  }
  if (params.todo !== undefined) {
    const focused = todoView(state.recs.get(`todo:${params.todo}`) ?? state.recs.get(`item:${params.todo}`));
    if (!focused || focused.archived) return { view: fixedView('all'), notice: 'That todo no longer exists. Showing all todos.' };
    return { view: fixedView(focused.done ? 'done' : 'all'), focused };
  }
  return { view: fixedView(FIXED.has(kind) ? (kind as FixedView) : 'all') };
}

// ------------------------------------------------------------------ membership

/** Done within the last seven days (the done day on or after today − 6). */
export function recentlyDone(todo: TodoView, today: Day): boolean {
  return !!todo.done && todo.done.slice(0, 10) >= addDays(today, -6);
}

function openMember(kind: FixedView, todo: TodoView, today: Day): boolean {
  const date = effectiveDate(todo);
  if (kind === 'today') return date !== undefined && date <= today;
  if (kind === 'upcoming') return date !== undefined && date > today;
  if (kind === 'anytime') return !todo.day && !todo.deadline;
  return kind === 'all';
}

function ownsTodo(view: TodoViewRef, todo: TodoView): boolean {
  const id = view.rec?.id;
  return view.kind === 'project' ? todo.project === id : todo.context === id;
}

/** Whether the todo is listed in the view. */
export function isMember(view: TodoViewRef, todo: TodoView, today: Day): boolean {
  if (todo.archived) return false;
  if (view.kind === 'done') return !!todo.done;
  if (view.kind === 'project' || view.kind === 'place') return ownsTodo(view, todo) && (!todo.done || recentlyDone(todo, today));
  return !todo.done && openMember(view.kind, todo, today);
}

/** Whether the todo is on the view's board: fixed views also show their recently done members there. */
export function isBoardMember(view: TodoViewRef, todo: TodoView, today: Day): boolean {
  if (isMember(view, todo, today)) return true;
  if (todo.archived || !todo.done || view.kind === 'done' || view.kind === 'project' || view.kind === 'place') return false;
  return recentlyDone(todo, today) && openMember(view.kind, { ...todo, done: null }, today);
}

export function viewMembers(state: WorkspaceState, view: TodoViewRef, today: Day, board = false): readonly TodoView[] {
  return memo(state, `todos.members:${view.key}:${today}:${board}`, (s) =>
    todoViews(s).filter((t) => (board ? isBoardMember(view, t, today) : isMember(view, t, today))),
  );
}

export interface ViewCount {
  count: number;
  overdue: boolean;
}

/**
 * Open members and the overdue flag of every view, in one pass over the todos:
 * keys are the view keys ("today", "p:<id>", "at:<id>").
 */
export function viewCounts(state: WorkspaceState, today: Day): ReadonlyMap<string, ViewCount> {
  return memo(state, `todos.counts:${today}`, (s) => {
    const counts = new Map<string, ViewCount>();
    const bump = (key: string, overdue: boolean) => {
      const entry = counts.get(key) ?? { count: 0, overdue: false };
      counts.set(key, { count: entry.count + 1, overdue: entry.overdue || overdue });
    };
    for (const todo of todoViews(s)) {
      if (todo.archived || todo.done) continue;
      const date = effectiveDate(todo);
      const overdue = date !== undefined && date < today;
      for (const kind of ['all', 'today', 'upcoming', 'anytime'] as const) if (openMember(kind, todo, today)) bump(kind, overdue);
      if (todo.project) bump(`p:${todo.project}`, overdue);
      if (todo.context && todo.context !== todo.project) bump(`at:${todo.context}`, overdue);
    }
    return counts;
  });
}

// ------------------------------------------------------------------ navigation

export interface NavLists {
  active: TodoViewRef[];
  paused: TodoViewRef[];
  doneProjects: TodoViewRef[];
  places: TodoViewRef[];
}

/** Projects (active, paused, done) and places of the views column, each by title. */
export function navLists(state: WorkspaceState): NavLists {
  return memo(state, 'todos.nav', (s) => {
    const lists: NavLists = { active: [], paused: [], doneProjects: [], places: [] };
    const recs = [...s.recs.values()].filter((r) => !r.archived && (r.type === 'project' || r.type === 'place'));
    recs.sort((a, b) => compareText(shortName(a), shortName(b)));
    for (const rec of recs) {
      const view = recordView(rec);
      if (rec.type === 'place') lists.places.push(view);
      else if ((rec as { status?: string }).status === 'Paused') lists.paused.push(view);
      else if ((rec as { status?: string }).status === 'Done') lists.doneProjects.push(view);
      else lists.active.push(view);
    }
    return lists;
  });
}

/** A view key's reference, or none when its record is gone. */
export function viewOfKey(state: WorkspaceState, key: string): TodoViewRef | undefined {
  if (FIXED.has(key)) return fixedView(key as FixedView);
  const id = key.startsWith('p:') ? key.slice(2) : key.startsWith('at:') ? key.slice(3) : undefined;
  const rec = id ? state.recs.get(id) : undefined;
  return rec && (rec.type === 'project' || rec.type === 'place') ? recordView(rec) : undefined;
}

// ------------------------------------------------------------------ quick add and empty texts

export interface QuickAddSetup {
  defaults: QuickDefaults;
  placeholder: string;
}

/** The quick-add defaults of a view; none for Done, which has no quick-add line. */
export function quickAddSetup(view: TodoViewRef, today: Day): QuickAddSetup | undefined {
  switch (view.kind) {
    case 'done':
      return undefined;
    case 'today':
      return { defaults: { day: today }, placeholder: 'Add a todo for today…' };
    case 'upcoming':
      return { defaults: { day: addDays(today, 1) }, placeholder: 'Add a todo for tomorrow…' };
    case 'project':
      return { defaults: { context: view.rec!.id }, placeholder: `Add a todo to ${view.title}…` };
    case 'place':
      return { defaults: { context: view.rec!.id }, placeholder: `Add a todo for ${view.title}…` };
    default:
      return { defaults: {}, placeholder: 'Add a todo…' };
  }
}

export interface EmptyText {
  text: string;
  /** A link to another view, or "add" to focus the quick-add line. */
  action?: { label: string; href?: string };
}

export function emptyText(view: TodoViewRef): EmptyText {
  const add = { label: 'Add one' };
  switch (view.kind) {
    case 'all':
      return { text: 'No open todos.', action: add };
    case 'today':
      return { text: 'Nothing for today.', action: { label: 'Pick something from Anytime ›', href: '#/todos/anytime' } };
    case 'upcoming':
      return { text: 'Nothing planned ahead.', action: { label: 'Anytime ›', href: '#/todos/anytime' } };
    case 'anytime':
      return { text: 'Every todo has a day.', action: { label: 'All todos ›', href: '#/todos' } };
    case 'done':
      return { text: 'Nothing done yet.' };
    case 'project':
      return { text: `No open todos in ${view.title}.`, action: add };
    case 'place':
      return { text: `No open todos for ${view.title}.`, action: add };
  }
}

/** A text field of a record of any type, if it has one. */
export function recField(rec: Rec, key: string): string | undefined {
  const value = (rec as unknown as Record<string, unknown>)[key];
  return typeof value === 'string' ? value : undefined;
}

/** The route part of a record id, for filter values and keys. */
export const refValue = (id: string) => idRest(id);
