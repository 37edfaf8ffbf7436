// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import type { DropContext, TargetDefinition } from '../../core/dnd';
import { stateOf, todo } from '../../data/ops/executor.fixture';
import type { ItemRec } from '../../data/types';
import { CALENDAR_TARGETS } from './targets';

const stamps = { aliases: [], archived: null, created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual' };
const lunch: ItemRec = {
  id: 'event:lunch', type: 'item', slug: 'lunch', title: 'Lunch', ...stamps,
  time: { source: 'zumo', calendar: 'Personal', start: '2026-03-10T12:00:00', end: '2026-03-10T13:30:00', allDay: false },
};
const board: ItemRec = { ...lunch, id: 'event:board', slug: 'board', title: 'Board', time: { ...lunch.time!, source: 'ical', calendar: 'Work' } };
const call = todo('todo:call', 'Call Ana', { day: '2026-03-10' });
const state = stateOf([lunch, board, call]);
const context: DropContext = { state, today: '2026-03-10', now: '2026-03-10T09:00:00', newId: () => 'x' };
const target = (id: string) => CALENDAR_TARGETS.find((t) => t.id === id) as TargetDefinition;

describe('calendar drop targets', () => {
  it.each([
    ['an event to Thursday 14:00', 'calendar.slot', 'event:lunch', 'slot|2026-03-12|840', undefined, 'Moved Lunch · Thu 12 Mar · 14:00–15:30'],
    ['a todo to 14:00', 'calendar.slot', 'todo:call', 'slot|2026-03-10|845', undefined, ''],
    ['an event from ical anywhere', 'calendar.allday', 'event:board', 'day|2026-03-11', 'Google events move in Google', ''],
    ['an event onto a month cell', 'calendar.month', 'event:lunch', 'day|2026-03-11', 'Move events in Week or Day', ''],
    ['an event into the todo list', 'calendar.list', 'event:lunch', 'nodate', 'Only todos can lose their date', ''],
  ])('%s', (_name, id, dragged, key, refusal, text) => {
    const definition = target(id);
    expect(definition.can?.([dragged], { key }, state)).toBe(refusal);
    if (refusal) return;
    expect(definition.ops([dragged], { key }, context)).toHaveLength(1);
    expect(definition.done(1, { key }, context)).toBe(text);
  });

  it('a todo dropped onto its own day and time does nothing', () => {
    expect(target('calendar.allday').ops(['todo:call'], { key: 'day|2026-03-10' }, context)).toEqual([]);
  });

  it.each([
    ['an event held at 14:05 starts at 14:00', 'event:lunch', 'slot|2026-03-12|845', 840],
    ['a long event held near midnight stays inside the day', 'event:lunch', 'slot|2026-03-12|1435', 1350],
    ['a todo held at 9:50 starts at 9:45', 'todo:call', 'slot|2026-03-10|590', 585],
  ])('the insertion line marks where the block would start: %s', (_name, dragged, key, minute) => {
    const column = document.createElement('div');
    column.getBoundingClientRect = () => ({ left: 100, top: 50, width: 120, height: 1152 }) as DOMRect;
    expect(target('calendar.slot').line?.(column, { key }, [dragged], state)).toEqual({ x: 100, y: 50 + minute * 0.8, width: 120, inset: false });
  });
});
