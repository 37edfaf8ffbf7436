// The sort modes of the sidebar panels and how rows compare under them.

import { normalise } from '../../data/model/text';

export type TreeSort = 'manual' | 'title' | 'updated' | 'created';
export type RecentSort = 'recent' | 'title' | 'updated' | 'created';

export const SORT_LABELS: Readonly<Record<TreeSort | RecentSort, string>> = {
  manual: 'Custom order',
  recent: 'Recently opened',
  title: 'Title A–Z',
  updated: 'Last edited',
  created: 'Newest created',
};

export const TREE_SORTS: readonly TreeSort[] = ['manual', 'title', 'updated', 'created'];
export const RECENT_SORTS: readonly RecentSort[] = ['recent', 'title', 'updated', 'created'];

/** A stored preference read as a sort mode; anything unknown reads as the panel's first mode. */
export function sortFrom<T extends string>(stored: unknown, modes: readonly T[]): T {
  return modes.includes(stored as T) ? (stored as T) : modes[0]!;
}

export interface Sortable {
  id: string;
  folder: boolean;
  title: string;
  updated: string;
  created: string;
}

/**
 * Orders rows for a sort other than the custom order: folders first, then by
 * normalised title ascending or by the timestamp newest first; id breaks ties.
 */
export function compareRows(sort: 'title' | 'updated' | 'created', a: Sortable, b: Sortable): number {
  if (a.folder !== b.folder) return a.folder ? -1 : 1;
  let by = 0;
  if (sort === 'title') {
    const x = normalise(a.title);
    const y = normalise(b.title);
    by = x < y ? -1 : x > y ? 1 : 0;
  } else {
    const x = a[sort];
    const y = b[sort];
    by = x < y ? 1 : x > y ? -1 : 0;
  }
  return by !== 0 ? by : a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}
