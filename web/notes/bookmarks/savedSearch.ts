// Saved searches are notes-search queries. The bookmarks only store and
// open the query; the notes search (its own folder) may replace `savedSearch`
// with its own ways of reading the Files panel's search and showing one.

import { signal } from '@preact/signals';
import { choosePanel, focusTargets, sidebarPanel, sidebarVisible } from '../../core/workspace/store';
import { bookmarkedFilter } from '../search/bookmarkedFilter';

export interface FilesSearch {
  query: string;
  /** The Bookmarked filter is on. */
  bookmarked: boolean;
}

/** The Files panel's search as it last stood (written by the Files panel). */
export const filesSearch = signal<FilesSearch>({ query: '', bookmarked: false });

/** Shows a sidebar panel without hiding it when it already shows. */
export function showPanel(panel: 'files' | 'bookmarks'): void {
  if (sidebarVisible.peek() && sidebarPanel.peek() === panel) return;
  choosePanel(panel);
}

export interface SavedSearchPort {
  /** The Files panel's search, or null when there is nothing to save. */
  current(): FilesSearch | null;
  /** Shows the Files panel searching for the query (and the filter). */
  open(search: FilesSearch): void;
}

export const savedSearch: SavedSearchPort = {
  current() {
    const now = filesSearch.peek();
    return now.query.trim() || now.bookmarked ? now : null;
  },
  open({ query, bookmarked }) {
    bookmarkedFilter.value = bookmarked;
    showPanel('files');
    focusTargets.request('sidebar-search');
    requestAnimationFrame(() => setSidebarSearch(query));
  },
};

/** Fills the sidebar's search field the way typing would (the sidebar owns the field and its text). */
export function setSidebarSearch(text: string): void {
  const input = document.querySelector<HTMLInputElement>('.sidebar-search input');
  if (!input || input.value === text) return;
  input.value = text;
  input.dispatchEvent(new Event('input', { bubbles: true }));
}
