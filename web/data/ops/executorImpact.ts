// What links to a record, to word the confirmation before deleting it.

import { inbound } from '../model/links';
import { RELATIONS, type RelationDef } from '../model/relations';
import { children, recordsOfType } from '../model/workspace';
import { hasFacet } from '../records/item';
import type { Rec, WorkspaceState } from '../types';

export interface Impact {
  /** Items (todos, events, notes) that link to the record. */
  todos: Rec[];
  projects: Rec[];
  people: Rec[];
  /** Other linking records: related organizations, wiki pages citing it. */
  linked: Rec[];
  /** Notes directly in the folder bound to the record. */
  notes: number;
  /** The number of linking records in the lists. */
  total: number;
}

const SECTION_OF = new Map<string, RelationDef['section']>(RELATIONS.map((row) => [row.key, row.section]));

/** The records that link to a record, and the notes in the folder bound to it. */
export function impactOf(state: WorkspaceState, id: string): Impact {
  const lists: Record<RelationDef['section'], Rec[]> = { todos: [], projects: [], people: [], linked: [] };
  const seen = new Set<string>();
  for (const entry of inbound(state).get(id) ?? []) {
    const section = SECTION_OF.get(entry.rel);
    const from = state.recs.get(entry.from);
    if (!section || !from || from.id === id || seen.has(`${section} ${from.id}`)) continue;
    seen.add(`${section} ${from.id}`);
    lists[section].push(from);
  }
  let notes = 0;
  for (const folder of recordsOfType(state, 'folder')) {
    if (folder.bind !== id) continue;
    for (const rec of children(state, folder.id)) if (rec.type === 'item' && hasFacet(rec, 'body')) notes++;
  }
  const total = lists.todos.length + lists.projects.length + lists.people.length + lists.linked.length;
  return { ...lists, notes, total };
}
