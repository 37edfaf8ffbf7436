// The notebook resources: the lists kept beside the records (attachments,
// revision history, templates, saved views, bookmarks), checked as a whole
// before every write and on load.

import { isObject } from '../objects';
import { checkAttachments, MAX_ATTACHMENTS, type Attachment } from './attachments';
import { checkBookmarks, type Bookmark } from './bookmarks';
import { checkHistory, type Revision } from './history';
import { checkTemplates, MAX_TEMPLATES, type Template } from './templates';
import { checkViews, MAX_VIEWS, type SavedView } from './views';

const INVALID_NOTEBOOK = 'Invalid notebook resources';

export interface Notebook {
  attachments: Attachment[];
  history: Revision[];
  templates: Template[];
  views: SavedView[];
  bookmarks?: Bookmark[];
  [key: string]: unknown;
}

/** The resources of a workspace that has none stored. */
export function emptyNotebook(): Notebook {
  return { attachments: [], history: [], templates: [], views: [] };
}

type ListCheck = (list: readonly unknown[]) => string | null;

// In the order they are checked, with the length over which the list as a whole is refused
// (history and bookmarks name their own limits).
const LISTS: readonly [key: string, max: number, check: ListCheck][] = [
  ['attachments', MAX_ATTACHMENTS, checkAttachments],
  ['history', Infinity, checkHistory],
  ['templates', MAX_TEMPLATES, checkTemplates],
  ['views', MAX_VIEWS, checkViews],
  ['bookmarks', Infinity, checkBookmarks],
];

/**
 * The message of the first rule the resources break, or null when they are
 * valid. A list that is absent counts as empty.
 */
export function checkNotebook(value: unknown): string | null {
  if (!isObject(value)) return INVALID_NOTEBOOK;
  for (const [key, max, check] of LISTS) {
    if (!Object.hasOwn(value, key) || value[key] === undefined) continue;
    const list = value[key];
    if (!Array.isArray(list) || list.length > max) return INVALID_NOTEBOOK;
    const problem = check(list);
    if (problem) return problem;
  }
  return null;
}

/** The resources with every list present (absent lists empty); the lists are shared, not copied. */
export function readNotebook(value: Partial<Notebook> | undefined): Notebook {
  return { ...emptyNotebook(), ...(value ?? {}) } as Notebook;
}
