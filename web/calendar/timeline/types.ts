/** What the calendar draws: one entry per record per day it occupies. Computed, never stored. */

export type TimelineKind = 'event' | 'todo' | 'deadline';

export interface TimelineItem {
  kind: TimelineKind;
  id: string;
  /** The day the entry occupies. */
  date: string;
  title: string;
  allDay: boolean;
  /** "HH:MM" for timed entries; `end` may be "24:00" when the entry runs past midnight. */
  start?: string;
  end?: string;
  color?: string;
  icon: 'calendar' | 'check' | 'flag';
  /** Todos, and events that are todos too: whether it is done (the moment, else null). */
  done?: string | null;
  /** An event from another calendar: shown, never moved or edited here. */
  readOnly?: boolean;
  /** Something about the stored time is off; the entry is drawn clipped and says so. */
  problem?: string;
  /** Where activating the entry goes, for another feature's entries (a contact's birthday). */
  href?: string;
  /** Never lifted: another feature's entry that has no time to move. */
  fixed?: boolean;
}

export interface TimelineRange {
  from: string;
  /** The last day, inclusive. */
  to: string;
}

export const KIND_ORDER: Readonly<Record<TimelineKind, number>> = { event: 0, todo: 1, deadline: 2 };
