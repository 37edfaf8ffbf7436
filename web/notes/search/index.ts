// The notes search of the sidebar panels and the palette. Each note keeps an
// index entry that is rebuilt only when its record or text changes; a query
// then only compares prepared, normalised texts.

import { parseDetails } from '../../data/contact/details';
import { normalise } from '../../data/model/text';
import { bodyTitle } from '../../data/model/workspace';
import { DETAILS_PROPERTY_ID, INTERACTION_PREFIX } from '../../data/records/properties';
import { hasFacet } from '../../data/records/item';
import type { ItemRec, NoteProperty, Rec, WorkspaceState } from '../../data/types';

export type NotesSort = 'updated' | 'created' | 'title';

export interface NotesQuery {
  query: string;
  sort: NotesSort;
  bookmarked?: ReadonlySet<string>;
  bookmarkedOnly?: boolean;
  /** Archived notes instead of live ones. */
  archived?: boolean;
  /** Attachment names by note id. */
  attachments?: ReadonlyMap<string, readonly string[]>;
}

interface IndexEntry {
  rec: ItemRec;
  body: string | undefined;
  title: string;
  text: string;
}

const tagsOf = (list: string) =>
  list
    .split(',')
    .map((tag) => tag.trim())
    .filter(Boolean)
    .map((tag) => ` #${tag}`)
    .join('');

/**
 * What a property adds to the searched text. The contact details and the
 * interactions are stored as JSON: they add their field values, never the JSON.
 */
export function propertyLine(property: NoteProperty): string {
  if (property.id === DETAILS_PROPERTY_ID && property.type === 'text') {
    const parsed = parseDetails(property.value);
    if (!parsed.ok) return '';
    const { tags, ...fields } = parsed.details;
    return Object.values(fields).filter(Boolean).join(' ') + tagsOf(tags);
  }
  if (property.id.startsWith(INTERACTION_PREFIX) && property.type === 'text') {
    try {
      const value = JSON.parse(property.value) as Record<string, unknown>;
      return [value.date, value.channel, value.note].filter((v) => typeof v === 'string' && v).join(' ');
    } catch {
      return '';
    }
  }
  const line = `${property.name} ${String(property.value)}`;
  return property.type === 'text' && property.name.trim().toLowerCase() === 'tags' ? line + tagsOf(property.value) : line;
}

function indexEntry(rec: ItemRec, body: string | undefined): IndexEntry {
  const title = bodyTitle(rec);
  const aliases = (Array.isArray(rec.aliases) ? rec.aliases : []).filter((a): a is string => typeof a === 'string');
  const lines = [title, aliases.join(' '), body ?? '', ...(rec.body?.properties ?? []).map(propertyLine)];
  return { rec, body, title: normalise(title), text: normalise(lines.join('\n')) };
}

const isNote = (rec: Rec): rec is ItemRec => rec.type === 'item' && hasFacet(rec, 'body');

/** One entry per note, carried from state to state and rebuilt only for changed notes. */
export class NotesIndex {
  private state: WorkspaceState | null = null;
  private readonly entries = new Map<string, IndexEntry>();
  /** Entries rebuilt by the last update (for the speed check). */
  rebuilt = 0;

  update(next: WorkspaceState): this {
    if (next === this.state) return this;
    this.rebuilt = 0;
    let notes = 0;
    for (const [id, rec] of next.recs) {
      if (!isNote(rec)) continue;
      notes++;
      const body = next.bodies.get(id);
      const old = this.entries.get(id);
      if (old && old.rec === rec && old.body === body) continue;
      this.entries.set(id, indexEntry(rec, body));
      this.rebuilt++;
    }
    if (this.entries.size > notes) {
      for (const [id, entry] of this.entries) if (next.recs.get(id) !== entry.rec) this.entries.delete(id);
    }
    this.state = next;
    return this;
  }

  values(): IterableIterator<IndexEntry> {
    return this.entries.values();
  }
}

const shared = new NotesIndex();

/** The notes index of a state, carried over from the last state asked for. */
export function notesIndex(state: WorkspaceState): NotesIndex {
  return shared.update(state);
}

function byTitle(a: IndexEntry, b: IndexEntry): number {
  if (a.title !== b.title) return a.title < b.title ? -1 : 1;
  return a.rec.id < b.rec.id ? -1 : a.rec.id > b.rec.id ? 1 : 0;
}

function newestFirst(field: 'created' | 'updated') {
  return (a: IndexEntry, b: IndexEntry) => {
    const x = a.rec[field] ?? '';
    const y = b.rec[field] ?? '';
    if (x !== y) return x < y ? 1 : -1;
    return a.rec.id < b.rec.id ? -1 : a.rec.id > b.rec.id ? 1 : 0;
  };
}

/** The ids of the notes that hold every term of the query, bookmarked ones first. */
export function searchNotes(state: WorkspaceState, request: NotesQuery): string[] {
  const terms = normalise(request.query).split(' ').filter(Boolean);
  const archived = request.archived ?? false;
  const bookmarked = request.bookmarked ?? new Set<string>();
  const found: IndexEntry[] = [];
  for (const entry of notesIndex(state).values()) {
    const isArchived = entry.rec.archived !== null && entry.rec.archived !== undefined;
    if (isArchived !== archived) continue;
    if (request.bookmarkedOnly && !bookmarked.has(entry.rec.id)) continue;
    if (terms.length && !terms.every((term) => entry.text.includes(term) || attachmentHolds(request, entry.rec.id, term))) continue;
    found.push(entry);
  }
  const order = request.sort === 'title' ? byTitle : newestFirst(request.sort);
  found.sort((a, b) => Number(bookmarked.has(b.rec.id)) - Number(bookmarked.has(a.rec.id)) || order(a, b));
  return found.map((entry) => entry.rec.id);
}

function attachmentHolds(request: NotesQuery, id: string, term: string): boolean {
  return (request.attachments?.get(id) ?? []).some((name) => normalise(name).includes(term));
}
