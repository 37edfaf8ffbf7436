// Links between records: inbound links through the relation table, and the
// title, alias, handle and tag indexes that references resolve through.

import { memo } from '../memo';
import type { Rec, WorkspaceState } from '../types';
import { fieldsOf } from '../records/fields';
import { hasFacet } from '../records/item';
import { isObject, own } from '../objects';
import { isStoredPageType } from './kinds';
import { relationsFrom } from './relations';
import { normalise } from './text';
import { bodyTitle, resolve } from './workspace';

export interface InboundEntry {
  /** The id of the linking record. */
  from: string;
  /** The relation key, for example "item.project". */
  rel: string;
  /** The linking field path, for example "links.project". */
  field: string;
}

// The ids a relation field holds; a single id counts as a list of one.
function fieldValues(rec: Rec, field: string): string[] {
  let value: unknown;
  if (field.startsWith('links.')) {
    const links = own(fieldsOf(rec), 'links');
    value = isObject(links) ? own(links, field.slice(6)) : undefined;
  } else {
    value = own(fieldsOf(rec), field);
  }
  const values = Array.isArray(value) ? value : [value];
  return values.filter((entry): entry is string => typeof entry === 'string' && entry !== '');
}

/** For every record id, the records that link to it, in workspace order. */
export function inbound(state: WorkspaceState): ReadonlyMap<string, readonly InboundEntry[]> {
  return memo(state, 'inbound', () => {
    const index = new Map<string, InboundEntry[]>();
    for (const rec of state.recs.values()) {
      for (const row of relationsFrom(rec.type)) {
        const seen = new Set<string>();
        for (const value of fieldValues(rec, row.field)) {
          const target = resolve(state, value)?.id ?? value;
          if (seen.has(target)) continue;
          seen.add(target);
          const entry: InboundEntry = { from: rec.id, rel: row.key, field: row.field };
          const list = index.get(target);
          if (list) list.push(entry);
          else index.set(target, [entry]);
        }
      }
    }
    return index;
  });
}

export interface LookupIndexes {
  /** Normalised title → record id. */
  titles: ReadonlyMap<string, string>;
  /** Normalised alias → record id. */
  aliases: ReadonlyMap<string, string>;
  /** Lower-cased handle of a person or org → record id. */
  handles: ReadonlyMap<string, string>;
  /** Lower-cased tag of a place or project → record id. */
  tags: ReadonlyMap<string, string>;
}

function setFirst(index: Map<string, string>, key: string, id: string): void {
  if (key && !index.has(key)) index.set(key, id);
}

function byCreation(a: Rec, b: Rec): number {
  if (a.created !== b.created) return a.created < b.created ? -1 : 1;
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

/** The title, alias, handle and tag indexes; the earliest created record wins a key. */
export function lookup(state: WorkspaceState): LookupIndexes {
  return memo(state, 'lookup', () => {
    const titles = new Map<string, string>();
    const aliases = new Map<string, string>();
    const handles = new Map<string, string>();
    const tags = new Map<string, string>();
    const records = [...state.recs.values()].sort(byCreation);
    for (const rec of records) {
      const page = isStoredPageType(rec.type);
      const note = rec.type === 'item' && hasFacet(rec, 'body');
      if (page || note) {
        const name = page ? (typeof rec.title === 'string' ? rec.title : '') : bodyTitle(rec);
        setFirst(titles, normalise(name), rec.id);
        if (Array.isArray(rec.aliases)) {
          for (const alias of rec.aliases) if (typeof alias === 'string') setFirst(aliases, normalise(alias), rec.id);
        }
      }
      if ((rec.type === 'person' || rec.type === 'org') && typeof rec.handle === 'string') {
        setFirst(handles, rec.handle.toLowerCase(), rec.id);
      }
      if ((rec.type === 'place' || rec.type === 'project') && typeof rec.tag === 'string') {
        setFirst(tags, rec.tag.toLowerCase(), rec.id);
      }
    }
    return { titles, aliases, handles, tags };
  });
}

/**
 * The id a reference names, or null. References are "page:<title>",
 * "person:<handle>" or "tag:<tag>"; a page is looked up by title, then alias.
 */
export function resolveRef(state: WorkspaceState, reference: string): string | null {
  const colon = reference.indexOf(':');
  if (colon < 0) return null;
  const kind = reference.slice(0, colon);
  const key = reference.slice(colon + 1);
  const indexes = lookup(state);
  switch (kind) {
    case 'page': {
      const name = normalise(key);
      return indexes.titles.get(name) ?? indexes.aliases.get(name) ?? null;
    }
    case 'person':
      return indexes.handles.get(key.toLowerCase()) ?? null;
    case 'tag':
      return indexes.tags.get(key.toLowerCase()) ?? null;
    default:
      return null;
  }
}
