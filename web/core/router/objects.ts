/** The record an object route names. */
import type { Route } from './route';

export interface SlugRecord {
  id: string;
  type: string;
  slug: string;
}

/** Records by type and slug; built with Maps, so a slug like "constructor" finds nothing it should not. */
export type SlugIndex = (type: string, slug: string) => SlugRecord | undefined;

/** Builds a slug index over a list of records. */
export function slugIndex(records: Iterable<SlugRecord>): SlugIndex {
  const byType = new Map<string, Map<string, SlugRecord>>();
  for (const record of records) {
    let slugs = byType.get(record.type);
    if (!slugs) byType.set(record.type, (slugs = new Map()));
    if (!slugs.has(record.slug)) slugs.set(record.slug, record);
  }
  return (type, slug) => byType.get(type)?.get(slug);
}

const TYPES_BY_BASE = new Map([
  ['people', ['person', 'org']],
  ['projects', ['project']],
  ['places', ['place']],
]);

export function objectOf(find: SlugIndex, route: Route): SlugRecord | undefined {
  if (route.kind !== 'object') return undefined;
  for (const type of TYPES_BY_BASE.get(route.base) ?? []) {
    const found = find(type, route.params.slug);
    if (found) return found;
  }
  return undefined;
}
