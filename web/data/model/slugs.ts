// Unique slugs, handles (@person, @org), tags (#place, #project) and the
// colour of a new project.

import { memo } from '../memo';
import type { LabelColor, ProjectRec, Rec, WorkspaceState } from '../types';
import { hasFacet } from '../records/item';
import { fnv1a32 } from './hash';
import { firstWord, slugPart } from './text';
import { bodySlug, DAY_SLUG, recordsOfType } from './workspace';

const MAX_SLUG = 200;

// The family whose slugs must differ: persons and orgs share one; every kind
// of item (note, todo, event) is an item.
function slugFamily(type: string): string {
  if (type === 'person' || type === 'org') return 'people';
  if (type === 'note' || type === 'todo' || type === 'event') return 'item';
  return type;
}

function familyTypes(family: string): readonly string[] {
  return family === 'people' ? ['person', 'org'] : [family];
}

function addOwner(index: Map<string, string[]>, key: string, id: string): void {
  const owners = index.get(key);
  if (owners) owners.push(id);
  else index.set(key, [id]);
}

// Slug (and body slug) → the ids of the records that hold it, per family.
function slugOwners(state: WorkspaceState, family: string): ReadonlyMap<string, readonly string[]> {
  return memo(state, `slugs:${family}`, () => {
    const index = new Map<string, string[]>();
    for (const type of familyTypes(family)) {
      for (const rec of recordsOfType(state, type)) {
        addOwner(index, rec.slug, rec.id);
        if (rec.type === 'item' && hasFacet(rec, 'body')) {
          const own = bodySlug(rec);
          if (own !== rec.slug) addOwner(index, own, rec.id);
        }
      }
    }
    return index;
  });
}

function takenBy(owners: ReadonlyMap<string, readonly string[]>, key: string, exceptId?: string): boolean {
  const ids = owners.get(key);
  return !!ids && ids.some((id) => id !== exceptId);
}

// base, base-2, base-3 ... : the first the predicate accepts; the base is cut
// so that the suffixed value still fits.
function firstFree(base: string, taken: (candidate: string) => boolean): string {
  if (!taken(base)) return base;
  for (let n = 2; ; n++) {
    const suffix = `-${n}`;
    const candidate = base.slice(0, MAX_SLUG - suffix.length) + suffix;
    if (!taken(candidate)) return candidate;
  }
}

/**
 * A slug not yet used in the type's family (the record `exceptId` aside). Day-shaped
 * slugs are kept for daily notes, which are created by their own operation.
 */
export function uniqueSlug(state: WorkspaceState, type: string, base: string, exceptId?: string): string {
  const family = slugFamily(type);
  const owners = slugOwners(state, family);
  const reserved = (candidate: string) => family === 'item' && DAY_SLUG.test(candidate);
  return firstFree(base || 'untitled', (candidate) => reserved(candidate) || takenBy(owners, candidate, exceptId));
}

// Legal-form words dropped from an org's name before its handle is made.
// They are matched between non-letter, non-digit boundaries, because a form
// such as "d.o.o." ends in a dot, where a word boundary never falls.
const LEGAL_FORMS = /(?<![\p{L}\p{N}])(?:d\.o\.o\.|s\.p\.|d\.d\.|llc|ltd|inc)(?![\p{L}\p{N}])/giu;

/** The handle a person or org would get before de-duplication. */
export function handleBase(type: 'person' | 'org', titleText: string): string {
  const source = type === 'org' ? titleText.replace(LEGAL_FORMS, ' ') : firstWord(titleText);
  return slugPart(source) || 'x';
}

/** The tag a place or project would get before de-duplication. */
export function tagBase(titleText: string): string {
  const base = slugPart(firstWord(titleText)) || 'x';
  // Tags start with a letter; "2nd Street" must still give a valid tag.
  return /^[0-9]/.test(base) ? `x-${base}` : base;
}

const handleOf = (rec: Rec): string | undefined => (rec.type === 'person' || rec.type === 'org' ? rec.handle : undefined);
const tagOf = (rec: Rec): string | undefined => (rec.type === 'place' || rec.type === 'project' ? rec.tag : undefined);

function keyOwners(state: WorkspaceState, key: 'handle' | 'tag'): ReadonlyMap<string, readonly string[]> {
  const types = key === 'handle' ? ['person', 'org'] : ['place', 'project'];
  return memo(state, `keys:${key}`, () => {
    const index = new Map<string, string[]>();
    for (const type of types) {
      for (const rec of recordsOfType(state, type)) {
        const value = key === 'handle' ? handleOf(rec) : tagOf(rec);
        if (typeof value === 'string') addOwner(index, value.toLowerCase(), rec.id);
      }
    }
    return index;
  });
}

/** A handle for a person or org, unique ignoring case among persons and orgs. */
export function uniqueHandle(state: WorkspaceState, type: 'person' | 'org', titleText: string, exceptId?: string): string {
  const owners = keyOwners(state, 'handle');
  return firstFree(handleBase(type, titleText), (candidate) => takenBy(owners, candidate.toLowerCase(), exceptId));
}

/** A tag for a place or project, unique ignoring case among places and projects. */
export function uniqueTag(state: WorkspaceState, titleText: string, exceptId?: string): string {
  const owners = keyOwners(state, 'tag');
  return firstFree(tagBase(titleText), (candidate) => takenBy(owners, candidate.toLowerCase(), exceptId));
}

/** The colours new projects are given, in order of preference on ties. */
export const PROJECT_COLORS: readonly LabelColor[] = ['blue', 'plum', 'crimson', 'brown', 'teal', 'orange'];

/** The colour of a project, counting one without a colour by the hash of its id. */
export function colorOfProject(rec: ProjectRec): string {
  if (typeof rec.color === 'string') return rec.color;
  return PROJECT_COLORS[fnv1a32(rec.id) % PROJECT_COLORS.length]!;
}

/** The least-used of the six project colours among active projects; the earliest on ties. */
export function projectColor(state: WorkspaceState): LabelColor {
  const counts = new Map<string, number>(PROJECT_COLORS.map((color) => [color, 0]));
  for (const rec of recordsOfType(state, 'project')) {
    if (rec.status === 'Done' || rec.archived) continue;
    const color = colorOfProject(rec);
    const count = counts.get(color);
    if (count !== undefined) counts.set(color, count + 1);
  }
  let best: LabelColor = PROJECT_COLORS[0]!;
  for (const color of PROJECT_COLORS) if (counts.get(color)! < counts.get(best)!) best = color;
  return best;
}
