// The relation table: which record fields link to which records. It drives
// inbound links and the impact of a deletion.

export interface RelationDef {
  key: string;
  from: string;
  /** The field path; "links.x" reads inside an item's links facet. */
  field: string;
  to: readonly string[];
  many: boolean;
  section: 'people' | 'projects' | 'todos' | 'linked';
}

const ANY_PAGE = ['item', 'topic', 'person', 'org', 'place', 'project'] as const;

export const RELATIONS: readonly RelationDef[] = [
  { key: 'person.org', from: 'person', field: 'org', to: ['org'], many: false, section: 'people' },
  { key: 'project.client', from: 'project', field: 'client', to: ['org'], many: false, section: 'projects' },
  { key: 'item.rovivi', from: 'item', field: 'links.rovivi', to: ['person'], many: true, section: 'todos' },
  { key: 'item.project', from: 'item', field: 'links.project', to: ['project'], many: false, section: 'todos' },
  { key: 'item.place', from: 'item', field: 'links.place', to: ['place'], many: false, section: 'todos' },
  { key: 'item.about', from: 'item', field: 'links.about', to: ANY_PAGE, many: false, section: 'todos' },
  { key: 'org.related', from: 'org', field: 'related', to: ['org'], many: false, section: 'linked' },
  { key: 'topic.sources', from: 'topic', field: 'sources', to: ANY_PAGE, many: true, section: 'linked' },
];

const BY_SOURCE: ReadonlyMap<string, readonly RelationDef[]> = new Map(
  [...new Set(RELATIONS.map((row) => row.from))].map((type) => [type, RELATIONS.filter((row) => row.from === type)]),
);

/** The relation rows whose source is this record type. */
export function relationsFrom(type: string): readonly RelationDef[] {
  return BY_SOURCE.get(type) ?? [];
}
