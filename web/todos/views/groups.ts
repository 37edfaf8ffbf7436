// Grouping and sorting the members of a view: the list's groups with their
// labels, order and drop keys, and the board's status columns.

import { addDays, compareText, weekdayDate } from '../../data/clock';
import { shortName } from '../../data/model/naming';
import { colorOfProject } from '../../data/model/slugs';
import { displayStatus } from '../../data/model/views';
import { defaultRank, isValidRank } from '../../data/ops/ranks';
import type { Day, Rec, TaskStatus, TodoView, WorkspaceState } from '../../data/types';
import { effectiveDate, STATUS_LABEL } from '../model';
import { recentlyDone, recField, type TodoViewRef } from './views';

export type GroupMode = 'none' | 'completed' | 'status' | 'project' | 'day';
export const GROUP_MODES: readonly { mode: Exclude<GroupMode, 'completed'>; label: string }[] = [
  { mode: 'project', label: 'Project' },
  { mode: 'day', label: 'Day' },
  { mode: 'status', label: 'Status' },
  { mode: 'none', label: 'None' },
];
export const GROUP_LABEL: Record<GroupMode, string> = { project: 'Project', day: 'Day', status: 'Status', none: 'None', completed: 'Completed' };

export function defaultGroupMode(view: TodoViewRef): GroupMode {
  switch (view.kind) {
    case 'done':
      return 'completed';
    case 'today':
    case 'upcoming':
      return 'day';
    case 'project':
    case 'place':
      return 'status';
    default:
      return 'project';
  }
}

export function isGroupMode(value: unknown): value is Exclude<GroupMode, 'completed'> {
  return value === 'none' || value === 'status' || value === 'project' || value === 'day';
}

export interface ListGroup {
  key: string;
  label: string;
  todos: TodoView[];
  /** The drop key of the group's container; "keep:<key>" for a group that only reorders. */
  drop: string;
  warning?: boolean;
  color?: string;
  icon?: string;
  href?: string;
  /** The Done status group counts "<n> · last 7 days" and starts collapsed. */
  recentDone?: boolean;
}

// ------------------------------------------------------------------ orders

// Todo views are cached per record version, so their ranks can be too: sorting long groups compares often.
const ranks = new WeakMap<TodoView, string>();

export function rankKey(todo: TodoView): string {
  let key = ranks.get(todo);
  if (key === undefined) ranks.set(todo, (key = isValidRank(todo.rank) ? todo.rank : defaultRank(todo.id)));
  return key;
}

