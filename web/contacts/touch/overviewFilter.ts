// "Out of touch" beside the overview's two filters: its menu entry and the list it shows.

import type { WorkspaceState } from '../../data/types';
import { FILTERS, listContacts, type ContactEntry, type ListQuery } from '../listing';
import { outOfTouch } from './outOfTouch';
import { assistOn } from './prefs';

export const OUT_OF_TOUCH = 'out';
export type OverviewFilter = ListQuery['filter'] | typeof OUT_OF_TOUCH;

export const OVERVIEW_FILTERS: readonly { id: OverviewFilter; label: string }[] = [...FILTERS, { id: OUT_OF_TOUCH, label: 'Out of touch' }];

/** The filters the menu offers: "Out of touch" only while the assistance is on. */
export function overviewFilters(): readonly { id: OverviewFilter; label: string }[] {
  return assistOn() ? OVERVIEW_FILTERS : FILTERS;
}

/** The filter in force: a remembered "Out of touch" reads as "All contacts" while the assistance is off. */
export function effectiveFilter(filter: OverviewFilter): OverviewFilter {
  return filter === OUT_OF_TOUCH && !assistOn() ? 'all' : filter;
}

export interface OverviewList {
  entries: readonly ContactEntry[];
  /** Contact id → days overdue, for "Out of touch". */
  overdue: ReadonlyMap<string, number> | null;
}

/** The listed contacts under the filter in force. */
export function overviewList(state: WorkspaceState, view: Omit<ListQuery, 'filter'> & { filter: OverviewFilter }): OverviewList {
  const filter = effectiveFilter(view.filter);
  if (filter === OUT_OF_TOUCH) return outOfTouch(state, view);
  return { entries: listContacts(state, { ...view, filter }), overdue: null };
}
