// Rules shared by the page operations: the title a page or note may take, and
// how a typed property value is read by the kind of its field.

import { isDay } from '../clock';
import { recordKind, type FieldDef } from '../model/kinds';
import { memo } from '../memo';
import { normalise } from '../model/text';
import { bodyTitle, itemsWithFacet, recordsOfType } from '../model/workspace';
import { parseAmount, parseDay } from '../parse';
import { hasFacet, kindOfItem } from '../records/item';
import { SETTINGS_ID } from '../records/settings';
import type { Rec, SettingsRec, WorkspaceState } from '../types';
import { cleanName, OpError, type ReadContext } from './types';

export const MAX_TITLE = 200;

/** The kind a record is listed under: note, todo or event for items, else its type. */
export function kindOf(rec: Rec): string {
  return rec.type === 'item' ? kindOfItem(rec) : rec.type;
}

/** A page's or note's shown title: a note's body title, else its title. */
export function pageTitleOf(rec: Rec): string {
  return rec.type === 'item' ? bodyTitle(rec) : rec.title ?? '';
}

// What a taken title belongs to: "note" for a note, else the kind's label in lower case.
function what(rec: Rec): string {
  const kind = kindOf(rec);
  if (kind === 'note') return 'note';
  return (recordKind(kind)?.label ?? kind).toLowerCase();
}

// Records never change in place, so a record's title key is worked out once,
// however many states share the record.
const titleKeys = new WeakMap<Rec, string>();

function titleKey(rec: Rec): string {
  let key = titleKeys.get(rec);
  if (key === undefined) {
    key = normalise(pageTitleOf(rec));
    titleKeys.set(rec, key);
  }
  return key;
}

// Normalised title → the pages and notes that have it.
function titleIndex(state: WorkspaceState): ReadonlyMap<string, readonly string[]> {
  return memo(state, 'ops.titleIndex', (s) => {
    const index = new Map<string, string[]>();
    const add = (rec: Rec): void => {
      const key = titleKey(rec);
      if (!key) return;
      const ids = index.get(key);
      if (ids) ids.push(rec.id);
      else index.set(key, [rec.id]);
    };
    for (const type of ['topic', 'person', 'org', 'place', 'project']) recordsOfType(s, type).forEach(add);
    itemsWithFacet(s, 'body').forEach(add);
    return index;
  });
}

// The order the index lists owners of one title in: page types, then notes.
const OWNER_RANK: Readonly<Record<string, number>> = { topic: 0, person: 1, org: 2, place: 3, project: 4 };

function ownerRank(rec: Rec): number | undefined {
  if (rec.type === 'item') return hasFacet(rec, 'body') ? 5 : undefined;
  return OWNER_RANK[rec.type];
}

// One pass over the records, cheaper than building the index for a state
// that is asked once (most states live for one operation); the same owner
// as the index would name.
function scanTitle(state: WorkspaceState, key: string, exceptId: string | undefined): string | undefined {
  let best: Rec | undefined;
  let bestRank = Infinity;
  for (const rec of state.recs.values()) {
    const rank = ownerRank(rec);
    if (rank === undefined || rank >= bestRank || rec.id === exceptId || titleKey(rec) !== key) continue;
    best = rec;
    bestRank = rank;
    if (rank === 0) break;
  }
  return best?.id;
}

const lookups = new WeakMap<WorkspaceState, number>();

/** Another page or note whose title normalises like `title`, or none. */
export function takenBy(state: WorkspaceState, title: string, exceptId?: string): string | undefined {
  const key = normalise(title);
  if (!key) return undefined;
  const count = lookups.get(state) ?? 0;
  if (count === 0) {
    lookups.set(state, 1);
    return scanTitle(state, key, exceptId);
  }
  return titleIndex(state).get(key)?.find((id) => id !== exceptId);
}

/** A free title near `title`: "<title> · <folder title>", else "<title> 2", "<title> 3" … */
function freeTitle(state: WorkspaceState, title: string, folderId: string | undefined): string {
  const folder = folderId ? state.recs.get(folderId) : undefined;
  const first = `${title} · ${folder && folder.title ? folder.title : 'new'}`;
  if (!takenBy(state, first)) return first;
  for (let n = 2; ; n++) if (!takenBy(state, `${title} ${n}`)) return `${title} ${n}`;
}

/**
 * The title rule of pages and notes: cleaned, not empty, at most 200
 * characters, and no other page or note of the same normalised title.
 */
