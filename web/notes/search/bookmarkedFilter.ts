// The Files panel's Bookmarked filter: while on, the panel's search keeps only
// bookmarked contacts (and searches with an empty query too).

import './search.css';
import { signal } from '@preact/signals';
import { sidebarFilters } from '../../core/workspace/Sidebar';

export const bookmarkedFilter = signal(false);

/** The line above the filtered tree: "{n} notes found", prefixed while the filter is on. */
export function foundLine(count: number, bookmarkedOnly: boolean): string {
  const found = count === 1 ? '1 note found' : `${count} notes found`;
  return bookmarkedOnly ? `Bookmarked search · ${found}` : found;
}

/** Lets the sidebar's clear button and Escape turn the filter off with the search text. */
export function installBookmarkedFilter(): void {
  sidebarFilters.set('files', { active: () => bookmarkedFilter.value, clear: () => (bookmarkedFilter.value = false) });
}
