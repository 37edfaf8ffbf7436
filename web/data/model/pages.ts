// Which records are pages.

import type { Rec } from '../types';
import { hasFacet } from '../records/item';
import { isStoredPageType } from './kinds';

/** A topic, person, org, place or project. */
export function isPage(rec: Rec | null | undefined): boolean {
  return !!rec && isStoredPageType(rec.type);
}

/** A page, or an item with a body (a note). */
export function isPageOrNote(rec: Rec | null | undefined): boolean {
  return !!rec && (isStoredPageType(rec.type) || (rec.type === 'item' && hasFacet(rec, 'body')));
}
