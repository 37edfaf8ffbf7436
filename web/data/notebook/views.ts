// Saved searches of the notes sidebar. Nothing creates them in this edition;
// stored ones are kept and checked.

import { isObject, own } from '../objects';
import { isName, isResourceId, isText } from './common';

export const MAX_VIEWS = 100;
const INVALID_VIEW = 'Invalid saved view';
const VIEW_SORTS = ['updated', 'created', 'title'] as const;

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
  if (!isObject(value)) return INVALID_VIEW;
  const bookmarked = own(value, 'bookmarked');
  if (
    !isResourceId(own(value, 'id')) ||
    !isName(own(value, 'name'), 100) ||
    !isText(own(value, 'query'), 1000) ||
    !isText(own(value, 'folder'), 150) ||
    typeof own(value, 'pinned') !== 'boolean' ||
    (bookmarked !== undefined && typeof bookmarked !== 'boolean') ||
    !(VIEW_SORTS as readonly unknown[]).includes(own(value, 'sort'))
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
