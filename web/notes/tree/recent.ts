// The Recent panel's rows: the `recent` preference resolved to live notes.

import { bodySlug } from '../../data/model/workspace';
import { memberFolder } from '../../data/ops/folderRules';
import type { WorkspaceState } from '../../data/types';
import { rowTitle, type TreeRow } from './rows';
import { compareRows, type RecentSort } from './sorting';

export const RECENT_LIMIT = 20;

/** The first 20 distinct ids of the stored list that name live notes, in the panel's sort. */
export function recentRows(state: WorkspaceState, stored: unknown, sort: RecentSort): TreeRow[] {
  const ids = [...new Set(Array.isArray(stored) ? stored.filter((id): id is string => typeof id === 'string') : [])].slice(0, RECENT_LIMIT);
  const rows: TreeRow[] = [];
  for (const id of ids) {
    const rec = state.recs.get(id);
    if (rec?.type !== 'item' || !rec.body || rec.archived) continue;
    rows.push({
      id, kind: 'note', depth: 0, parent: memberFolder(rec), title: rowTitle(rec), count: 0, expanded: false, fixed: false,
      slug: bodySlug(rec), updated: rec.updated, created: rec.created, daily: typeof rec.body.date === 'string',
    });
  }
  if (sort === 'recent') return rows;
  return rows.sort((a, b) => compareRows(sort, { ...a, folder: false }, { ...b, folder: false }));
}
