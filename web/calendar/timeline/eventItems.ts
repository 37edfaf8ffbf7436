// Events on the calendar: every item whose time facet names a calendar, one
// entry per day it covers within the asked range.

import { addDays, isDay } from '../../data/clock';
import { memo } from '../../data/memo';
import { itemsWithFacet } from '../../data/model/workspace';
import type { ItemRec, WorkspaceState } from '../../data/types';
import type { TimelineItem, TimelineRange } from './types';

const CLOCK = /^([01]\d|2[0-3]):([0-5]\d)/;

/** "Personal" (this app's own calendar) is teal; every other calendar gray. */
export const calendarColor = (calendar: string | undefined) => (calendar === undefined || calendar === 'Personal' ? 'teal' : 'gray');

function clockOf(value: string): string | undefined {
  const match = value.length >= 16 && (value[10] === 'T' || value[10] === ' ') ? CLOCK.exec(value.slice(11, 16)) : null;
  return match ? value.slice(11, 16) : undefined;
}

/** True when the item's time facet names a calendar: an event rather than a planned todo. */
export function isCalendarEvent(rec: ItemRec): boolean {
  return typeof rec.time?.calendar === 'string';
}

/** The items whose time facet names a calendar, sorted by start; built once per state. */
function calendarItems(state: WorkspaceState): readonly ItemRec[] {
  return memo(state, 'calendar.events', () =>
    (itemsWithFacet(state, 'time') as ItemRec[])
      .filter(isCalendarEvent)
      .sort((a, b) => (String(a.time!.start) < String(b.time!.start) ? -1 : 1)),
  );
}

interface Span {
  firstDay: string;
  /** The last day the event is drawn on (inclusive). */
  lastDay: string;
  allDay: boolean;
  startClock?: string;
  endClock?: string;
  problem?: string;
}

/**
 * Where an event lies. A timed event ending exactly at midnight is not drawn on
 * its end day; an all-day end is exclusive. Broken values never throw: a bad
 * time makes the event all-day on its start day, an end before the start makes
 * it a short block at its start, both flagged.
 */
export function eventSpan(time: { start?: unknown; end?: unknown; allDay?: unknown }): Span | undefined {
  const start = typeof time.start === 'string' ? time.start : '';
  const end = typeof time.end === 'string' ? time.end : '';
  const firstDay = start.slice(0, 10);
  if (!isDay(firstDay)) return undefined;
  const endDay = isDay(end.slice(0, 10)) ? end.slice(0, 10) : undefined;
  if (time.allDay === true) {
    if (!endDay) return { firstDay, lastDay: firstDay, allDay: true, problem: 'Its end is not a day' };
    if (endDay <= firstDay) return { firstDay, lastDay: firstDay, allDay: true, problem: endDay < firstDay ? 'Ends before it starts' : undefined };
    return { firstDay, lastDay: addDays(endDay, -1), allDay: true };
  }
  const startClock = clockOf(start);
  const endClock = clockOf(end);
  if (!startClock || !endClock || !endDay) return { firstDay, lastDay: firstDay, allDay: true, problem: 'Its time is not readable' };
  if (`${endDay}T${endClock}` <= `${firstDay}T${startClock}`) {
    return { firstDay, lastDay: firstDay, allDay: false, startClock, endClock: startClock, problem: 'Ends before it starts' };
  }
  const lastDay = endClock === '00:00' ? addDays(endDay, -1) : endDay;
  return { firstDay, lastDay, allDay: false, startClock, endClock };
}

/** The event entries for the days of the range. */
export function eventTimeline(state: WorkspaceState, range: TimelineRange): TimelineItem[] {
  const out: TimelineItem[] = [];
  for (const rec of calendarItems(state)) {
    // Sorted by start: nothing later can begin within the range.
    if (String(rec.time!.start).slice(0, 10) > range.to) break;
    const span = eventSpan(rec.time!);
    if (!span || span.lastDay < range.from) continue;
    const base = {
      kind: 'event' as const,
      id: rec.id,
      title: rec.title,
      color: calendarColor(rec.time!.calendar),
      icon: 'calendar' as const,
      ...(rec.task ? { done: rec.task.done ?? null } : {}),
      ...(rec.time!.source !== 'zumo' ? { readOnly: true } : {}),
      ...(span.problem ? { problem: span.problem } : {}),
    };
    // Only the days inside the range are walked, so a span of years costs a week.
    let day = span.firstDay < range.from ? range.from : span.firstDay;
    const last = span.lastDay > range.to ? range.to : span.lastDay;
    for (; day <= last; day = addDays(day, 1)) {
      if (span.allDay) {
        out.push({ ...base, date: day, allDay: true });
        continue;
      }
      const start = day === span.firstDay ? span.startClock! : '00:00';
      const end = day === span.lastDay && span.endClock !== '00:00' ? span.endClock! : '24:00';
      out.push({ ...base, date: day, allDay: false, start, end: day === span.lastDay && span.problem ? span.startClock! : end });
    }
  }
  return out;
}
