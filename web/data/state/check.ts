// The document check, run on every load, commit and restore. The first
// failure ends it; its message is shown to the user.

import { parseDetails, DETAILS_PROPERTY_ID } from '../contact/details';
import { checkNotebook } from '../notebook/check';
import { isValidFolderOrder, INVALID_FOLDER_ORDER } from '../records/folder';
import { recordOf } from '../records/fields';
import { recordError } from '../records/index';
import { InteractionError, readInteractions } from '../records/interactions';
import { checkNoteProperties } from '../records/properties';
import type { Rec, VaultDocument } from '../types';
import { DocumentError, INVALID_BODY, INVALID_DOCUMENT, INVALID_RECORD } from './errors';
import { isObject, own } from '../objects';

export const MAX_RECORDS = 20_000;
export const MAX_BODY_LENGTH = 500_000;

// Records that passed their rules. Records are immutable, so a record object
// that passed once passes again: a commit re-checks only the records it made.
const passed = new WeakSet<object>();

function fail(message: string): never {
  throw new DocumentError(message);
}

/** The message of the first rule a record breaks ahead of its field rules, or null. */
function recordProblem(rec: Record<string, unknown>): string | null {
  if (own(rec, 'type') === 'folder') {
    const order = own(rec, 'kestoOrder');
    if (order !== undefined && order !== null && !isValidFolderOrder(order)) return INVALID_FOLDER_ORDER;
  }
  const body = own(rec, 'body');
  if (own(rec, 'type') === 'item' && isObject(body)) {
    try {
      readInteractions(recordOf(rec));
    } catch (error) {
      if (error instanceof InteractionError) return error.message;
      throw error;
    }
  }
  const properties = isObject(body) ? own(body, 'properties') : undefined;
  if (properties !== undefined && properties !== null) {
    const problem = checkNoteProperties(properties);
    if (problem) return problem;
    for (const property of properties as Record<string, unknown>[]) {
      if (own(property, 'id') !== DETAILS_PROPERTY_ID) continue;
      const value = own(property, 'value');
      const details = typeof value === 'string' ? parseDetails(value) : { ok: false as const, message: 'Invalid record details' };
      if (!details.ok) return details.message;
    }
  }
  return recordError(rec);
}

/** The document itself when it passes every rule; else throws DocumentError with the first failure. */
export function checkDocument(document: unknown): VaultDocument {
  if (!isObject(document)) fail(INVALID_DOCUMENT);
  const recs = own(document, 'recs');
  const meta = own(document, 'meta');
  if (
    own(document, 'version') !== 2 ||
    !Array.isArray(recs) || recs.length > MAX_RECORDS ||
    !Array.isArray(own(document, 'bodies')) ||
    !Array.isArray(own(document, 'activity')) ||
    !isObject(meta) || own(meta, 'schemaVersion') !== 4 ||
    !isObject(own(document, 'prefs'))
  ) {
    fail(INVALID_DOCUMENT);
  }

  const ids = new Set<string>();
  for (const rec of recs as unknown[]) {
    if (!isObject(rec)) fail(INVALID_RECORD);
    const id = own(rec, 'id');
    if (typeof id !== 'string' || ids.has(id) || typeof own(rec, 'type') !== 'string' || typeof own(rec, 'slug') !== 'string') {
      fail(INVALID_RECORD);
    }
    ids.add(id);
    if (passed.has(rec)) continue;
    const problem = recordProblem(rec);
    if (problem) fail(problem);
    passed.add(rec);
  }

  // One body per record: a second entry for an id would silently replace the first.
  const withBody = new Set<string>();
  for (const entry of own(document, 'bodies') as unknown[]) {
    if (
      !Array.isArray(entry) || entry.length !== 2 ||
      typeof entry[0] !== 'string' || !ids.has(entry[0]) || withBody.has(entry[0]) ||
      typeof entry[1] !== 'string' || entry[1].length > MAX_BODY_LENGTH
    ) {
      fail(INVALID_BODY);
    }
    withBody.add(entry[0]);
  }

  const notebook = own(document, 'notebook');
  if (notebook !== undefined && notebook !== null) {
    const problem = checkNotebook(notebook);
    if (problem) fail(problem);
  }
  return document as unknown as VaultDocument;
}
