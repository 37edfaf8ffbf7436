// What the calendar feature contributes: its page, its sheet, its timelines
// and commands. The main module registers them in its fixed order.

import { registerTargets } from '../core/dnd';
import type { UiRegistry } from '../core/registry/ui';
import { CALENDAR_TARGETS, installCalendarPickUp } from './dnd/targets';
import { CalendarRailEntry } from './RailEntry';
import { eventTimeline } from './timeline/eventItems';
import { todoTimeline } from './timeline/todoItems';

export { CALENDAR_COMMANDS, CALENDAR_ENTRY, runCalendarCommand } from './commands';
export { registerCalendarLayer, type CalendarLayer } from './timeline/query';
export type { TimelineItem } from './timeline/types';

export function registerCalendar(ui: UiRegistry): void {
  ui.page('plan', () => import('./page/PlanPage'));
  ui.sheet('event', () => import('./sheets/EventSheet'));
  ui.railEntry('calendar', CalendarRailEntry);
  registerTargets(CALENDAR_TARGETS);
  installCalendarPickUp();
}

/** The calendar's entries come from two features: dated todos and events. */
export const CALENDAR_TIMELINES = {
  todos: (state: unknown, range: { from: string; to: string }) => todoTimeline(state as never, range),
  calendar: (state: unknown, range: { from: string; to: string }) => eventTimeline(state as never, range),
};
