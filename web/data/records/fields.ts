// Records by field name. Most code reads a record through its type; the few
// places that work on any field of any record (undo's replay, property edits,
// relation lookups, the document check) go through here, so the loose typing
// lives in one place. Records stay open objects: fields this edition does not
// name are carried along unchanged.

import type { Rec } from '../types';

/** A record's fields by name. */
export type Fields = Readonly<Record<string, unknown>>;

/** The record's own fields by name, for code that names the field at run time. */
export function fieldsOf(rec: Rec): Fields {
  const open: object = rec;
  return open as Fields;
}

/** A copy of the record with each given field set, or removed where the value is undefined. */
export function withFields<R extends Rec>(rec: R, fields: Fields): R {
  const next: Record<string, unknown> = { ...fieldsOf(rec) };
  for (const [key, value] of Object.entries(fields)) {
    if (value === undefined) delete next[key];
    else next[key] = value;
  }
  return recordOf<R>(next);
}

/**
 * Fields put together by name, taken as a record. Callers build a whole record
 * of one type (a new page, a replayed version); the document check on commit
 * holds every record to its type's rules.
 */
export function recordOf<R extends Rec = Rec>(fields: object): R {
  return fields as R;
}
