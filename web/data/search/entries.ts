// The search index: one entry per searchable record, built once per workspace
// state so that typing only compares prepared keys.

import { memo } from '../memo';
import { title as recordTitle } from '../model/naming';
import { normalise } from '../model/text';
import { eventView, noteView, todoView } from '../model/views';
import { kindOfItem } from '../records/item';
import type { Rec, WorkspaceState } from '../types';

/** Splits normalised text into words at white space and the punctuation people type between words. */
export const WORD_BREAK = /[\s\-·/,.()@#:&›…'’]+/;

export function wordsOf(text: string): string[] {
  return text.split(WORD_BREAK).filter((word) => word !== '');
}

export interface SearchEntry {
  id: string;
  /** The kind: note, todo, event for items, else the record type. */
  type: string;
  record: Rec;
  title: string;
  norm: string;
  words: string[];
  /** Words of the titles of linked records. */
  related: string[];
  aliases: string[];
  keys: string[];
  props: string[];
  /** A todo's day or an event's start. */
  date?: string;
  archived: boolean;
  done: boolean;
  /** For a folder: the record it is bound to. */
  bind?: string;
}

const SEARCHABLE = new Set(['item', 'topic', 'person', 'org', 'place', 'project', 'folder']);

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

function multiValues(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value.map((entry) => text((entry as { value?: unknown } | null)?.value)).filter((v) => v !== '');
}

function linkedIds(rec: Rec): string[] {
  const ids: unknown[] = [];
  if (rec.type === 'item') {
    const links = rec.links ?? {};
    ids.push(...(links.rovivi ?? []), links.project, links.place, links.about);
  } else if (rec.type === 'person') ids.push(rec.org);
  else if (rec.type === 'project') ids.push(rec.client);
  else if (rec.type === 'org') ids.push(rec.related);
  return ids.filter((id): id is string => typeof id === 'string' && id !== '');
}

function keysOf(rec: Rec): string[] {
  const keys: string[] = [];
  const add = (mark: string, value: unknown) => {
    const key = text(value).toLowerCase();
    if (key) keys.push(mark + key, key);
  };
  if (rec.type === 'person' || rec.type === 'org') add('@', rec.handle);
  if (rec.type === 'place' || rec.type === 'project') add('#', rec.tag);
  if (rec.type === 'person' || rec.type === 'topic') for (const tag of rec.tags ?? []) add('#', tag);
  return keys;
}

function propsOf(rec: Rec): string[] {
  const values: string[] = [];
  if (rec.type === 'person' || rec.type === 'org') {
    values.push(...multiValues(rec.emails), ...multiValues(rec.phones), ...multiValues(rec.addresses));
    values.push(rec.type === 'org' ? text(rec.short) : text(rec.role));
  } else if (rec.type === 'place' || rec.type === 'project') {
    values.push(text((rec as { address?: unknown }).address), text((rec as { listing?: unknown }).listing));
  }
  return values.filter((v) => v !== '').map(normalise);
}

function entryOf(rec: Rec, state: WorkspaceState): SearchEntry | null {
  if (!SEARCHABLE.has(rec.type)) return null;
  const type = kindOfItem(rec);
  if (type === 'item') return null;
  let title = recordTitle(rec, state);
  let date: string | undefined;
  let done = false;
  if (type === 'note') title = noteView(rec)?.title || 'Untitled';
  else if (type === 'todo') {
    const view = todoView(rec)!;
    title = view.text;
    date = view.day;
    done = view.done !== null;
  } else if (type === 'event') date = eventView(rec)!.start;
  const norm = normalise(title);
  const related = linkedIds(rec).flatMap((id) => {
    const target = state.recs.get(id);
    return target ? wordsOf(normalise(recordTitle(target, state))) : [];
  });
  return {
    id: rec.id,
    type,
    record: rec,
    title,
    norm,
    words: wordsOf(norm),
    related,
    aliases: (Array.isArray(rec.aliases) ? rec.aliases : []).filter((a) => typeof a === 'string').map(normalise),
    keys: keysOf(rec),
    props: propsOf(rec),
    ...(date ? { date } : {}),
    archived: rec.archived !== null && rec.archived !== undefined,
    done,
    ...(rec.type === 'folder' && rec.bind ? { bind: rec.bind } : {}),
  };
}

interface Prepared {
  rec: Rec;
  /** The linked records the entry's related words came from. */
  links: readonly (Rec | undefined)[];
  entry: SearchEntry | null;
}

// The entries of the state built last, by id. A new state reuses every entry
// whose record and linked records are the very same objects, so a change
// prepares only the records it touched (and those linking to a renamed one).
let lastPrepared = new Map<string, Prepared>();

function sameLinks(a: readonly (Rec | undefined)[], b: readonly (Rec | undefined)[]): boolean {
  return a.length === b.length && a.every((rec, n) => rec === b[n]);
}

/** The search entries of a state; built on first use and kept with the state. */
export function searchEntries(state: WorkspaceState): readonly SearchEntry[] {
  return memo(state, 'search.entries', () => {
    const entries: SearchEntry[] = [];
    const prepared = new Map<string, Prepared>();
    for (const rec of state.recs.values()) {
      if (!SEARCHABLE.has(rec.type)) continue;
      const links = linkedIds(rec).map((id) => state.recs.get(id));
      const known = lastPrepared.get(rec.id);
      const reuse = known !== undefined && known.rec === rec && sameLinks(known.links, links);
      const entry = reuse ? known.entry : entryOf(rec, state);
      prepared.set(rec.id, reuse ? known : { rec, links, entry });
      if (entry) entries.push(entry);
    }
    lastPrepared = prepared;
    return entries;
  });
}

// Normalised bodies of the state built last, reused while a body's text is unchanged.
let lastBodies = new Map<string, { body: string; norm: string }>();

/** Normalised bodies by record id; built only when a query first needs them. */
export function searchBodies(state: WorkspaceState): ReadonlyMap<string, string> {
  return memo(state, 'search.bodies', () => {
    const bodies = new Map<string, string>();
    const kept = new Map<string, { body: string; norm: string }>();
    for (const [id, body] of state.bodies) {
      if (!body) continue;
      const known = lastBodies.get(id);
      const norm = known && known.body === body ? known.norm : normalise(body);
      kept.set(id, known && known.body === body ? known : { body, norm });
      bodies.set(id, norm);
    }
    lastBodies = kept;
    return bodies;
  });
}
