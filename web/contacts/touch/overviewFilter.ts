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

export interface OverviewList {
  entries: readonly ContactEntry[];
  /** Contact id → days overdue, for "Out of touch". */
  overdue: ReadonlyMap<string, number> | null;
}

/** The listed contacts; with the assistance off "Out of touch" lists as "All contacts". */
export function overviewList(state: WorkspaceState, view: Omit<ListQuery, 'filter'> & { filter: OverviewFilter }): OverviewList {
  if (view.filter !== OUT_OF_TOUCH) return { entries: listContacts(state, { ...view, filter: view.filter }), overdue: null };
  if (!assistOn()) return { entries: listContacts(state, { ...view, filter: 'all' }), overdue: null };
  return outOfTouch(state, view);
}
