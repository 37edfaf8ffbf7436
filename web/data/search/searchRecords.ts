// Record search: every searchable record scored against a typed text, with
// note bodies scanned only for queries of three or more characters.

import { compareText, daysBetween } from '../clock';
import { memo } from '../memo';
import { normalise } from '../model/text';
import { searchBodies, searchEntries, type SearchEntry } from './entries';
import { prepareQuery, scoreEntry, type Why } from './score';
import type { WorkspaceState } from '../types';

export interface SearchOptions {
  /** "people" keeps persons and organisations only; a text starting with "@" asks for it too. */
  scope?: 'all' | 'people';
  today: string;
  /** The kinds to search (note, todo, event, person, …); all when missing. */
  types?: readonly string[];
  limit?: number;
  /** Scan note bodies (the default). */
  bodies?: boolean;
  /** Use counts by id, for ordering ties. */
  frecency?: Readonly<Record<string, number>>;
}

export interface SearchResult {
  id: string;
  type: string;
  title: string;
  score: number;
  why: Why;
  archived: boolean;
  date?: string;
  snippet?: string;
  /** For a folder: the record it is bound to. */
  bind?: string;
}

const PEOPLE = new Set(['person', 'org']);
const TAGGED = new Set(['project', 'place']);

function adjusted(entry: SearchEntry, score: number, today: string): number {
  let result = score;
  if (entry.type === 'event' && score !== 92 && entry.date && Math.abs(daysBetween(today, entry.date.slice(0, 10))) > 1) result -= 20;
  if (entry.type === 'todo' && entry.done) result -= 20;
  if (entry.type === 'folder') result -= 3;
  return result;
}

function snippetAround(body: string, at: number, length: number): string {
  return body.slice(Math.max(0, at - 30), at + length + 50).replace(/\s+/g, ' ').trim();
}

/** The records matching `text`, best first. */
export function searchRecords(state: WorkspaceState, text: string, options: SearchOptions): SearchResult[] {
  const q = normalise(text);
  if (q === '') return [];
  const people = options.scope === 'people' || q.startsWith('@');
  const tagged = q.startsWith('#');
  const types = options.types ? new Set(options.types) : undefined;
  const query = prepareQuery(text, q);
  const allowed = (type: string) =>
    (!types || types.has(type)) && (!people || PEOPLE.has(type)) && (!tagged || TAGGED.has(type));

  const results: SearchResult[] = [];
  const found = new Set<string>();
  for (const entry of searchEntries(state)) {
    if (!allowed(entry.type)) continue;
    const hit = scoreEntry(entry, query);
    if (!hit || (entry.archived && hit.score < 92)) continue;
    found.add(entry.id);
    results.push({
      id: entry.id,
      type: entry.type,
      title: entry.title,
      score: adjusted(entry, hit.score, options.today),
      why: hit.why,
      archived: entry.archived,
      ...(entry.date ? { date: entry.date } : {}),
      ...(entry.bind ? { bind: entry.bind } : {}),
    });
  }

  if (options.bodies !== false && query.s.length >= 3 && !people && !tagged) {
    const byId = entriesById(state);
    for (const [id, body] of searchBodies(state)) {
      if (found.has(id)) continue;
      const entry = byId.get(id);
      if (!entry || entry.archived || !allowed(entry.type)) continue;
      const at = body.indexOf(query.s);
      if (at < 0) continue;
      results.push({
        id,
        type: entry.type,
        title: entry.title,
        score: 10,
        why: 'body',
        archived: false,
        ...(entry.date ? { date: entry.date } : {}),
        snippet: snippetAround(body, at, query.s.length),
      });
    }
  }

  results.sort((a, b) => b.score - a.score || compareText(a.title, b.title));
  return results.slice(0, options.limit ?? 50);
}


function entriesById(state: WorkspaceState): ReadonlyMap<string, SearchEntry> {
  return memo(state, 'search.byId', () => new Map(searchEntries(state).map((entry) => [entry.id, entry])));
}
