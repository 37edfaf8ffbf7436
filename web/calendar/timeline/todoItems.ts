// Dated todos on the calendar. A todo whose time names a calendar is an event
// as well: the event entry shows it once, with a done box.

import { clockTime, minutes } from '../../data/clock';
import { todoViews } from '../../data/model/views';
import type { ItemRec, WorkspaceState } from '../../data/types';
import { isCalendarEvent } from './eventItems';
import type { TimelineItem, TimelineRange } from './types';

const DEFAULT_MINUTES = 30;

export function todoTimeline(state: WorkspaceState, range: TimelineRange): TimelineItem[] {
  const out: TimelineItem[] = [];
  for (const todo of todoViews(state)) {
    if (!todo.day || todo.day < range.from || todo.day > range.to || todo.archived) continue;
    const rec = state.recs.get(todo.id) as ItemRec | undefined;
    if (rec && isCalendarEvent(rec)) continue;
    const base = { kind: 'todo' as const, id: todo.id, date: todo.day, title: todo.text, icon: 'check' as const, done: todo.done };
    if (!todo.time) {
      out.push({ ...base, allDay: true });
      continue;
    }
    const start = minutes(todo.time);
    const length = todo.duration !== undefined && todo.duration > 0 ? todo.duration : DEFAULT_MINUTES;
    out.push({ ...base, allDay: false, start: todo.time, end: clockTime(Math.min(start + length, 23 * 60 + 59)) });
  }
  return out;
}
