// What one commit changed in the document, small enough to store per commit,
// and the pure function that applies it again to the document it followed.
//
// Applying a commit's delta to the document before the commit must give the
// document after it exactly (same record order, same activity log), because
// the vault rebuilds the workspace by replaying stored deltas on a snapshot.

import type { ActivityEntry, Rec, VaultDocument } from '../types';

/** The activity log after a commit: the old log's entries [from, to) followed by `append`. */
export interface ActivityDelta {
  from: number;
  to: number;
  append: ActivityEntry[];
}

export interface CommitDelta {
  puts: Rec[];
  deletes: string[];
  bodyPuts: [string, string][];
  bodyDeletes: string[];
  activity: ActivityDelta | null;
  meta: VaultDocument['meta'];
  /** The whole preference map, present only when it changed. */
  prefs?: Record<string, unknown>;
  /** The whole notebook, present only when it changed. */
  notebook?: Record<string, unknown>;
}

/** The record and body changes a commit makes; absent for a preference save. */
export interface RecordChanges {
  puts: readonly Rec[];
  deletes: readonly string[];
  bodyPuts: readonly [string, string][];
  bodyDeletes: readonly string[];
}

const NO_CHANGES: RecordChanges = { puts: [], deletes: [], bodyPuts: [], bodyDeletes: [] };

/**
 * How the log went from `before` to `after`, relying on the merge keeping
 * entries it did not touch as the same objects: it only trims the oldest,
 * replaces the newest and appends.
 */
export function activityDelta(before: readonly ActivityEntry[], after: readonly ActivityEntry[]): ActivityDelta | null {
  if (before === after) return null;
  let from = after.length > 0 ? before.indexOf(after[0]!) : -1;
  if (from < 0) return { from: 0, to: 0, append: [...after] };
  let to = from;
  while (to < before.length && to - from < after.length && before[to] === after[to - from]) to++;
  return { from, to, append: after.slice(to - from) };
}

/** The delta that turns `before` into `after`, given the record changes the commit made. */
export function deltaOf(before: VaultDocument, after: VaultDocument, changes: RecordChanges = NO_CHANGES): CommitDelta {
  const delta: CommitDelta = {
    puts: [...changes.puts],
    deletes: [...changes.deletes],
    bodyPuts: changes.bodyPuts.map(([id, text]) => [id, text]),
    bodyDeletes: [...changes.bodyDeletes],
    activity: activityDelta(before.activity, after.activity),
    meta: after.meta,
  };
  if (after.prefs !== before.prefs) delta.prefs = after.prefs;
  if (after.notebook !== before.notebook && after.notebook !== undefined) delta.notebook = after.notebook;
  return delta;
}

/** Puts replace in place or append; deletions drop (the same rule as a commit). */
function merged<T>(list: readonly T[], puts: readonly T[], deletes: readonly string[], key: (entry: T) => string): T[] {
  if (puts.length === 0 && deletes.length === 0) return list as T[];
  const next = list.slice();
  const index = new Map<string, number>();
  next.forEach((entry, i) => index.set(key(entry), i));
  for (const entry of puts) {
    const at = index.get(key(entry));
    if (at !== undefined) next[at] = entry;
    else index.set(key(entry), next.push(entry) - 1);
  }
  if (deletes.length === 0) return next;
  const gone = new Set(deletes);
  return next.filter((entry) => !gone.has(key(entry)));
}

/**
 * A list being replayed: puts and deletions of many deltas on one copy and one
 * index, deleted entries left as holes until the end. The order comes out as
 * applying the deltas one by one would give it, without copying and indexing
 * the whole list once per delta.
 */
class ReplayedList<T> {
  private readonly list: (T | undefined)[];
  private readonly index = new Map<string, number>();
  private holes = 0;

  constructor(
    list: readonly T[],
    private readonly key: (entry: T) => string,
  ) {
    this.list = list.slice();
    this.list.forEach((entry, i) => this.index.set(key(entry!), i));
  }

  apply(puts: readonly T[], deletes: readonly string[]): void {
    for (const entry of puts) {
      const at = this.index.get(this.key(entry));
      if (at !== undefined) this.list[at] = entry;
      else this.index.set(this.key(entry), this.list.push(entry) - 1);
    }
    for (const id of deletes) {
      const at = this.index.get(id);
      if (at === undefined) continue;
      this.list[at] = undefined;
      this.index.delete(id);
      this.holes++;
    }
  }

  result(): T[] {
    return this.holes ? (this.list.filter((entry) => entry !== undefined) as T[]) : (this.list as T[]);
  }
}

/** The document after all the deltas in order, as applyDelta one by one would give it; the input is left as it was. */
export function applyDeltas(document: VaultDocument, deltas: readonly CommitDelta[]): VaultDocument {
  if (deltas.length === 0) return document;
  const recs = new ReplayedList(document.recs, (rec) => rec.id);
  const bodies = new ReplayedList(document.bodies, (entry) => entry[0]);
  let { activity, meta, prefs, notebook } = document;
  for (const delta of deltas) {
    recs.apply(delta.puts, delta.deletes);
    bodies.apply(delta.bodyPuts, delta.bodyDeletes);
    if (delta.activity) activity = [...activity.slice(delta.activity.from, delta.activity.to), ...delta.activity.append];
    meta = delta.meta;
    prefs = delta.prefs ?? prefs;
    notebook = delta.notebook ?? notebook;
  }
  const next: VaultDocument = { version: document.version, recs: recs.result(), bodies: bodies.result(), activity, meta, prefs };
  if (notebook !== undefined) next.notebook = notebook;
  return next;
}

/** The document after the commit whose delta this is; the input is left as it was. */
export function applyDelta(document: VaultDocument, delta: CommitDelta): VaultDocument {
  const activity = delta.activity
    ? [...document.activity.slice(delta.activity.from, delta.activity.to), ...delta.activity.append]
    : document.activity;
  const next: VaultDocument = {
    version: document.version,
    recs: merged(document.recs, delta.puts, delta.deletes, (rec) => rec.id),
    bodies: merged(document.bodies, delta.bodyPuts, delta.bodyDeletes, (entry) => entry[0]),
    activity,
    meta: delta.meta,
    prefs: delta.prefs ?? document.prefs,
  };
  const notebook = delta.notebook ?? document.notebook;
  if (notebook !== undefined) next.notebook = notebook;
  return next;
}
