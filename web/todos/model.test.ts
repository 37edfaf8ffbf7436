import { describe, expect, it } from 'vitest';
import { stateOf, todo } from '../data/model/fixtures';
import { badgeCount, rowDayLabel, todayGroups } from './model';
import { todoView } from '../data/model/views';

const TODAY = '2026-03-10';
const task = (id: string, fields: Record<string, unknown>) => todo(id, id.slice(5), { task: { status: 'todo', done: null, ...fields } });

describe('the sidebar badge and the Today view', () => {
  const state = stateOf([
    task('todo:yesterday', { day: '2026-03-09' }),
    task('todo:today', { day: TODAY }),
    task('todo:tomorrow', { day: '2026-03-11' }),
    task('todo:someday', {}),
    task('todo:deadline-today', { deadline: TODAY }),
    task('todo:deadline-past', { deadline: '2026-03-01' }),
    task('todo:deadline-later', { deadline: '2026-03-20' }),
    task('todo:done', { day: TODAY, done: '2026-03-10T08:00:00', status: 'done' }),
  ]);

  it('counts open todos by their day, else their deadline, up to today', () => {
    expect(badgeCount(state, TODAY)).toBe(4);
  });

  it('groups the same todos as Overdue (oldest first) and Today', () => {
    expect(todayGroups(state, TODAY).map((g) => [g.label, g.todos.map((t) => t.id.slice(5))])).toEqual([
      ['Overdue', ['deadline-past', 'yesterday']],
      ['Today', ['today', 'deadline-today']],
    ]);
  });
});

describe('the day label of a row', () => {
  it.each([
    ['2026-03-10', '09:00', 'Today 09:00'],
    ['2026-03-11', undefined, 'Tomorrow'],
    ['2026-03-13', undefined, 'Fri'],
    ['2026-03-20', '17:00', 'Fri 20. 3. 17:00'],
  ])('%s %s reads %s', (day, time, label) => {
    const start = time ? { time: { source: 'zumo' as const, start: `${day}T${time}:00`, end: `${day}T23:00:00`, allDay: false } } : {};
    const rec = todo('todo:a', 'A', { task: { status: 'todo', done: null, ...(time ? {} : { day }) }, ...start });
    expect(rowDayLabel(todoView(rec)!, TODAY)).toBe(label);
  });
});
