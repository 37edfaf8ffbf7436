// The keep-in-touch calendar layer: contacts' birthdays and follow-up dates as
// all-day items. Birthdays come from the contacts' Birthday field and from
// people pages, whose birthday may have no year ("--MM-DD").
//
// Indexed once per state by month-day and by day, so a view change costs one
// look-up per day shown, not a pass over every contact.

import { addDays, isDay } from '../../data/clock';
import { memo } from '../../data/memo';
import type { PersonRec, WorkspaceState } from '../../data/types';
import { allContacts } from '../listing';
import { birthdayParts, isLeapYear } from './birthdays';

export type TouchItemKind = 'birthday' | 'followUp';

/** One all-day item of the layer. */
export interface TouchItem {
  kind: TouchItemKind;
  /** The contact (or person page) the item opens. */
  id: string;
  date: string;
  title: string;
}

interface Birthday {
  id: string;
  name: string;
  /** The year of birth, or null when the birthday has none. */
  year: number | null;
}

interface Named {
  id: string;
  name: string;
}

interface LayerIndex {
  /** "MM-DD" → birthdays on that month-day, in workspace order. */
  birthdays: Map<string, Birthday[]>;
  /** Day → follow-ups on that day. */
  followUps: Map<string, Named[]>;
}

function push<T>(map: Map<string, T[]>, key: string, value: T): void {
  const list = map.get(key);
  if (list) list.push(value);
  else map.set(key, [value]);
}

function layerIndex(state: WorkspaceState): LayerIndex {
  return memo(state, 'touch.calendar', (s) => {
    const birthdays = new Map<string, Birthday[]>();
    const followUps = new Map<string, Named[]>();
    for (const entry of allContacts(s)) {
      const name = entry.title || 'Untitled';
      const born = birthdayParts(entry.details.birthday);
      if (born) push(birthdays, born.monthDay, { id: entry.id, name, year: born.year });
      if (isDay(entry.details.followUp)) push(followUps, entry.details.followUp, { id: entry.id, name });
    }
    for (const rec of s.recs.values()) {
      if (rec.type !== 'person' || rec.archived) continue;
      const person = rec as PersonRec;
      const born = typeof person.birthday === 'string' ? birthdayParts(person.birthday) : null;
      if (born) push(birthdays, born.monthDay, { id: person.id, name: person.title || 'Untitled', year: born.year });
    }
    return { birthdays, followUps };
  });
}

/** The birthdays celebrated on a day: 29 February ones fall on 28 February in other years. */
function birthdaysOn(index: LayerIndex, day: string): Birthday[] {
  const monthDay = day.slice(5);
  const own = index.birthdays.get(monthDay) ?? [];
  if (monthDay !== '02-28' || isLeapYear(Number(day.slice(0, 4)))) return own;
  return [...own, ...(index.birthdays.get('02-29') ?? [])];
}

function birthdayTitle(birthday: Birthday, day: string): string {
  const age = birthday.year === null ? 0 : Number(day.slice(0, 4)) - birthday.year;
  return age > 0 ? `Birthday · ${birthday.name} (${age})` : `Birthday · ${birthday.name}`;
}

/** The layer's items from `from` to `to` inclusive: per day, birthdays, then follow-ups. */
export function touchItems(state: WorkspaceState, range: { from: string; to: string }): TouchItem[] {
  const index = layerIndex(state);
  const items: TouchItem[] = [];
  if (!isDay(range.from) || !isDay(range.to)) return items;
  for (let day = range.from; day <= range.to; day = addDays(day, 1)) {
    for (const birthday of birthdaysOn(index, day)) {
      // Not before the day of birth itself.
      if (birthday.year !== null && Number(day.slice(0, 4)) < birthday.year) continue;
      items.push({ kind: 'birthday', id: birthday.id, date: day, title: birthdayTitle(birthday, day) });
    }
    for (const followUp of index.followUps.get(day) ?? []) {
      items.push({ kind: 'followUp', id: followUp.id, date: day, title: `Follow up · ${followUp.name}` });
    }
  }
  return items;
}
