// What a record is called and where it lives: titles, short names, routes.

import type { Rec, WorkspaceState } from '../types';
import { hasFacet } from '../records/item';
import { idRest } from './ids';
import { routes } from './routes';
import { todoView } from './views';
import { bodySlug } from './workspace';

/**
 * The display title: "Deleted" for a missing record, else its title, else
 * the kind's own title (a todo's text, "Settings"), else its slug.
 */
export function title(rec: Rec | null | undefined, _state?: WorkspaceState, _today?: string): string {
  if (!rec) return 'Deleted';
  if (typeof rec.title === 'string' && rec.title) return rec.title;
  if (rec.type === 'settings') return 'Settings';
  const todo = todoView(rec);
  if (todo?.text) return todo.text;
  return rec.slug;
}

/**
 * A short name for tight places: an org's short name; a person's first word,
 * unless the title is a single word or names a couple or a family.
 */
export function shortName(rec: Rec | null | undefined): string {
  if (!rec) return '';
  const full = typeof rec.title === 'string' ? rec.title : '';
  if (rec.type === 'org') {
    return typeof rec.short === 'string' && rec.short ? rec.short : full;
  }
  if (rec.type === 'person') {
    const words = full.trim().split(/\s+/).filter(Boolean);
    if (words.length < 2 || full.includes('&') || /family/i.test(full)) return full;
    return words[0] ?? full;
  }
  return full;
}

/** The hash route that opens a record; the home address for nothing. */
export function route(rec: Rec | null | undefined, _state?: WorkspaceState): string {
  if (!rec) return routes.home();
  switch (rec.type) {
    case 'item': {
      if (hasFacet(rec, 'body')) return routes.note(bodySlug(rec));
      if (hasFacet(rec, 'task')) return routes.todo(idRest(rec.id));
      if (rec.time && hasFacet(rec, 'time')) return routes.event(rec.time.start.slice(0, 10), idRest(rec.id));
      return routes.home();
    }
    case 'folder':
      return routes.folder(rec.tree, idRest(rec.id));
    case 'settings':
      return routes.settings();
    case 'person':
    case 'org':
      return routes.person(rec.slug);
    case 'project':
      return routes.project(rec.slug);
    case 'place':
      return routes.place(rec.slug);
    case 'topic':
      return routes.topic(rec.slug);
    default:
      return routes.home();
  }
}
