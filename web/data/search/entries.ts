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

/** The search entries of a state; built on first use and kept with the state. */
export function searchEntries(state: WorkspaceState): readonly SearchEntry[] {
  return memo(state, 'search.entries', () => {
    const entries: SearchEntry[] = [];
    for (const rec of state.recs.values()) {
      const entry = entryOf(rec, state);
      if (entry) entries.push(entry);
    }
    return entries;
  });
}

/** Normalised bodies by record id; built only when a query first needs them. */
export function searchBodies(state: WorkspaceState): ReadonlyMap<string, string> {
  return memo(state, 'search.bodies', () => {
    const bodies = new Map<string, string>();
    for (const [id, body] of state.bodies) if (body) bodies.set(id, normalise(body));
    return bodies;
  });
}
