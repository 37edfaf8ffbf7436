// Loading a decrypted document: check, clean and normalise it, converting the
// older version-1 layout first.

import { isRecordId } from '../model/ids';
import { slugPart } from '../model/text';
import type { FolderRec, ItemRec, Rec, VaultDocument } from '../types';
import { checkDocument } from './check';
import { DocumentError, INVALID_FIELD, INVALID_ITEM, INVALID_LEGACY_VAULT } from './errors';
import { isObject, own } from '../objects';
import { cleanPrefs } from './prefs';
import { newDocument, seedFolder, SEED_ACTOR, type FolderSeed } from './seed';

const MAX_LEGACY_ITEMS = 10_000;
const MAX_SLUG = 200;

// Notes folders that documents of the older layout had.
const LEGACY_FOLDERS: readonly FolderSeed[] = [
  { slug: 'notes-daily', title: 'Daily', tree: 'notes', parent: null, dir: 'daily', locked: true, role: 'daily' },
  { slug: 'notes-meetings', title: 'Meetings', tree: 'notes', parent: null, dir: 'meetings', locked: false, role: 'meetings' },
  { slug: 'notes-ideas', title: 'Ideas', tree: 'notes', parent: null, dir: 'ideas', locked: false },
  { slug: 'notes-business', title: 'Business', tree: 'notes', parent: null, dir: 'business', locked: false },
  { slug: 'notes-places', title: 'Places', tree: 'notes', parent: null, dir: 'places', locked: true, role: 'places' },
  { slug: 'notes-projects', title: 'Projects', tree: 'notes', parent: null, dir: 'projects', locked: true, role: 'projects' },
  { slug: 'notes-corrections', title: 'Corrections', tree: 'notes', parent: null, dir: 'Corrections', locked: true, role: 'corrections' },
];

// Text fields of a version-1 item, with their longest length.
const LEGACY_FIELDS: readonly [string, number][] = [
  ['title', 1000], ['body', 500_000], ['date', 1000], ['end', 1000], ['folder', 1000], ['updated', 1000],
];

function isNotesFolder(rec: Rec): rec is FolderRec {
  return rec.type === 'folder' && (rec as FolderRec).tree === 'notes';
}

/**
 * The Notes tree has one root, the inbox titled "Vault": other roots move into
 * it and daily-note folders become plain unlocked folders. Records that need
 * nothing keep their identity; no timestamp moves.
 */
export function normaliseNotesRoot(recs: readonly Rec[]): readonly Rec[] {
  const folders = recs.filter(isNotesFolder);
  const inbox = folders.find((folder) => folder.role === 'inbox');
  if (!inbox) return recs;
  const needsFix =
    inbox.title !== 'Vault' ||
    folders.some((folder) => (folder !== inbox && folder.parent == null) || folder.role === 'daily');
  if (!needsFix) return recs;
  return recs.map((rec) => {
    if (!isNotesFolder(rec)) return rec;
    let next = rec;
    if (rec === inbox && rec.title !== 'Vault') next = { ...next, title: 'Vault' };
    if (rec !== inbox && rec.parent == null) next = { ...next, parent: inbox.id };
    if (rec.role === 'daily') {
      const { role: _role, ...rest } = next;
      next = { ...rest, locked: false } as FolderRec;
    }
    return next;
  });
}

function fail(message: string): never {
  throw new DocumentError(message);
}

function pad(value: number, width = 2): string {
  return String(value).padStart(width, '0');
}

// Older documents stamped items with an instant; it becomes the device's wall-clock time.
function deviceDateTime(instant: string): string {
  const date = new Date(Date.parse(instant));
  return (
    `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}` +
    `T${pad(date.getHours())}:${pad(date.getMinutes())}:${pad(date.getSeconds())}`
  );
}

function checkLegacyItem(item: unknown, seen: Set<string>): { id: string; title: string; updated: string } {
  if (!isObject(item)) fail(INVALID_ITEM);
  const id = own(item, 'id');
  // The legacy id becomes the rest of a record id, so it must fit one.
  if (typeof id !== 'string' || id === '' || seen.has(id) || typeof own(item, 'done') !== 'boolean' || !isRecordId(`item:${id}`)) {
    fail(INVALID_ITEM);
  }
  for (const [key, max] of LEGACY_FIELDS) {
    const value = own(item, key);
    if (value !== undefined && (typeof value !== 'string' || value.length > max)) fail(INVALID_FIELD);
  }
  const title = own(item, 'title');
  const updated = own(item, 'updated');
  if (typeof title !== 'string' || title.trim() === '' || typeof updated !== 'string' || Number.isNaN(Date.parse(updated))) {
    fail(INVALID_ITEM);
  }
  seen.add(id);
  return { id, title, updated };
}

/** A version-2 document made from a version-1 one: the seed, the older notes folders and one item per entry. */
export function convertVersion1(document: unknown): VaultDocument {
  if (!isObject(document) || own(document, 'version') !== 1) fail(INVALID_LEGACY_VAULT);
  const items = own(document, 'items');
  if (!Array.isArray(items) || items.length > MAX_LEGACY_ITEMS) fail(INVALID_LEGACY_VAULT);
  const seen = new Set<string>();
  const converted: ItemRec[] = items.map((entry: unknown) => {
    const { id, title, updated } = checkLegacyItem(entry, seen);
    const stamp = deviceDateTime(updated);
    return {
      id: `item:${id}`,
      type: 'item',
      slug: `${slugPart(title) || 'item'}-${id}`.slice(0, MAX_SLUG),
      title,
      aliases: [],
      archived: null,
      created: stamp,
      createdBy: SEED_ACTOR,
      updated: stamp,
      updatedBy: SEED_ACTOR,
    };
  });
  const base = newDocument();
  return { ...base, recs: [...base.recs, ...LEGACY_FOLDERS.map(seedFolder), ...converted] };
}

/**
 * A checked, cleaned and normalised version-2 document; throws DocumentError
 * with the first failure. The given document is not changed.
 */
export function loadDocument(document: unknown, _editionKind = 'rovivi'): VaultDocument {
  const source = isObject(document) && own(document, 'version') === 2 ? document : convertVersion1(document);
  const checked = checkDocument(source);
  const recs = normaliseNotesRoot(checked.recs);
  return { ...checked, recs: recs as Rec[], prefs: cleanPrefs(checked.prefs) };
}
