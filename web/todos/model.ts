// What the todo views derive from the workspace: effective dates, overdue,
// the Today list and the sidebar badge, contexts and their colours.

import { addDays, compareText, dayAndTime, weekdayDate } from '../data/clock';
import { memo } from '../data/memo';
import { shortName } from '../data/model/naming';
import { colorOfProject } from '../data/model/slugs';
import { displayStatus, todoViews } from '../data/model/views';
import type { Day, Rec, TodoView, WorkspaceState } from '../data/types';

/** A todo's day, else its deadline. */
export function effectiveDate(todo: TodoView): Day | undefined {
  return todo.day ?? todo.deadline;
}

/** Open, with a day before today. */
export function isOverdue(todo: TodoView, today: Day): boolean {
  return !todo.done && todo.day !== undefined && todo.day < today;
}

/** Open todos whose effective date is today or earlier: the Today view, and what the sidebar badge counts. */
export function todayTodos(state: WorkspaceState, today: Day): readonly TodoView[] {
  return memo(state, `todos.today:${today}`, () =>
    todoViews(state).filter((t) => !t.done && !t.archived && (effectiveDate(t) ?? '9999') <= today),
  );
}

export function badgeCount(state: WorkspaceState, today: Day): number {
  return todayTodos(state, today).length;
}

/** Timed todos first by time, then untimed ones, each by rank. */
function byDayOrder(a: TodoView, b: TodoView): number {
  if (!!a.time !== !!b.time) return a.time ? -1 : 1;
  if (a.time && b.time && a.time !== b.time) return a.time < b.time ? -1 : 1;
  return (a.rank ?? '') < (b.rank ?? '') ? -1 : (a.rank ?? '') > (b.rank ?? '') ? 1 : 0;
}

export interface TodoGroup {
  key: string;
  label: string;
  todos: TodoView[];
  warning?: boolean;
}

/** The Today view grouped by day: "Overdue" (by effective date, then like a day) and "Today". */
export function todayGroups(state: WorkspaceState, today: Day): TodoGroup[] {
  const overdue: TodoView[] = [];
  const due: TodoView[] = [];
  for (const todo of todayTodos(state, today)) (effectiveDate(todo)! < today ? overdue : due).push(todo);
  overdue.sort((a, b) => (effectiveDate(a)! < effectiveDate(b)! ? -1 : effectiveDate(a)! > effectiveDate(b)! ? 1 : byDayOrder(a, b)));
  due.sort(byDayOrder);
  const groups: TodoGroup[] = [];
  if (overdue.length > 0) groups.push({ key: 'overdue', label: 'Overdue', todos: overdue, warning: true });
  if (due.length > 0) groups.push({ key: `day:${today}`, label: 'Today', todos: due });
  return groups;
}

export type FixedView = 'all' | 'today' | 'upcoming' | 'anytime' | 'done';

/** The members of a fixed view. */
export function viewTodos(state: WorkspaceState, view: FixedView, today: Day): readonly TodoView[] {
  if (view === 'today') return todayTodos(state, today);
  return memo(state, `todos.view:${view}:${today}`, () =>
    todoViews(state).filter((t) => {
      if (t.archived) return false;
      if (view === 'done') return !!t.done;
      if (t.done) return false;
      if (view === 'upcoming') return (effectiveDate(t) ?? '') > today;
      if (view === 'anytime') return !t.day && !t.deadline;
      return true;
    }),
  );
}

/** Groups by effective date: Overdue, each day up to two weeks ahead, then months, then "No date". */
export function dayGroups(todos: readonly TodoView[], today: Day): TodoGroup[] {
  const horizon = addDays(today, 14);
  const groups = new Map<string, TodoGroup>();
  const put = (key: string, label: string, todo: TodoView, warning = false) => {
    let group = groups.get(key);
    if (!group) groups.set(key, (group = { key, label, todos: [], ...(warning ? { warning } : {}) }));
    group.todos.push(todo);
  };
  for (const todo of todos) {
    const date = effectiveDate(todo);
    if (!date) put('~nodate', 'No date', todo);
    else if (date < today) put('0overdue', 'Overdue', todo, true);
    else if (date <= horizon) put(`1${date}`, date === today ? 'Today' : date === addDays(today, 1) ? 'Tomorrow' : weekdayDate(date, today), todo);
    else put(`2${date.slice(0, 7)}`, monthName(date, today), todo);
  }
  const byDate = (a: TodoView, b: TodoView) => (effectiveDate(a)! < effectiveDate(b)! ? -1 : effectiveDate(a)! > effectiveDate(b)! ? 1 : byDayOrder(a, b));
  return [...groups.values()]
    .sort((a, b) => (a.key < b.key ? -1 : 1))
    .map((g) => ({ ...g, todos: g.key === '~nodate' ? [...g.todos].sort(byDayOrder) : [...g.todos].sort(byDate) }));
}

const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December'];

function monthName(day: Day, today: Day): string {
  const name = MONTHS[Number(day.slice(5, 7)) - 1] ?? '';
  return day.slice(0, 4) === today.slice(0, 4) ? name : `${name} ${day.slice(0, 4)}`;
}

/** The day label of a row: "Today 09:00", "Tomorrow", "Fri", "Tue 3. 2."; empty without a day. */
export function rowDayLabel(todo: TodoView, today: Day): string {
  return dayAndTime(todo.day, todo.day ? todo.time : undefined, today);
}

export interface TodoContext {
  rec: Rec;
  name: string;
  color?: string;
  kind: 'project' | 'place';
}

/** A todo's context (its place, else its project): the record, its short name and colour. */
export function contextOf(todo: TodoView, state: WorkspaceState): TodoContext | undefined {
  const id = todo.context ?? todo.project;
  const rec = id ? state.recs.get(id) : undefined;
  if (!rec || (rec.type !== 'project' && rec.type !== 'place')) return undefined;
  const color = rec.type === 'project' ? colorOfProject(rec) : typeof rec.color === 'string' ? rec.color : undefined;
  return { rec, name: shortName(rec), kind: rec.type, ...(color ? { color } : {}) };
}

/** Projects and places that may be a todo's context, by title. */
export function contextChoices(state: WorkspaceState): Rec[] {
  return [...state.recs.values()]
    .filter((r) => (r.type === 'project' || r.type === 'place') && !r.archived)
    .sort((a, b) => compareText(shortName(a), shortName(b)));
}

export const STATUS_LABEL = { todo: 'To do', doing: 'Doing', waiting: 'Waiting', done: 'Done' } as const;

export function statusOf(todo: TodoView) {
  return displayStatus(todo);
}

/** Today, tomorrow, the coming Saturday (today on a weekend) and next Monday. */
export function tomorrowOf(today: Day): Day {
  return addDays(today, 1);
}
