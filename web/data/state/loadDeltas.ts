// Catching up with commits another window stored: the document after them,
// checked and cleaned as loading the whole document would, by looking only at
// what they changed. The document they follow passed the whole check, and the
// replay keys records and bodies by id, so the rest cannot have broken a rule.

import { checkNotebook } from '../notebook/check';
import { isObject, own } from '../objects';
import { applyDeltas, type CommitDelta } from '../pipeline/delta';
import type { Rec, VaultDocument } from '../types';
import { checkDocument, MAX_BODY_LENGTH, MAX_RECORDS } from './check';
import { normaliseNotesRoot } from './load';
import { cleanPrefs } from './prefs';

const isText = (value: unknown): value is string => typeof value === 'string';

function isListOf(value: unknown, entry: (item: unknown) => boolean): value is unknown[] {
  return Array.isArray(value) && value.every(entry);
}

/** A delta as commits store it; anything else is read the whole way. */
function isDelta(value: unknown): value is CommitDelta {
  if (!isObject(value)) return false;
  const activity = own(value, 'activity');
  const prefs = own(value, 'prefs');
  const notebook = own(value, 'notebook');
  return (
    isListOf(own(value, 'puts'), isObject) &&
    isListOf(own(value, 'deletes'), isText) &&
    isListOf(own(value, 'bodyPuts'), (entry) => Array.isArray(entry) && entry.length === 2 && isText(entry[0]) && isText(entry[1])) &&
    isListOf(own(value, 'bodyDeletes'), isText) &&
    (activity === null ||
      (isObject(activity) && Number.isInteger(own(activity, 'from')) && Number.isInteger(own(activity, 'to')) && Array.isArray(own(activity, 'append')))) &&
    isObject(own(value, 'meta')) &&
    (prefs === undefined || isObject(prefs)) &&
    (notebook === undefined || isObject(notebook))
  );
}

/** Per id, what the deltas left: the last value put, or null when it ended deleted. */
function finalValues<T>(deltas: readonly CommitDelta[], puts: (delta: CommitDelta) => readonly T[], deletes: (delta: CommitDelta) => readonly string[], key: (entry: T) => string): Map<string, T | null> {
  const values = new Map<string, T | null>();
  for (const delta of deltas) {
    for (const entry of puts(delta)) values.set(key(entry), entry);
    for (const id of deletes(delta)) values.set(id, null);
  }
  return values;
}

/** Whether an id is in a list, indexing the list only when first asked. */
function lazyIds<T>(list: readonly T[], key: (entry: T) => string): (id: string) => boolean {
  let ids: Set<string> | null = null;
  return (id) => (ids ??= new Set(list.map(key))).has(id);
}

/**
 * The loaded document `before` with another window's deltas applied, equal to
 * what loading the resulting document whole gives. Null when the deltas are not
 * of the stored shape, break a rule, or leave the notes tree to be normalised:
 * the caller then reads and checks the whole vault, which gives the message.
 */
export function loadAfterDeltas(before: VaultDocument, deltas: readonly unknown[]): VaultDocument | null {
  if (!deltas.every(isDelta)) return null;
  const after = applyDeltas(before, deltas);
  if (after.recs.length > MAX_RECORDS || own(after.meta, 'schemaVersion') !== 4) return null;

  const recs = finalValues<Rec>(deltas, (delta) => delta.puts, (delta) => delta.deletes, (rec) => rec.id);
  const put = [...recs.values()].filter((rec): rec is Rec => rec !== null);
  try {
    // The record rules, and ids, types and slugs, exactly as the whole check applies them.
    checkDocument({ version: 2, recs: put, bodies: [], activity: [], meta: after.meta, prefs: {} });
  } catch {
    return null;
  }

  const hadRec = lazyIds(before.recs, (rec) => rec.id);
  const hadBody = lazyIds(before.bodies, (entry) => entry[0]);
  const bodies = finalValues<[string, string]>(deltas, (delta) => delta.bodyPuts, (delta) => delta.bodyDeletes, (entry) => entry[0]);
  const recIsThere = (id: string) => (recs.has(id) ? recs.get(id) !== null : hadRec(id));
  const bodyIsThere = (id: string) => (bodies.has(id) ? bodies.get(id) !== null : hadBody(id));
  for (const entry of bodies.values()) {
    if (entry && (entry[1].length > MAX_BODY_LENGTH || !recIsThere(entry[0]))) return null;
  }
  // A record gone with its body left behind would fail the whole check.
  for (const [id, rec] of recs) if (rec === null && bodyIsThere(id)) return null;

  const { notebook } = after;
  if (deltas.some((delta) => delta.notebook !== undefined) && notebook !== undefined && notebook !== null && checkNotebook(notebook)) return null;

  // Loading normalises the notes tree; when that would change records the deltas did not name, read the whole.
  const normalised = normaliseNotesRoot(after.recs);
  if (normalised !== after.recs) return null;
  return { ...after, prefs: cleanPrefs(after.prefs) };
}
