// Previous texts of notes, kept so that a replaced text can be restored.

import { isObject, own } from '../objects';
import { isResourceId, isText, utf8Length } from './common';

const MAX_REVISIONS = 400;
const MAX_HISTORY_BYTES = 4_194_304;

const INVALID_REVISION = 'Invalid revision';
const HISTORY_TOO_LARGE = 'History exceeds its allowance';

export interface Revision {
  id: string;
  note: string;
  title: string;
  body: string;
  at: string;
  [key: string]: unknown;
}

function checkRevision(value: unknown): string | null {
  if (
    !isObject(value) ||
    !isResourceId(own(value, 'id')) ||
    typeof own(value, 'note') !== 'string' ||
    !isText(own(value, 'title'), 1000) ||
    !isText(own(value, 'body'), MAX_REVISION_TEXT) ||
    !isText(own(value, 'at'), 40)
  ) {
    return INVALID_REVISION;
  }
  return null;
}

/** Each revision, then the allowance of 400 revisions and 4 MiB of UTF-8 text in all. */
export function checkHistory(list: readonly unknown[]): string | null {
  if (list.length > MAX_REVISIONS) return HISTORY_TOO_LARGE;
  let bytes = 0;
  for (const entry of list) {
    const problem = checkRevision(entry);
    if (problem) return problem;
    bytes += utf8Length((entry as Revision).body);
    if (bytes > MAX_HISTORY_BYTES) return HISTORY_TOO_LARGE;
  }
  return null;
}

const MAX_PER_NOTE = 20;
const QUIET_MS = 300_000;
const MAX_ID = 100;
const MAX_REVISION_TEXT = 500_000;

/** A note text replaced by a write. */
export interface ReplacedText {
  note: string;
  title: string;
  before: string;
  after: string;
}

/** Revisions of one note, oldest first. */
export function revisionsOf(history: readonly Revision[], note: string): Revision[] {
  return history.filter((revision) => revision.note === note);
}

/** A revision by its note and id; ids of different notes never stand in for each other. */
export function findRevision(history: readonly Revision[], note: string, id: string): Revision | undefined {
  return history.find((revision) => revision.note === note && revision.id === id);
}

const msOf = (at: string) => Date.parse(at.endsWith('Z') ? at : `${at}Z`);

// "{write id}:{length}", made unique: two writes in one millisecond, or a
// history held at its limit, would otherwise give the same id twice.
function uniqueId(history: readonly Revision[], writeId: string): string {
  const taken = new Set(history.map((revision) => revision.id));
  const base = `${writeId}:${history.length}`.slice(0, MAX_ID);
  if (!taken.has(base)) return base;
  for (let n = 2; ; n++) {
    const suffix = `-${n}`;
    const id = base.slice(0, MAX_ID - suffix.length) + suffix;
    if (!taken.has(id)) return id;
  }
}

/**
 * The history after a write that replaced note texts. A note edited again
 * within five minutes of its newest revision records nothing, unless the new
 * text equals one of its revisions (a restore keeps the text it replaced).
 * Each note keeps 20 revisions; all notes share 400 and 4 MiB.
 */
export function recordRevisions(history: readonly Revision[], replaced: readonly ReplacedText[], writeId: string, at: string): Revision[] {
  let next = history.slice();
  for (const { note, title, before, after } of replaced) {
    // A text too long to keep as a revision is not kept, rather than refusing the write.
    // An empty text has nothing to restore.
    if (before === after || before === '' || before.length > MAX_REVISION_TEXT) continue;
    const own = revisionsOf(next, note);
    const newest = own[own.length - 1];
    const recent = newest !== undefined && msOf(at) - msOf(newest.at) < QUIET_MS;
    if (recent && !own.some((revision) => revision.body === after)) continue;
    const revision: Revision = { id: uniqueId(next, writeId), note, title: (title || 'Note').slice(0, 1000), body: before, at };
    if (own.length >= MAX_PER_NOTE) next = next.filter((entry) => entry !== own[0]);
    next.push(revision);
  }
  let bytes = next.reduce((sum, revision) => sum + utf8Length(revision.body), 0);
  while (next.length > MAX_REVISIONS || bytes > MAX_HISTORY_BYTES) {
    bytes -= utf8Length(next[0]!.body);
    next = next.slice(1);
  }
  return next;
}
