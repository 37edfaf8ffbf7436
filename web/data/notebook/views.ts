// Saved searches of the notes sidebar. Nothing creates them in this edition;
// stored ones are kept and checked.

import { field, isName, isPlainObject, isResourceId, isText } from './common';

export const MAX_VIEWS = 100;
export const INVALID_VIEW = 'Invalid saved view';
export const VIEW_SORTS = ['updated', 'created', 'title'] as const;

export interface SavedView {
  id: string;
  name: string;
  query: string;
  folder: string;
  pinned: boolean;
  bookmarked?: boolean;
  sort: (typeof VIEW_SORTS)[number];
  [key: string]: unknown;
}

export function checkView(value: unknown): string | null {
  if (!isPlainObject(value)) return INVALID_VIEW;
  const bookmarked = field(value, 'bookmarked');
  if (
    !isResourceId(field(value, 'id')) ||
    !isName(field(value, 'name'), 100) ||
    !isText(field(value, 'query'), 1000) ||
    !isText(field(value, 'folder'), 150) ||
    typeof field(value, 'pinned') !== 'boolean' ||
    (bookmarked !== undefined && typeof bookmarked !== 'boolean') ||
    !(VIEW_SORTS as readonly unknown[]).includes(field(value, 'sort'))
  ) {
    return INVALID_VIEW;
  }
  return null;
}

export function checkViews(list: readonly unknown[]): string | null {
  for (const entry of list) {
    const problem = checkView(entry);
    if (problem) return problem;
  }
  return null;
}
