import { describe, expect, it } from 'vitest';
import { parseHash } from '../../core/router/route';
import { place, project, stateOf, todo } from '../../data/model/fixtures';
import { todoViews } from '../../data/model/views';
import type { Rec } from '../../data/types';
import { boardColumns, listGroups, parseSort, type GroupMode } from './groups';
import { visibleSpans } from './windowing';
import { fixedView, isBoardMember, isMember, quickAddSetup, recordView, resolveView, viewCounts, type FixedView } from './views';

// Wednesday 11 March 2026.
const TODAY = '2026-03-11';
const task = (slug: string, fields: Record<string, unknown> = {}, links: Record<string, unknown> = {}, extra: Record<string, unknown> = {}) =>
  todo(`todo:${slug}`, slug, { task: { status: 'todo', done: null, ...fields }, ...(Object.keys(links).length ? { links } : {}), ...extra });

const home = project('project:home', 'Home');
const work = project('project:work', 'Work', { status: 'Paused' });
const garden = place('place:garden', 'Garden');
const recs: Rec[] = [
  home,
  work,
  garden,
  task('overdue', { day: '2026-03-09' }, { project: 'project:home' }),
  task('today', { day: TODAY }),
  task('deadline-past', { deadline: '2026-03-01' }),
  task('deadline-tomorrow', { deadline: '2026-03-12' }),
  task('in-14', { day: '2026-03-25' }, { project: 'project:work' }),
  task('in-15', { day: '2026-03-26' }),
  task('someday', {}, { place: 'place:garden' }),
  task('doing', { status: 'doing' }, { project: 'project:home' }),
  task('done-yesterday', { day: TODAY, status: 'done', done: '2026-03-10T08:00:00' }, { project: 'project:home' }),
  task('done-long-ago', { status: 'done', done: '2026-01-02T08:00:00' }, { project: 'project:home' }),
  task('archived', { day: TODAY }, {}, { archived: true }),
];
const state = stateOf(recs);
const todos = todoViews(state);
const slugs = (list: readonly { id: string }[]) => list.map((t) => t.id.slice(5));
const viewOf = (key: string) => (key === 'p:home' ? recordView(home) : key === 'at:garden' ? recordView(garden) : fixedView(key as FixedView));

describe('membership of the views', () => {
  it.each([
    ['all', ['overdue', 'today', 'deadline-past', 'deadline-tomorrow', 'in-14', 'in-15', 'someday', 'doing']],
    ['today', ['overdue', 'today', 'deadline-past']],
    ['upcoming', ['deadline-tomorrow', 'in-14', 'in-15']],
    ['anytime', ['someday', 'doing']],
    ['done', ['done-yesterday', 'done-long-ago']],
    ['p:home', ['overdue', 'doing', 'done-yesterday']],
    ['at:garden', ['someday']],
  ])('%s lists %j', (key, members) => {
    expect(slugs(todos.filter((t) => isMember(viewOf(key), t, TODAY)))).toEqual(members);
  });

  it('shows a todo done yesterday on the board of the view it would belong to open, not in its list', () => {
    const done = todos.find((t) => t.id === 'todo:done-yesterday')!;
    expect([isMember(fixedView('today'), done, TODAY), isBoardMember(fixedView('today'), done, TODAY)]).toEqual([false, true]);
    expect(isBoardMember(fixedView('upcoming'), done, TODAY)).toBe(false);
  });

  it('counts open members and marks a view with an overdue member', () => {
    const counts = viewCounts(state, TODAY);
    expect(counts.get('today')).toEqual({ count: 3, overdue: true });
    expect(counts.get('upcoming')).toEqual({ count: 3, overdue: false });
    expect(counts.get('p:project:home')).toEqual({ count: 2, overdue: true });
    expect(counts.get('at:place:garden')).toEqual({ count: 1, overdue: false });
  });
});

describe('the view a route names', () => {
  const withTodayTodo = stateOf([...recs, task('upcoming', { day: TODAY })]);
  it.each([
    ['#/todos', 'all', undefined, undefined],
    ['#/todos/today', 'today', undefined, undefined],
    // A todo whose slug is a view key never hides the view.
    ['#/todos/upcoming', 'upcoming', undefined, undefined],
    ['#/todos/p/home', 'p:project:home', undefined, undefined],
    ['#/todos/at/garden', 'at:place:garden', undefined, undefined],
    ['#/todos/p/nowhere', 'all', undefined, "There's no project ‘nowhere’. Showing all todos."],
    ['#/todos/at/nowhere', 'all', undefined, "There's no place ‘nowhere’. Showing all todos."],
    ['#/todos/doing', 'all', 'todo:doing', undefined],
    ['#/todos/done-yesterday', 'done', 'todo:done-yesterday', undefined],
    ['#/todos/archived', 'all', undefined, 'That todo no longer exists. Showing all todos.'],
    ['#/todos/gone', 'all', undefined, 'That todo no longer exists. Showing all todos.'],
  ])('%s shows %s', (hash, key, focused, notice) => {
    const route = parseHash(hash, { today: TODAY, phone: false });
    expect(route.route.kind).toBe('page');
    const resolved = resolveView(withTodayTodo, (route.route as { params: Record<string, string> }).params);
    expect([resolved.view.key, resolved.focused?.id, resolved.notice]).toEqual([key, focused, notice]);
  });
});

