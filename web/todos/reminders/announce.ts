// What a fired reminder says: the banner's title and meta, and the title of
// its system notification (nothing personal while the lock-screen setting is on).

import { isActive } from '../../data/ops/reminderRules';
import { parse } from '../../data/clock';
import { idRest } from '../../data/model/ids';
import { route } from '../../data/model/naming';
import { routes } from '../../data/model/routes';
import { hasFacet } from '../../data/records/item';
import type { DateTime, WorkspaceState } from '../../data/types';
import type { IndexedEntry } from './reminderIndex';

export const LATE_MS = 120_000;

export interface Announcement {
  tag: string;
  id: string;
  key: string;
  fired: DateTime;
  /** The banner's title: the label, else the record's title, else "Reminder". */
  title: string;
  /** "Reminder · HH:MM", with " (late)" when it fired late. */
  meta: string;
  notificationTitle: string;
  late: boolean;
}

/** Fired and waiting for the user: active, not handled, fired no later than today, not snoozed past now. */
export function isPending(item: IndexedEntry, now: DateTime): boolean {
  if (!isActive(item.rec) || item.entry.handled !== undefined || item.entry.accept === false || !item.fired) return false;
  if (item.fired.slice(0, 10) > now.slice(0, 10)) return false;
  return !(typeof item.entry.snoozed === 'string' && item.entry.snoozed > now);
}

function titleOf(item: IndexedEntry): string {
  const label = typeof item.entry.label === 'string' ? item.entry.label.trim() : '';
  if (label) return label;
  const title = typeof item.rec.title === 'string' ? item.rec.title.trim() : '';
  return title || 'Reminder';
}

/** The title without #tags, blanks collapsed. */
function withoutTags(text: string): string {
  return text.replace(/(^|\s)#[\p{L}\p{N}_-]+/gu, ' ').replace(/\s+/g, ' ').trim();
}

/**
 * The announcement of a fired entry. `dueAt` is the moment it was due when this window fired it;
 * without it the entry's effective moment counts, else its fired moment.
 */
export function announcementOf(item: IndexedEntry, dueAt: DateTime | undefined, lockScreenSafe: boolean): Announcement {
  const fired = item.fired!;
  const reference = dueAt ?? item.effective ?? fired;
  const late = parse(fired) - parse(reference) > LATE_MS;
  const time = reference.slice(11, 16);
  const title = titleOf(item);
  return {
    tag: item.tag,
    id: item.id,
    key: item.key,
    fired,
    title,
    meta: `Reminder · ${time}${late ? ' (late)' : ''}`,
    notificationTitle: lockScreenSafe ? `Reminder · ${time}` : withoutTags(title) || 'Reminder',
    late,
  };
}

/** Where an announcement leads: the todo on the todos page, else the record's page. */
export function routeOfAnnouncement(state: WorkspaceState, id: string): string {
  const rec = state.recs.get(id);
  return rec?.type === 'item' && hasFacet(rec, 'task') ? routes.todo(idRest(rec.id)) : route(rec, state);
}
