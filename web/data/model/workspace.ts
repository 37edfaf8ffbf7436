// Reading records out of a workspace state. Every index is derived once per
// state through memo; indexes are Maps so that no id, slug or title can
// reach an object prototype.

import { memo } from '../memo';
import type { FacetName, FolderRec, ItemRec, Rec, WorkspaceState } from '../types';
import { canonicalRole, roleOf } from '../records/folder';
import { hasFacet } from '../records/item';
import { recordKind } from './kinds';

const NONE: readonly never[] = Object.freeze([]);

/** The record with exactly this id. */
export function get(state: WorkspaceState, id: string): Rec | undefined {
  return state.recs.get(id);
}

// Each entry of a record's `ids` that is not itself a record id names that record.
function idAliases(state: WorkspaceState): ReadonlyMap<string, Rec> {
  return memo(state, 'idAliases', () => {
    const aliases = new Map<string, Rec>();
    for (const rec of state.recs.values()) {
      if (!Array.isArray(rec.ids)) continue;
      for (const alias of rec.ids) {
        if (typeof alias === 'string' && !state.recs.has(alias) && !aliases.has(alias)) aliases.set(alias, rec);
      }
    }
    return aliases;
  });
}

/** The record with this id, else the record whose `ids` list holds it. */
export function resolve(state: WorkspaceState, id: string): Rec | undefined {
  return state.recs.get(id) ?? idAliases(state).get(id);
}

function byType(state: WorkspaceState): ReadonlyMap<string, readonly Rec[]> {
  return memo(state, 'byType', () => {
    const index = new Map<string, Rec[]>();
    for (const rec of state.recs.values()) {
      const list = index.get(rec.type);
      if (list) list.push(rec);
      else index.set(rec.type, [rec]);
    }
    return index;
  });
}

/** The records of a type, in workspace order. */
export function recordsOfType<T extends Rec['type']>(state: WorkspaceState, type: T): readonly Extract<Rec, { type: T }>[];
export function recordsOfType(state: WorkspaceState, type: string): readonly Rec[];
export function recordsOfType(state: WorkspaceState, type: string): readonly Rec[] {
  return byType(state).get(type) ?? NONE;
}

/** The items that have the facet, in workspace order. */
export function itemsWithFacet(state: WorkspaceState, facet: FacetName): readonly ItemRec[] {
  return memo(state, `facet:${facet}`, () =>
    (recordsOfType(state, 'item') as readonly ItemRec[]).filter((rec) => hasFacet(rec, facet)),
  );
}

/** `body.title`, else `title`, else the empty text. */
export function bodyTitle(rec: Rec | null | undefined): string {
  if (!rec) return '';
  const body = rec.type === 'item' ? rec.body : undefined;
  if (body && typeof body.title === 'string') return body.title;
  return typeof rec.title === 'string' ? rec.title : '';
}

/** `body.slug`, else `slug`. */
export function bodySlug(rec: Rec): string {
  const body = rec.type === 'item' ? rec.body : undefined;
  return body && typeof body.slug === 'string' ? body.slug : rec.slug;
}

function noteSlugs(state: WorkspaceState): ReadonlyMap<string, ItemRec> {
  return memo(state, 'noteSlugs', () => {
    const index = new Map<string, ItemRec>();
    for (const rec of itemsWithFacet(state, 'body')) {
      const slug = bodySlug(rec);
      if (!index.has(slug)) index.set(slug, rec);
    }
    return index;
  });
}

/** A slug shaped like a calendar day belongs to that day's note first. */
export const DAY_SLUG = /^\d{4}-\d{2}-\d{2}$/;

/** The first note (item with a body) whose body slug is `slug`; for a day, that day's daily note first. */
export function noteBySlug(state: WorkspaceState, slug: string): ItemRec | undefined {
  if (DAY_SLUG.test(slug)) {
    const daily = state.recs.get(`note:${slug}`);
    if (daily?.type === 'item' && hasFacet(daily, 'body')) return daily;
  }
  return noteSlugs(state).get(slug);
}

// The parent of a record in the folder trees: folders by `parent`, pages by
// `folder`, notes by `body.folder`; null for a root folder.
function parentOf(rec: Rec): string | null | undefined {
  if (rec.type === 'folder') return typeof rec.parent === 'string' ? rec.parent : null;
  if (rec.type === 'item') return hasFacet(rec, 'body') && typeof rec.body?.folder === 'string' ? rec.body.folder : undefined;
  if (rec.type === 'settings') return undefined;
  return typeof rec.folder === 'string' ? rec.folder : undefined;
}

const ROOTS = '';

function childIndex(state: WorkspaceState): ReadonlyMap<string, readonly Rec[]> {
  return memo(state, 'children', () => {
    const index = new Map<string, Rec[]>();
    for (const rec of state.recs.values()) {
      const parent = parentOf(rec);
      if (parent === undefined) continue;
      const key = parent ?? ROOTS;
      const list = index.get(key);
      if (list) list.push(rec);
      else index.set(key, [rec]);
    }
    return index;
  });
}

/** The records inside a folder, in workspace order; no id means the root folders. */
export function children(state: WorkspaceState, parentId?: string | null): readonly Rec[] {
  // Ids always hold a colon, so the empty key cannot clash with a folder id.
  return childIndex(state).get(parentId || ROOTS) ?? NONE;
}

/** The folders from the root down to this folder; stops at a folder seen before. */
export function folderPath(state: WorkspaceState, folderId: string): FolderRec[] {
  const path: FolderRec[] = [];
  const seen = new Set<string>();
  let id: string | null = folderId;
  while (id && !seen.has(id)) {
    seen.add(id);
    const rec = state.recs.get(id);
    if (!rec || rec.type !== 'folder') break;
    path.push(rec);
    id = rec.parent;
  }
  return path.reverse();
}

/** The titles of folderPath (a folder without a title shows its `dir`). */
export function folderPathTitles(state: WorkspaceState, folderId: string): string[] {
  return folderPath(state, folderId).map((folder) => folder.title || folder.dir);
}

function rolesIndex(state: WorkspaceState): ReadonlyMap<string, FolderRec> {
  return memo(state, 'folderRoles', () => {
    const index = new Map<string, FolderRec>();
    for (const folder of recordsOfType(state, 'folder')) {
      const role = roleOf(folder);
      if (role && !index.has(role)) index.set(role, folder);
    }
    return index;
  });
}

/** The first folder with this role ("rovivi" and "people" name the same role). */
export function folderByRole(state: WorkspaceState, role: string): FolderRec | undefined {
  return rolesIndex(state).get(canonicalRole(role));
}

/** The folder where new records of a kind live: the folder of the kind's home role. */
export function homeFolder(state: WorkspaceState, type: string): FolderRec | undefined {
  const role = recordKind(type)?.homeRole;
  return role ? folderByRole(state, role) : undefined;
}

/** The records that carry at least one reminder entry, in workspace order. */
export function recordsWithReminders(state: WorkspaceState): readonly Rec[] {
  return memo(state, 'withReminders', () => [...state.recs.values()].filter((rec) => hasFacet(rec, 'reminders')));
}
