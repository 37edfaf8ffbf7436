/** What the shell reads from the workspace state: notes by id and slug, records by slug, titles and routes. */
import { computed, signal } from '@preact/signals';
import { memo } from '../../data/memo';
import { noteSlug, noteView } from '../../data/model/views';
import { route as recordRoute } from '../../data/model/naming';
import { DAY_SLUG, itemsWithFacet } from '../../data/model/workspace';
import { appState } from '../../data/state/app';
import { flush as flushWorkspace, workspace } from '../../data/pipeline';
import type { NoteView, WorkspaceState } from '../../data/types';
import { slugIndex, type SlugIndex } from '../router/objects';

export const state = computed(() => appState.state.value);

export function noteOf(s: WorkspaceState, id: string): NoteView | null {
  return noteView(s.recs.get(id));
}

/** Live notes by slug, built once per state; only the found note's view is built (a note window opens by slug). */
export function noteBySlug(s: WorkspaceState, slug: string): NoteView | undefined {
  const index = memo(s, 'shell.noteSlugs', () => {
    const map = new Map<string, string>();
    for (const item of itemsWithFacet(s, 'body')) {
      const key = noteSlug(item);
      if (!map.has(key)) map.set(key, item.id);
    }
    return map;
  });
  // A day's daily note owns that day's slug, whatever else claimed it first.
  const daily = DAY_SLUG.test(slug) ? noteOf(s, `note:${slug}`) : null;
  const id = index.get(slug);
  return (daily && !daily.archived ? daily : undefined) ?? (id === undefined ? undefined : (noteOf(s, id) ?? undefined));
}

/** Records of object routes by type and slug, built once per state. */
export function objectsOf(s: WorkspaceState): SlugIndex {
  return memo(s, 'shell.objectSlugs', () => {
    const pages = [...s.recs.values()].filter((r) => r.type === 'person' || r.type === 'org' || r.type === 'project' || r.type === 'place');
    return slugIndex(pages.map((r) => ({ id: r.id, type: r.type, slug: r.slug })));
  });
}

export function routeOf(s: WorkspaceState, id: string): string {
  return recordRoute(s.recs.get(id), s);
}

export function noteTitle(s: WorkspaceState, id: string): string {
  const note = noteOf(s, id);
  return note?.title || 'Untitled';
}

/** The window's preferences as last read or written by the shell. */
export const prefs = signal<Readonly<Record<string, unknown>>>({});

export function loadPrefs(): void {
  prefs.value = workspace.backend?.prefs() ?? {};
}

export function pref(key: string): unknown {
  const all = prefs.value;
  return Object.hasOwn(all, key) ? all[key] : undefined;
}

export function setPref(key: string, value: unknown): void {
  const next = { ...prefs.peek() };
  if (value === undefined) delete next[key];
  else next[key] = value;
  prefs.value = next;
  workspace.setPref(key, value);
}

/** Saves pending edits; fails with the message to show. */
export function flush(): Promise<void> {
  return workspace.backend ? flushWorkspace() : Promise.resolve();
}
