/** The data-feature registry: record types and calendar timelines of this edition. */

export type Nav = 'todos' | 'calendar' | 'notes' | 'wiki' | 'people' | 'places' | 'inbox' | 'settings';

export interface TypeEntry {
  type: string;
  label: string;
  plural?: string;
  icon?: string;
  nav: Nav;
  /** Lower comes first in search results; -1 is never searched. */
  searchRank: number;
  /** The record's hash route; flattened views (todo, event, note) are looked up in the state. */
  route: (record: { id: string }, state?: unknown) => string;
  title?: (record: unknown) => string;
  subtitle?: (record: unknown, state: unknown, today: string) => string;
  deletable?: (record: unknown, state: unknown) => string | undefined;
  [member: string]: unknown;
}

export type Timeline<S = unknown, T = unknown> = (state: S, range: { from: string; to: string }, today: string) => T[];

export interface Feature {
  id: string;
  types: TypeEntry[];
  timeline?: Timeline;
}

export class FeatureRegistry {
  private readonly features: Feature[] = [];
  private readonly types = new Map<string, TypeEntry>();
  private sealed = false;

  define(feature: Feature): void {
    if (this.sealed) throw new Error(`registry: sealed, "${feature.id}" comes too late`);
    if (this.features.some((f) => f.id === feature.id)) throw new Error(`registry: feature "${feature.id}" defined twice`);
    for (const entry of feature.types) {
      if (this.types.has(entry.type)) throw new Error(`registry: type "${entry.type}" registered twice (${feature.id})`);
      this.types.set(entry.type, entry);
    }
    this.features.push(feature);
  }

  seal(): void {
    this.sealed = true;
  }

  isSealed(): boolean {
    return this.sealed;
  }

  typeEntry(type: string): TypeEntry | undefined {
    return this.types.get(type);
  }

  timelines(): Timeline[] {
    if (!this.sealed) throw new Error('registry: lookup before sealRegistry()');
    return this.features.flatMap((f) => (f.timeline ? [f.timeline] : []));
  }

  ids(): string[] {
    return this.features.map((f) => f.id);
  }
}
