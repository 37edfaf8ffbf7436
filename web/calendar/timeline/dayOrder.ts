import { compareText } from '../../data/clock';
import { KIND_ORDER, type TimelineItem } from './types';

/** Order within a day (month cells, lists): timed first, then by start, kind and title. */
export function compareInDay(a: TimelineItem, b: TimelineItem): number {
  if (a.allDay !== b.allDay) return a.allDay ? 1 : -1;
  const sa = a.start ?? '99:99';
  const sb = b.start ?? '99:99';
  if (sa !== sb) return sa < sb ? -1 : 1;
  return KIND_ORDER[a.kind] - KIND_ORDER[b.kind] || compareText(a.title, b.title);
}

/** Order of the all-day row: event, todo, deadline, then title. */
export function compareAllDay(a: TimelineItem, b: TimelineItem): number {
  return KIND_ORDER[a.kind] - KIND_ORDER[b.kind] || compareText(a.title, b.title);
}
