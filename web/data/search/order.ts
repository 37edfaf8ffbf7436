// The order of equally scored records: kind first, then what a person expects
// within a kind (short names, nearby dates), then how often it was opened.

import { compareText, daysBetween } from '../clock';

export interface Orderable {
  id: string;
  type: string;
  title: string;
  date?: string;
}

/** Lower comes first; kinds missing here are never searched. */
export const TYPE_RANKS: Readonly<Record<string, number>> = {
  person: 0,
  project: 1,
  place: 2,
  org: 3,
  topic: 5,
  note: 6,
  todo: 7,
  event: 10,
  folder: 11,
};

const SHORT_FIRST = new Set(['person', 'project', 'place', 'org', 'topic', 'note', 'folder']);

const rankOf = (type: string) => TYPE_RANKS[type] ?? -1;

/** log2(1 + uses): a few more openings count, dozens do not swamp everything. */
export function frecencyOf(usage: Readonly<Record<string, number>> | undefined, id: string): number {
  const count = usage && Object.hasOwn(usage, id) ? usage[id]! : 0;
  return Math.log2(1 + (Number.isFinite(count) && count > 0 ? count : 0));
}

/** A comparator for records that tie on score. */
export function recordOrder(today: string, usage?: Readonly<Record<string, number>>) {
  return (a: Orderable, b: Orderable): number => {
    const rank = rankOf(a.type) - rankOf(b.type);
    if (rank !== 0) return rank;
    if (SHORT_FIRST.has(a.type)) {
      if (a.title.length !== b.title.length) return a.title.length - b.title.length;
    } else if (a.date !== b.date) {
      if (!a.date || !b.date) return a.date ? -1 : 1;
      if (a.type === 'todo' || a.type === 'event') {
        const distance = Math.abs(daysBetween(today, a.date.slice(0, 10))) - Math.abs(daysBetween(today, b.date.slice(0, 10)));
        if (distance !== 0) return distance;
      }
      return a.date > b.date ? -1 : 1;
    }
    const used = frecencyOf(usage, b.id) - frecencyOf(usage, a.id);
    if (used !== 0) return used;
    return compareText(a.title, b.title) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);
  };
}