export function checkPageTitle(ctx: ReadContext, raw: unknown, folderId: string | undefined, exceptId?: string): string {
  const title = cleanName(typeof raw === 'string' ? raw : '');
  if (!title) throw new OpError('invalid', "Name can't be empty", 'title');
  if (title.length > MAX_TITLE) throw new OpError('invalid', 'Name is too long', 'title');
  const taken = takenBy(ctx.state, title, exceptId);
  const owner = taken ? ctx.get(taken) : undefined;
  if (owner) {
    throw new OpError(
      'duplicate-title', `A ${what(owner)} called ${pageTitleOf(owner)} exists`, 'title',
      freeTitle(ctx.state, title, folderId),
    );
  }
  return title;
}

// ---------------------------------------------------------------- field values

/** Keys that change only through their own operations. */
export const OWN_ACTION_KEYS: ReadonlySet<string> = new Set([
  'id', 'type', 'title', 'handle', 'tag', 'slug', 'folder', 'parent', 'archived', 'created', 'createdBy', 'updated',
  'updatedBy', 'aliases',
]);

const CLOCK = /^([01]\d|2[0-3]):[0-5]\d$/;
const MAX_TEXT = 10_000;

function options(ctx: ReadContext, field: FieldDef): readonly string[] {
  if (field.dynamicOptions === 'categories') {
    const settings = ctx.get(SETTINGS_ID) as SettingsRec | undefined;
    return Array.isArray(settings?.categories) ? settings.categories : [];
  }
  return field.options ?? [];
}

function relationTarget(ctx: ReadContext, field: FieldDef, value: unknown): string {
  const rec = typeof value === 'string' ? ctx.get(ctx.resolveId(value)) : undefined;
  if (!rec) throw new OpError('invalid', 'Linked record not found', field.key);
  const allowed = field.to ?? [];
  if (!allowed.includes(rec.type) && !allowed.includes(kindOf(rec))) {
    const label = recordKind(kindOf(rec))?.label ?? rec.type;
    throw new OpError('invalid', `${label} can't be a ${field.label}`, field.key);
  }
  return rec.id;
}

/** The value a field stores for a typed value; undefined stores nothing (the field is removed). */
export function coerceField(ctx: ReadContext, field: FieldDef, value: unknown): unknown {
  if (value === null || value === undefined || value === '') return undefined;
  switch (field.kind) {
    case 'money': {
      const cents = typeof value === 'number'
        ? (Number.isFinite(value) && Number.isSafeInteger(Math.round(value)) ? Math.round(value) : undefined)
        : typeof value === 'string' ? parseAmount(value) : undefined;
      if (cents === undefined) throw new OpError('invalid', 'Enter an amount like 1.234,56', field.key);
      return cents;
    }
    case 'number': {
      const n = typeof value === 'number' ? value
        : typeof value === 'string' && /^\s*[-+]?(\d+([.,]\d*)?|[.,]\d+)\s*$/.test(value) ? Number(value.trim().replace(',', '.'))
          : Number.NaN;
      if (!Number.isFinite(n)) throw new OpError('invalid', 'Enter a number', field.key);
      return n;
    }
    case 'date': {
      const day = isDay(value) ? value : typeof value === 'string' ? parseDay(value, ctx.today) : undefined;
      if (!day) throw new OpError('invalid', 'Enter a date like 23. 10. or fri', field.key);
      return day;
    }
    case 'time':
      if (typeof value !== 'string' || !CLOCK.test(value)) throw new OpError('invalid', 'Enter a time like 17:00', field.key);
      return value;
    case 'bool':
      return value === true || value === 'true' || value === 'yes';
    case 'tags': {
      const list = Array.isArray(value) ? value : typeof value === 'string' ? value.split(',') : [value];
      const tags = list.map((entry) => String(entry).trim()).filter(Boolean);
      return tags.length > 0 ? tags : undefined;
    }
    case 'select': {
      const allowed = options(ctx, field);
      if (typeof value !== 'string' || !allowed.includes(value)) {
        throw new OpError('invalid', `Choose one of ${allowed.join(', ')}`, field.key);
      }
      return value;
    }
    case 'relation': {
      if (field.many) {
        const list = Array.isArray(value) ? value : [value];
        const ids = [...new Set(list.map((entry) => relationTarget(ctx, field, entry)))];
        return ids.length > 0 ? ids : undefined;
      }
      return relationTarget(ctx, field, Array.isArray(value) ? value[0] : value);
    }
    default: {
      const text = typeof value === 'string' ? value : typeof value === 'object' ? JSON.stringify(value) : String(value);
      return text.length > MAX_TEXT ? text.slice(0, MAX_TEXT) : text;
    }
  }
}

/** The field of a record's kind, or none. */
export function fieldOf(rec: Rec, key: string): FieldDef | undefined {
  return recordKind(kindOf(rec))?.fields.find((f) => f.key === key);
}
