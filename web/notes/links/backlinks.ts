// Who mentions a record: the sources grouped by kind with a snippet each,
// and the records that point at it through a "linked" relation.

import { inbound } from '../../data/model/links';
import { RELATIONS } from '../../data/model/relations';
import { hasFacet } from '../../data/records/item';
import type { Rec, WorkspaceState } from '../../data/types';
import { linkGraph } from './graph';
import { answerKeys } from './resolve';
import type { LinkToken } from './tokens';

export type BacklinkGroup = 'notes' | 'wiki' | 'todos' | 'invoices' | 'other';

export const GROUP_ORDER: readonly BacklinkGroup[] = ['notes', 'wiki', 'todos', 'invoices', 'other'];
export const GROUP_LABELS: Readonly<Record<BacklinkGroup, string>> = {
  notes: 'Notes',
  wiki: 'Wiki',
  todos: 'Todos',
  invoices: 'Invoices',
  other: 'Other',
};

export interface Snippet {
  before: string;
  match: string;
  after: string;
  /** The other tokens in the source that name the same record. */
  more: number;
}

export interface BacklinkItem {
  from: string;
  date: string;
  snippet: Snippet;
}

export interface Backlinks {
  mentionedIn: { type: BacklinkGroup; items: BacklinkItem[] }[];
  linkedFrom: { from: string; rel: string }[];
  total: number;
}

const SECTION_OF: ReadonlyMap<string, string> = new Map(RELATIONS.map((row) => [row.key, row.section]));
const WIKI = new Set(['topic', 'person', 'org', 'place', 'project']);

function groupOf(rec: Rec): BacklinkGroup {
  if (rec.type === 'item') {
    if (hasFacet(rec, 'body')) return 'notes';
    if (hasFacet(rec, 'task')) return 'todos';
    return 'other';
  }
  if ((rec.type as string) === 'invoice') return 'invoices';
  return WIKI.has(rec.type) ? 'wiki' : 'other';
}

function dateOf(rec: Rec): string {
  const daily = rec.type === 'item' ? rec.body?.date : undefined;
  return typeof daily === 'string' && daily ? daily : (rec.updated ?? '').slice(0, 10);
}

// Leading list, quote and heading marks, and a task box after them.
const LEAD = /^[\s>*#-]*(?:\[[ xX]\]\s*)?/;

/** The line around the first token that names the record: "{before} **{match}** {after}". */
export function snippetOf(text: string, tokens: readonly LinkToken[], keys: ReadonlySet<string>): Snippet {
  const matching = tokens.filter((token) => keys.has(token.key));
  const first = matching[0];
  if (!first) return { before: '', match: '', after: text.slice(0, 80), more: 0 };
  const lineStart = text.lastIndexOf('\n', first.start - 1) + 1;
  const lineEnd = text.indexOf('\n', first.end);
  let before = text.slice(lineStart, first.start).replace(LEAD, '');
  if (before.length > 60) before = '…' + before.slice(-59);
  let after = text.slice(first.end, lineEnd < 0 ? text.length : lineEnd);
  if (after.length > 80) after = after.slice(0, 79) + '…';
  const match = first.label ?? (first.kind === 'wikilink' ? first.raw.slice(2, -2) : first.raw);
  return { before, match, after, more: matching.length - 1 };
}

/** The backlinks of a record; `boundFolder` is the notes folder it owns, whose notes show elsewhere. */
export function backlinks(state: WorkspaceState, id: string, boundFolder?: string): Backlinks {
  const rec = state.recs.get(id);
  const empty: Backlinks = { mentionedIn: [], linkedFrom: [], total: 0 };
  if (!rec) return empty;
  const graph = linkGraph(state);
  const keys = new Set(answerKeys(state, rec));
  const relations = inbound(state).get(id) ?? [];
  const related = new Set(relations.filter((entry) => SECTION_OF.get(entry.rel) !== 'linked').map((entry) => entry.from));

  const groups = new Map<BacklinkGroup, BacklinkItem[]>();
  const seen = new Set<string>([id]);
  for (const key of keys) {
    for (const from of graph.mentioning(key)) {
      if (seen.has(from) || related.has(from)) continue;
      seen.add(from);
      const source = state.recs.get(from);
      const entry = graph.entry(from);
      if (!source || !entry) continue;
      if (boundFolder && source.type === 'item' && source.body?.folder === boundFolder) continue;
      const group = groupOf(source);
      const item: BacklinkItem = { from, date: dateOf(source), snippet: snippetOf(entry.text, entry.tokens, keys) };
      const list = groups.get(group);
      if (list) list.push(item);
      else groups.set(group, [item]);
    }
  }
  const mentionedIn = GROUP_ORDER.filter((type) => groups.has(type)).map((type) => ({
    type,
    items: groups.get(type)!.sort((a, b) => (a.date === b.date ? (a.from < b.from ? -1 : 1) : a.date < b.date ? 1 : -1)),
  }));
  const linkedFrom = relations.filter((entry) => SECTION_OF.get(entry.rel) === 'linked').map(({ from, rel }) => ({ from, rel }));
  const total = mentionedIn.reduce((n, group) => n + group.items.length, 0) + linkedFrom.length;
  return { mentionedIn, linkedFrom, total };
}

let countCache: { id: string; keys: string; total: number; graphState: WorkspaceState; recs: Map<string, Rec>; bodies: Map<string, string | undefined> } | null = null;

/**
 * The backlink total of one record, reused while nothing but this record
 * changed and it answers to the same keys.
 */
export function backlinkCount(state: WorkspaceState, id: string): number {
  const rec = state.recs.get(id);
  if (!rec) return 0;
  const keys = answerKeys(state, rec).join('\n');
  const cache = countCache;
  if (cache && cache.id === id && cache.keys === keys && (cache.graphState === state || othersSame(cache, state, id))) {
    cache.graphState = state;
    return cache.total;
  }
  const total = backlinks(state, id).total;
  countCache = { id, keys, total, graphState: state, recs: new Map(state.recs), bodies: new Map([...state.recs.keys()].map((k) => [k, state.bodies.get(k)])) };
  return total;
}

function othersSame(cache: NonNullable<typeof countCache>, state: WorkspaceState, id: string): boolean {
  if (cache.recs.size !== state.recs.size) return false;
  for (const [other, rec] of state.recs) {
    if (other === id) continue;
    if (cache.recs.get(other) !== rec || cache.bodies.get(other) !== state.bodies.get(other)) return false;
  }
  return true;
}
