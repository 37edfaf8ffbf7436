// Which record a link key names, and which keys a record answers to.

import { lookup, resolveRef } from '../../data/model/links';
import { normalise } from '../../data/model/text';
import { bodyTitle } from '../../data/model/workspace';
import { hasFacet } from '../../data/records/item';
import { isStoredPageType } from '../../data/model/kinds';
import type { Rec, WorkspaceState } from '../../data/types';

/** The record a key resolves to, or null: unknown keys resolve to nothing. */
export function resolveKey(state: WorkspaceState, key: string): string | null {
  // The lookup tables never hold invoices in this edition.
  if (key.startsWith('invoice:')) return null;
  return resolveRef(state, key);
}

const hasTitle = (rec: Rec) => isStoredPageType(rec.type) || (rec.type === 'item' && hasFacet(rec, 'body'));

/** The title a link to this record shows: a note's body title, else the record title. */
export function linkTitle(rec: Rec): string {
  return rec.type === 'item' ? bodyTitle(rec) : typeof rec.title === 'string' ? rec.title : '';
}

/** The keys that resolve to a record: its title, its own aliases, its handle or tag. */
export function answerKeys(state: WorkspaceState, rec: Rec): string[] {
  const keys: string[] = [];
  if (hasTitle(rec)) {
    const title = normalise(linkTitle(rec));
    if (title) keys.push('page:' + title);
    const { titles, aliases } = lookup(state);
    for (const alias of Array.isArray(rec.aliases) ? rec.aliases : []) {
      const name = typeof alias === 'string' ? normalise(alias) : '';
      if (name && !titles.has(name) && aliases.get(name) === rec.id) keys.push('page:' + name);
    }
  }
  const handle = (rec as { handle?: unknown }).handle;
  if ((rec.type === 'person' || rec.type === 'org') && typeof handle === 'string' && handle) keys.push('person:' + handle.toLowerCase());
  const tag = (rec as { tag?: unknown }).tag;
  if ((rec.type === 'place' || rec.type === 'project') && typeof tag === 'string' && tag) keys.push('tag:' + tag.toLowerCase());
  return keys;
}
