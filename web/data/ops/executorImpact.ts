// What links to a record, to word the confirmation before deleting it.

import { memo } from '../memo';
import type { Rec, WorkspaceState } from '../types';

type Section = 'people' | 'projects' | 'todos' | 'linked';

// The relations that make one record link to another: from type, field path, section.
const RELATIONS: readonly { from: string; path: readonly string[]; section: Section }[] = [
  { from: 'person', path: ['org'], section: 'people' },
  { from: 'project', path: ['client'], section: 'projects' },
  { from: 'item', path: ['links', 'rovivi'], section: 'todos' },
  { from: 'item', path: ['links', 'project'], section: 'todos' },
  { from: 'item', path: ['links', 'place'], section: 'todos' },
  { from: 'item', path: ['links', 'about'], section: 'todos' },
  { from: 'org', path: ['related'], section: 'linked' },
  { from: 'topic', path: ['sources'], section: 'linked' },
];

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

function read(rec: Rec, path: readonly string[]): string[] {
  let value: unknown = rec;
  for (const key of path) value = value !== null && typeof value === 'object' ? (value as Rec)[key] : undefined;
  if (typeof value === 'string') return [value];
  return Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === 'string') : [];
}

// Target id → section → linking record ids, for the whole state, once per state.
function linksTo(state: WorkspaceState): ReadonlyMap<string, Map<Section, Set<string>>> {
  return memo(state, 'ops.impactLinks', (s) => {
    const aliases = new Map<string, string>();
    for (const rec of s.recs.values()) {
      for (const alias of Array.isArray(rec.ids) ? rec.ids : []) {
        if (typeof alias === 'string' && !s.recs.has(alias) && !aliases.has(alias)) aliases.set(alias, rec.id);
      }
    }
    const out = new Map<string, Map<Section, Set<string>>>();
    for (const rec of s.recs.values()) {
      for (const relation of RELATIONS) {
        if (relation.from !== rec.type) continue;
        for (const raw of read(rec, relation.path)) {
          const target = s.recs.has(raw) ? raw : (aliases.get(raw) ?? raw);
          if (target === rec.id) continue;
          let sections = out.get(target);
          if (!sections) out.set(target, (sections = new Map()));
          let from = sections.get(relation.section);
          if (!from) sections.set(relation.section, (from = new Set()));
          from.add(rec.id);
        }
      }
    }
    return out;
  });
}

/** The records that link to a record, and the notes in the folder bound to it. */
export function impactOf(state: WorkspaceState, id: string): Impact {
  const sections = linksTo(state).get(id);
  const list = (section: Section): Rec[] =>
    [...(sections?.get(section) ?? [])].flatMap((from) => state.recs.get(from) ?? []);
  const impact = { todos: list('todos'), projects: list('projects'), people: list('people'), linked: list('linked') };
  const bound = new Set<string>();
  for (const rec of state.recs.values()) if (rec.type === 'folder' && rec.bind === id) bound.add(rec.id);
  let notes = 0;
  if (bound.size > 0) {
    for (const rec of state.recs.values()) {
      if (rec.type === 'item' && rec.body && bound.has(rec.body.folder)) notes++;
    }
  }
  const total = impact.todos.length + impact.projects.length + impact.people.length + impact.linked.length;
  return { ...impact, notes, total };
}