describe('list groups', () => {
  const groupsOf = (key: string, mode: GroupMode, sort = '') => {
    const view = viewOf(key);
    const members = todos.filter((t) => isMember(view, t, TODAY));
    return listGroups(members, mode, state, TODAY, parseSort(sort)).map((g) => [g.label, g.drop, slugs(g.todos)]);
  };

  it('groups by day: Overdue, days up to two weeks ahead, months beyond, then No date', () => {
    expect(groupsOf('all', 'day')).toEqual([
      ['Overdue', 'keep:overdue', ['deadline-past', 'overdue']],
      ['Today', `day:${TODAY}`, ['today']],
      ['Tomorrow', 'day:2026-03-12', ['deadline-tomorrow']],
      ['Wed 25. 3.', 'day:2026-03-25', ['in-14']],
      ['March', 'keep:month:2026-03', ['in-15']],
      ['No date', 'nodate', ['doing', 'someday']],
    ]);
  });

  it('groups by project: active projects, paused ones, places, then No project', () => {
    expect(groupsOf('all', 'project').map(([label, drop]) => [label, drop])).toEqual([
      ['Home', 'project:project:home'],
      ['Work', 'project:project:work'],
      ['Garden', 'keep:at:place:garden'],
      ['No project', 'project:'],
    ]);
  });

  it('groups a project by status, with the recently done ones last', () => {
    expect(groupsOf('p:home', 'status')).toEqual([
      ['Doing', 'status:doing', ['doing']],
      ['To do', 'status:todo', ['overdue']],
      ['Done', 'done', ['done-yesterday']],
    ]);
  });

  it('groups Done by the day of completion, newest first', () => {
    expect(groupsOf('done', 'completed').map(([label]) => label)).toEqual(['Yesterday', 'Fri 2. 1.']);
  });

  it.each([
    ['deadline', ['deadline-tomorrow', 'deadline-past']],
    ['-deadline', ['deadline-tomorrow', 'deadline-past']],
  ])('sorting by %s keeps todos without a value last', (sort, first) => {
    const [group] = groupsOf('all', 'none', sort);
    const list = group![2] as string[];
    expect(list.slice(0, 2).sort()).toEqual([...first].sort());
    expect(list[0]).toBe(sort.startsWith('-') ? 'deadline-tomorrow' : 'deadline-past');
  });
});

describe('the board', () => {
  it('puts open members into their status column and recent done ones into Done', () => {
    const members = todos.filter((t) => isBoardMember(recordView(home), t, TODAY));
    expect(boardColumns(members, TODAY).map((c) => [c.label, slugs(c.todos)])).toEqual([
      ['To do', ['overdue']],
      ['Doing', ['doing']],
      ['Waiting', []],
      ['Done', ['done-yesterday']],
    ]);
  });
});

describe('quick-add defaults', () => {
  it.each([
    ['today', { day: TODAY }, 'Add a todo for today…'],
    ['upcoming', { day: '2026-03-12' }, 'Add a todo for tomorrow…'],
    ['p:home', { context: 'project:home' }, 'Add a todo to Home…'],
    ['at:garden', { context: 'place:garden' }, 'Add a todo for Garden…'],
    ['anytime', {}, 'Add a todo…'],
  ])('%s adds with %j', (key, defaults, placeholder) => {
    expect(quickAddSetup(viewOf(key), TODAY)).toEqual({ defaults, placeholder });
  });
  it('Done has no quick-add line', () => expect(quickAddSetup(fixedView('done'), TODAY)).toBeUndefined());
});

describe('rows near the screen', () => {
  // Rows of 46 px under headers of 40 px; 12 rows are rendered beyond each edge.
  it.each([
    ['the top of a long group', [10_000], 0, 900, [{ start: 0, end: 31 }]],
    ['the middle of a long group', [10_000], 46_000, 900, [{ start: 987, end: 1031 }]],
    ['a group far below', [5, 10_000], 0, 900, [{ start: 0, end: 5 }, { start: 0, end: 25 }]],
    ['a group scrolled past', [50, 10_000], 20_000, 900, [{ start: 50, end: 50 }, { start: 371, end: 415 }]],
    ['a list below the screen', [100], -2000, 900, [{ start: 0, end: 0 }]],
  ])('renders %s', (_, counts, top, height, spans) => {
    expect(visibleSpans(counts, top, height)).toEqual(spans);
  });
});