/** By rank, ties by id. */
export function byRank(a: TodoView, b: TodoView): number {
  const ra = rankKey(a);
  const rb = rankKey(b);
  if (ra !== rb) return ra < rb ? -1 : 1;
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

/** Sorts by a text key computed once per todo (ties by rank and id): long groups sort many times faster. */
function sortByKey(todos: TodoView[], key: (t: TodoView) => string): TodoView[] {
  const keyed = todos.map((t) => [`${key(t)}\u0000${rankKey(t)}\u0000${t.id}`, t] as const);
  keyed.sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  return keyed.map(([, t]) => t);
}

/** Newest done first, ties in rank order. */
export function byDone(a: TodoView, b: TodoView): number {
  const da = a.done ?? '';
  const db = b.done ?? '';
  return da !== db ? (da < db ? 1 : -1) : byRank(a, b);
}

export type SortKey = 'manual' | 'day' | 'deadline' | 'created' | 'title';
export const SORTS: readonly { key: SortKey; label: string }[] = [
  { key: 'manual', label: 'Manual' },
  { key: 'day', label: 'When' },
  { key: 'deadline', label: 'Deadline' },
  { key: 'created', label: 'Created' },
  { key: 'title', label: 'Title' },
];

export interface Sort {
  key: SortKey;
  descending: boolean;
}

/** The sort a route's `s` names; anything unknown is the manual order. */
export function parseSort(value: string | null | undefined): Sort {
  const descending = !!value && value.startsWith('-');
  const key = (descending ? value!.slice(1) : value ?? '') as SortKey;
  return SORTS.some((s) => s.key === key) && key !== 'manual' ? { key, descending } : { key: 'manual', descending: false };
}

export function sortParam(sort: Sort): string | null {
  return sort.key === 'manual' ? null : `${sort.descending ? '-' : ''}${sort.key}`;
}

const SORT_VALUE: Record<Exclude<SortKey, 'manual'>, (t: TodoView) => string | undefined> = {
  day: (t) => (t.day ? `${t.day}${t.time ? `T${t.time}` : ''}` : undefined),
  deadline: (t) => t.deadline,
  created: (t) => t.created || undefined,
  title: (t) => t.text || undefined,
};

/** Sorts a group's rows; todos without a value come last in both directions. */
export function sortTodos(todos: TodoView[], sort: Sort): TodoView[] {
  if (sort.key === 'manual') return todos;
  const value = SORT_VALUE[sort.key];
  const direction = sort.descending ? -1 : 1;
  return todos.sort((a, b) => {
    const va = value(a);
    const vb = value(b);
    if (va === undefined || vb === undefined) return va === vb ? byRank(a, b) : va === undefined ? 1 : -1;
    return direction * compareText(va, vb) || byRank(a, b);
  });
}

// ------------------------------------------------------------------ list groups

/** The effective date, then timed todos by time before untimed ones. */
const dayOrderKey = (t: TodoView) => `${effectiveDate(t) ?? ''}${t.time ? `0${t.time}` : '1'}`;

const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December'];

function dayLabel(day: Day, today: Day): string {
  if (day === today) return 'Today';
  if (day === addDays(today, 1)) return 'Tomorrow';
  return weekdayDate(day, today);
}

function dayGroups(todos: readonly TodoView[], today: Day): ListGroup[] {
  const horizon = addDays(today, 14);
  const groups = new Map<string, ListGroup>();
  // The group is described once, when its first todo arrives.
  const put = (order: string, describe: () => Omit<ListGroup, 'todos'>, todo: TodoView) => {
    let found = groups.get(order);
    if (!found) groups.set(order, (found = { ...describe(), todos: [] }));
    found.todos.push(todo);
  };
  for (const todo of todos) {
    const date = effectiveDate(todo);
    if (!date) put('3', () => ({ key: 'nodate', label: 'No date', drop: 'nodate' }), todo);
    else if (date < today) put('0', () => ({ key: 'overdue', label: 'Overdue', drop: 'keep:overdue', warning: true }), todo);
    else if (date <= horizon) put(`1${date}`, () => ({ key: `day:${date}`, label: dayLabel(date, today), drop: `day:${date}` }), todo);
    else {
      const month = date.slice(0, 7);
      put(`2${month}`, () => {
        const name = MONTHS[Number(date.slice(5, 7)) - 1] ?? '';
        return { key: `month:${month}`, label: month.slice(0, 4) === today.slice(0, 4) ? name : `${name} ${month.slice(0, 4)}`, drop: `keep:month:${month}` };
      }, todo);
    }
  }
  return [...groups.entries()]
    .sort(([a], [b]) => (a < b ? -1 : 1))
    .map(([, g]) => ({ ...g, todos: g.key === 'nodate' ? sortByKey(g.todos, () => '') : sortByKey(g.todos, dayOrderKey) }));
}

const STATUS_ICON: Partial<Record<TaskStatus, string>> = { doing: 'circle-half', waiting: 'hourglass' };

function statusGroups(todos: readonly TodoView[], today: Day): ListGroup[] {
  const open: Record<'doing' | 'todo' | 'waiting', TodoView[]> = { doing: [], todo: [], waiting: [] };
  const done: TodoView[] = [];
  for (const todo of todos) {
    const status = displayStatus(todo);
    if (todo.done || status === 'done') {
      if (recentlyDone(todo, today)) done.push(todo);
    } else open[status as 'doing' | 'todo' | 'waiting'].push(todo);
  }
  const groups: ListGroup[] = (['doing', 'todo', 'waiting'] as const).map((status) => ({
    key: `status:${status}`,
    label: STATUS_LABEL[status],
    todos: sortByKey(open[status], () => ''),
    drop: `status:${status}`,
    ...(STATUS_ICON[status] ? { icon: STATUS_ICON[status] } : {}),
  }));
  groups.push({ key: 'done', label: 'Done', todos: done.sort(byDone), drop: 'done', recentDone: true });
  return groups;
}

const PROJECT_ORDER: Record<string, number> = { Active: 0, Paused: 1 };

function projectGroups(todos: readonly TodoView[], state: WorkspaceState): ListGroup[] {
  const byRec = new Map<string, { rec: Rec; todos: TodoView[] }>();
  const loose: TodoView[] = [];
  const live = (id: string | undefined, type: string) => {
    const rec = id ? state.recs.get(id) : undefined;
    return rec && rec.type === type && !rec.archived ? rec : undefined;
  };
  for (const todo of todos) {
    const rec = live(todo.project, 'project') ?? live(todo.context, 'place');
    if (!rec) loose.push(todo);
    else {
      let entry = byRec.get(rec.id);
      if (!entry) byRec.set(rec.id, (entry = { rec, todos: [] }));
      entry.todos.push(todo);
    }
  }
  const status = (rec: Rec) => PROJECT_ORDER[(rec as { status?: string }).status ?? ''] ?? 2;
  const entries = [...byRec.values()].sort((a, b) => {
    if (a.rec.type !== b.rec.type) return a.rec.type === 'project' ? -1 : 1;
    if (a.rec.type === 'project' && status(a.rec) !== status(b.rec)) return status(a.rec) - status(b.rec);
    return compareText(shortName(a.rec), shortName(b.rec));
  });
  const groups: ListGroup[] = entries.map(({ rec, todos: list }) => {
    const project = rec.type === 'project';
    const color = project ? colorOfProject(rec) : recField(rec, 'color');
    return {
      key: `${project ? 'p' : 'at'}:${rec.id}`,
      label: shortName(rec),
      todos: sortByKey(list, () => ''),
      drop: project ? `project:${rec.id}` : `keep:at:${rec.id}`,
      href: `#/todos/${project ? 'p' : 'at'}/${encodeURIComponent(rec.slug)}`,
      ...(color ? { color } : {}),
    };
  });
  if (loose.length > 0) groups.push({ key: 'noproject', label: 'No project', todos: sortByKey(loose, () => ''), drop: 'project:' });
  return groups;
}

function completedGroups(todos: readonly TodoView[], today: Day): ListGroup[] {
  const byDay = new Map<string, TodoView[]>();
  for (const todo of todos) {
    const day = (todo.done ?? '').slice(0, 10);
    const list = byDay.get(day) ?? [];
    list.push(todo);
    byDay.set(day, list);
  }
  return [...byDay.entries()]
    .sort(([a], [b]) => (a < b ? 1 : -1))
    .map(([day, list]) => ({
      key: `done:${day}`,
      label: day === today ? 'Today' : day === addDays(today, -1) ? 'Yesterday' : weekdayDate(day, today),
      todos: list.sort(byDone),
      drop: `keep:done:${day}`,
    }));
}

/** The list's non-empty groups for the members after filters, each sorted by the route's sort. */
export function listGroups(todos: readonly TodoView[], mode: GroupMode, state: WorkspaceState, today: Day, sort: Sort): ListGroup[] {
  let groups: ListGroup[];
  if (mode === 'completed') groups = completedGroups(todos, today);
  else if (mode === 'status') groups = statusGroups(todos, today);
  else if (mode === 'project') groups = projectGroups(todos, state);
  else if (mode === 'day') groups = dayGroups(todos, today);
  else groups = [{ key: 'all', label: 'All', todos: sortByKey([...todos], () => ''), drop: 'keep:all' }];
  return groups.filter((g) => g.todos.length > 0).map((g) => (mode === 'completed' ? g : { ...g, todos: sortTodos(g.todos, sort) }));
}

/** Done-view groups older than 29 days hide behind "Show older". */
export function isOlderDoneGroup(group: ListGroup, today: Day): boolean {
  return group.key.startsWith('done:') && group.key.slice(5) < addDays(today, -29);
}

// ------------------------------------------------------------------ board

export interface BoardColumn {
  status: TaskStatus;
  label: string;
  empty: string;
  todos: TodoView[];
  drop: string;
}

const COLUMN_EMPTY: Record<TaskStatus, string> = { todo: 'Nothing to do', doing: 'Nothing in progress', waiting: 'Nothing waiting', done: '' };

/** Four status columns; Done holds the recently done members. */
export function boardColumns(todos: readonly TodoView[], today: Day): BoardColumn[] {
  const columns = (['todo', 'doing', 'waiting', 'done'] as const).map((status) => ({
    status,
    label: STATUS_LABEL[status],
    empty: COLUMN_EMPTY[status],
    todos: [] as TodoView[],
    drop: status === 'done' ? 'done' : `status:${status}`,
  }));
  for (const todo of todos) {
    if (todo.done) {
      if (recentlyDone(todo, today)) columns[3]!.todos.push(todo);
      continue;
    }
    const status = displayStatus(todo);
    columns[status === 'doing' ? 1 : status === 'waiting' ? 2 : 0]!.todos.push(todo);
  }
  for (const column of columns) column.todos = column.status === 'done' ? column.todos.sort(byDone) : sortByKey(column.todos, () => '');
  return columns;
}
