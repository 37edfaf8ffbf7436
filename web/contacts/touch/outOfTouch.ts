// The "Out of touch" list: contacts whose last in touch plus their rhythm lies
// before today, the longest overdue first.
//
// Everything but today and the query is prepared once per state: the contacts
// that have a rhythm and a last-in-touch day, sorted by the day they became
// due. A view change then finds the overdue ones by one binary search, and a
// keystroke costs one substring test per overdue contact.

import { daysBetween } from '../../data/clock';
import { memo } from '../../data/memo';
import { foldLetters } from '../../data/model/text';
import type { WorkspaceState } from '../../data/types';
import { contactSet, type ContactEntry } from '../listing';
import { nextTouchDay, readRhythm } from './rhythm';

interface Rhythmic {
  entry: ContactEntry;
  /** The day the next contact was due. */
  due: string;
}

/** Contacts with a rhythm and a last-in-touch day, by due day (ties keep workspace order). */
function byDueDay(state: WorkspaceState, folder: string | null | undefined): readonly Rhythmic[] {
  return memo(state, `touch.byDue:${folder ?? ''}`, () => {
    const list: Rhythmic[] = [];
    for (const entry of contactSet(state, folder)) {
      const last = entry.details.lastContact;
      if (last === '') continue;
      const rhythm = readRhythm(entry.rec);
      if (rhythm) list.push({ entry, due: nextTouchDay(last, rhythm) });
    }
    return list.sort((a, b) => (a.due < b.due ? -1 : a.due > b.due ? 1 : 0));
  });
}

/** How many leading entries are due before `today`. */
function overdueCount(list: readonly Rhythmic[], today: string): number {
  let low = 0;
  let high = list.length;
  while (low < high) {
    const mid = (low + high) >>> 1;
    if (list[mid]!.due < today) low = mid + 1;
    else high = mid;
  }
  return low;
}

export interface OutOfTouch {
  entries: readonly ContactEntry[];
  /** Contact id → whole days since the next contact was due. */
  overdue: ReadonlyMap<string, number>;
}

export interface OutOfTouchQuery {
  query: string;
  folder?: string | null | undefined;
  /** The device-local calendar date, as the follow-up filter uses. */
  today: string;
}

interface Prepared {
  today: string;
  all: OutOfTouch;
  /** The last search, which the next keystroke narrows. */
  last?: { needle: string; entries: readonly ContactEntry[] };
}

// Per sorted list (so per state) and day: the overdue contacts and their days, built once.
const prepared = new WeakMap<readonly Rhythmic[], Prepared>();

function overdueOn(list: readonly Rhythmic[], today: string): Prepared {
  const cached = prepared.get(list);
  if (cached && cached.today === today) return cached;
  const count = overdueCount(list, today);
  const entries: ContactEntry[] = [];
  const overdue = new Map<string, number>();
  for (let i = 0; i < count; i++) {
    const { entry, due } = list[i]!;
    entries.push(entry);
    overdue.set(entry.id, daysBetween(due, today));
  }
  const made: Prepared = { today, all: { entries, overdue } };
  prepared.set(list, made);
  return made;
}

export function outOfTouch(state: WorkspaceState, view: OutOfTouchQuery): OutOfTouch {
  const base = overdueOn(byDueDay(state, view.folder), view.today);
  const needle = view.query === '' ? '' : foldLetters(view.query);
  if (needle === '') return base.all;
  const pool = base.last && needle.includes(base.last.needle) ? base.last.entries : base.all.entries;
  const entries = pool.filter((entry) => entry.text.includes(needle));
  base.last = { needle, entries };
  return { entries, overdue: base.all.overdue };
}

/** "1 day overdue", "45 days overdue". */
export function overdueText(days: number): string {
  return days === 1 ? '1 day overdue' : `${days} days overdue`;
}
