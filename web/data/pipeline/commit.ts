// Building and checking the next document of a commit.
//
// The committed document is never copied deeply: the next one shares every
// unchanged record, body entry and activity entry with it, and only the
// parts a commit changed are checked (the committed document passed the full
// check, so the outcome is the same as checking everything).

import { isObject } from '../objects';
import type { ActivityEntry, Change, Rec, VaultDocument } from '../types';
import type { PipelineRules } from './rules';

export const MAX_RECORDS = 20_000;
const MAX_BODY = 500_000;

/** What one operation writes. */
export interface CommitBatch {
  puts: Rec[];
  deletes: string[];
  bodyPuts: [string, string][];
  bodyDeletes: string[];
  activity: ActivityEntry[];
  meta: { rev: number; writes: number };
  /** Stored values belong to remote backends; the local one refuses them. */
  values?: unknown[];
}

export function batchOf(changes: readonly Change[], activity: ActivityEntry[], rev: number, writes: number): CommitBatch {
  const batch: CommitBatch = { puts: [], deletes: [], bodyPuts: [], bodyDeletes: [], activity, meta: { rev, writes } };
  for (const change of changes) {
    if (change.kind === 'rec') {
      if (change.after) batch.puts.push(change.after);
      else batch.deletes.push(change.id);
    } else if (change.after !== null) {
      batch.bodyPuts.push([change.id, change.after]);
    } else {
      batch.bodyDeletes.push(change.id);
    }
  }
  return batch;
}

/** A document with the positions of its records and bodies. */
export class Committed {
  constructor(
    readonly document: VaultDocument,
    readonly recIndex: ReadonlyMap<string, number>,
    readonly bodyIndex: ReadonlyMap<string, number>,
  ) {}

  static of(document: VaultDocument): Committed {
    return new Committed(document, indexBy(document.recs, (rec) => rec.id), indexBy(document.bodies, (entry) => entry[0]));
  }
}

function indexBy<T>(list: readonly T[], key: (entry: T) => string): Map<string, number> {
  const index = new Map<string, number>();
  list.forEach((entry, i) => index.set(key(entry), i));
  return index;
}

/** The positions (in the next list) of entries a commit put; the rest is shared. */
interface Merged<T> {
  list: T[];
  index: ReadonlyMap<string, number>;
  touched: number[];
}

/** Puts replace in place or append; deletions drop. */
function merge<T>(
  list: readonly T[],
  index: ReadonlyMap<string, number>,
  puts: readonly T[],
  deletes: readonly string[],
  key: (entry: T) => string,
): Merged<T> {
  if (puts.length === 0 && deletes.length === 0) return { list: list as T[], index, touched: [] };
  const next = list.slice();
  let nextIndex: Map<string, number> | null = null;
  const touchedIds: string[] = [];
  for (const entry of puts) {
    const id = key(entry);
    const at = (nextIndex ?? index).get(id);
    if (at !== undefined) {
      next[at] = entry;
    } else {
      nextIndex ??= new Map(index);
      nextIndex.set(id, next.length);
      next.push(entry);
    }
    touchedIds.push(id);
  }
  if (deletes.length === 0) {
    const finalIndex = nextIndex ?? index;
    return { list: next, index: finalIndex, touched: touchedIds.map((id) => finalIndex.get(id)!) };
  }
  const gone = new Set(deletes);
  const kept = next.filter((entry) => !gone.has(key(entry)));
  const keptIndex = indexBy(kept, key);
  return { list: kept, index: keptIndex, touched: touchedIds.filter((id) => !gone.has(id)).map((id) => keptIndex.get(id)!) };
}

export interface NextDocument {
  committed: Committed;
  touchedRecs: number[];
  touchedBodies: number[];
  /** Record ids the commit removed (their bodies must be gone too). */
  deleted: readonly string[];
  notebookChanged: boolean;
}

export function nextDocument(
  base: Committed,
  batch: CommitBatch,
  rules: PipelineRules,
  notebook: Record<string, unknown> | undefined = base.document.notebook,
): NextDocument {
  if (batch.values?.length) throw new Error('Unsupported local value');
  const doc = base.document;
  const recs = merge(doc.recs, base.recIndex, batch.puts, batch.deletes, (rec) => rec.id);
  const bodies = merge(doc.bodies, base.bodyIndex, batch.bodyPuts, batch.bodyDeletes, (entry) => entry[0]);
  const activity = batch.activity.length ? rules.mergeActivity(doc.activity, batch.activity) : doc.activity;
  const document: VaultDocument = {
    version: doc.version,
    recs: recs.list,
    bodies: bodies.list,
    activity,
    meta: { ...doc.meta, ...batch.meta },
    prefs: doc.prefs,
  };
  if (notebook !== undefined) document.notebook = notebook;
  return {
    committed: new Committed(document, recs.index, bodies.index),
    touchedRecs: recs.touched,
    touchedBodies: bodies.touched,
    deleted: batch.deletes,
    notebookChanged: notebook !== doc.notebook,
  };
}

/** The document-wide part of the check: shape and limits. */
export function checkShape(document: VaultDocument): void {
  const ok =
    document.version === 2 &&
    Array.isArray(document.recs) &&
    document.recs.length <= MAX_RECORDS &&
    Array.isArray(document.bodies) &&
    Array.isArray(document.activity) &&
    isObject(document.meta) &&
    document.meta.schemaVersion === 4 &&
    isObject(document.prefs);
  if (!ok) throw new Error('Invalid Zumo vault');
}

/** Checks what a commit changed; throws the message the full check would give. */
export function checkNext(next: NextDocument, rules: PipelineRules): void {
  const { document, recIndex } = next.committed;
  checkShape(document);
  for (const at of [...next.touchedRecs].sort((a, b) => a - b)) {
    const problem = rules.recordProblem(document.recs[at]);
    if (problem) throw new Error(problem);
  }
  const bodyProblem = (entry: unknown) =>
    !Array.isArray(entry) ||
    entry.length !== 2 ||
    typeof entry[0] !== 'string' ||
    !recIndex.has(entry[0]) ||
    typeof entry[1] !== 'string' ||
    entry[1].length > MAX_BODY;
  if (
    next.touchedBodies.some((at) => bodyProblem(document.bodies[at])) ||
    next.deleted.some((id) => next.committed.bodyIndex.has(id))
  ) {
    throw new Error('Invalid body');
  }
  if (next.notebookChanged && document.notebook !== undefined) {
    const problem = rules.notebookProblem(document.notebook);
    if (problem) throw new Error(problem);
  }
}
