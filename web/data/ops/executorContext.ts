// The working layer an operation runs on: reads see the call's own writes,
// writes remember each record's and body's value before the first touch, and
// the net changes are the difference at the end. Nothing reaches the state
// until the whole call has succeeded, so a failure discards everything.

import { deepEqual } from '../model/equal';
import { resolve } from '../model/workspace';
import { recordOf, withFields } from '../records/fields';
import { applyChanges } from '../state/workspace';
import type { ActivityVerb, Change, Rec, WorkspaceState } from '../types';
import {
  OpError, type AnyOpDef, type Args, type OpContext, type OpEnv, type OpOutcome, type RecByType,
} from './types';

export interface LoggedEntry {
  verb: ActivityVerb;
  subject: string;
  text: string;
}

/** The actor name written to stamps and activity. */
export function actorName(actor: { who: string; device?: string }): string {
  if (actor.who !== 'tovik') return actor.who;
  const device = actor.device || 'mac';
  return device === 'cli' ? 'tovik/cli' : `tovik@${device}`;
}

function onlyStampsDiffer(a: Rec, b: Rec): boolean {
  return deepEqual({ ...a, updated: '', updatedBy: '' }, { ...b, updated: '', updatedBy: '' });
}

type Nested = (ctx: WorkingLayer, op: string, args: Args) => OpOutcome | undefined;

export class WorkingLayer implements OpContext {
  readonly env: OpEnv;
  readonly who: string;
  readonly now: string;
  readonly today: string;
  readonly activity: LoggedEntry[] = [];

  // Current values of touched records and bodies (null: absent).
  private readonly recs = new Map<string, Rec | null>();
  private readonly bodies = new Map<string, string | null>();
  // Values before the first touch, in first-touch order.
  private readonly recsBefore = new Map<string, Rec | null>();
  private readonly bodiesBefore = new Map<string, string | null>();
  // The materialised working state and what was written since it was built.
  private built: WorkspaceState;
  private readonly dirtyRecs = new Set<string>();
  private readonly dirtyBodies = new Set<string>();
  // Records whose stamp was written on purpose (create, restore, an explicit
  // `updated`), as opposed to the automatic stamp of a patch.
  private readonly stampedOnPurpose = new Set<string>();

  constructor(
    readonly base: WorkspaceState,
    env: OpEnv,
    private readonly runNested: Nested,
    /** Where this call looks up operations: the catalogue, or a test's own list. */
    readonly definitions: (name: string) => AnyOpDef | undefined,
  ) {
    this.env = env;
    this.who = actorName(env.actor);
    this.now = env.now;
    this.today = env.now.slice(0, 10);
    this.built = base;
  }

  // ---------------------------------------------------------------- reads

  get state(): WorkspaceState {
    if (this.dirtyRecs.size === 0 && this.dirtyBodies.size === 0) return this.built;
    const edits: Change[] = [];
    for (const id of this.dirtyRecs) edits.push({ kind: 'rec', id, before: null, after: this.recs.get(id) ?? null });
    for (const id of this.dirtyBodies) edits.push({ kind: 'body', id, before: null, after: this.bodies.get(id) ?? null });
    this.dirtyRecs.clear();
    this.dirtyBodies.clear();
    this.built = applyChanges(this.built, edits, this.base.rev);
    return this.built;
  }

  get(id: string): Rec | undefined {
    if (this.recs.has(id)) return this.recs.get(id) ?? undefined;
    return this.base.recs.get(id);
  }

  must<T extends keyof RecByType>(id: string, type: T): RecByType[T];
  must(id: string): Rec;
  must(id: string, type?: string): Rec {
    const rec = typeof id === 'string' ? this.get(id) : undefined;
    if (!rec || (type !== undefined && rec.type !== type)) {
      throw new OpError('not-found', type ? `${type} not found` : 'Record not found');
    }
    return rec;
  }

  body(id: string): string | null {
    if (this.bodies.has(id)) return this.bodies.get(id) ?? null;
    return this.base.bodies.get(id) ?? null;
  }

  resolveId(id: string): string {
    if (this.get(id)) return id;
    const owner = this.aliasOwner(id);
    return owner ?? id;
  }

  // The record that lists `id` among its `ids`, seen through this call's writes.
  private aliasOwner(id: string): string | undefined {
    for (const [touched, rec] of this.recs) {
      if (rec && Array.isArray(rec.ids) && rec.ids.includes(id)) return touched;
    }
    const owner = resolve(this.base, id);
    if (!owner || owner.id === id) return undefined;
    // The owner may have lost the alias, or be gone, earlier in this call.
    const rec = this.get(owner.id);
    return rec && Array.isArray(rec.ids) && rec.ids.includes(id) ? owner.id : undefined;
  }

  // ---------------------------------------------------------------- writes

  private writeRec(id: string, rec: Rec | null): void {
    if (!this.recsBefore.has(id)) this.recsBefore.set(id, this.get(id) ?? null);
    this.recs.set(id, rec);
    this.dirtyRecs.add(id);
  }

  private writeBody(id: string, text: string | null): void {
    if (!this.bodiesBefore.has(id)) this.bodiesBefore.set(id, this.body(id));
    this.bodies.set(id, text);
    this.dirtyBodies.add(id);
  }

  create<R extends Rec>(record: Record<string, unknown>): R {
    const id = record.id;
    if (typeof id !== 'string' || this.get(id) || this.aliasOwner(id) !== undefined) {
      throw new OpError('invalid', `${String(id)} already exists`);
    }
    const rec: Record<string, unknown> = { aliases: [], archived: null };
    for (const [key, value] of Object.entries(record)) if (value !== undefined) rec[key] = value;
    rec.created = this.now;
    rec.createdBy = this.who;
    rec.updated = this.now;
    rec.updatedBy = this.who;
    this.writeRec(id, recordOf(rec));
    this.stampedOnPurpose.add(id);
    return recordOf<R>(rec);
  }

  patch<R extends Rec>(id: string, fields: Record<string, unknown>, stamp = true): R {
    const patched = withFields(this.must(id), fields);
    const next = stamp ? withFields(patched, { updated: this.now, updatedBy: this.who }) : patched;
    if (fields.updated !== undefined || fields.updatedBy !== undefined) this.stampedOnPurpose.add(id);
    this.writeRec(id, next);
    return recordOf<R>(next);
  }

  remove(id: string): void {
    if (this.get(id)) this.writeRec(id, null);
    if (this.body(id) !== null) this.writeBody(id, null);
  }

  restore(record: Rec, body?: string | null): void {
    this.writeRec(record.id, record);
    this.stampedOnPurpose.add(record.id);
    if (body !== undefined) this.setBody(record.id, body);
  }

  setBody(id: string, text: string | null): void {
    if (this.body(id) !== text) this.writeBody(id, text);
  }

  log(verb: ActivityVerb, subject: string, text: string): void {
    this.activity.push({ verb, subject, text });
  }

  nested(op: string, args: Args): OpOutcome | undefined {
    return this.runNested(this, op, args);
  }

  // ---------------------------------------------------------------- result

  /**
   * The net changes: records in first-touch order, then bodies. A record set
   * back to what it was drops out, even though patching re-stamped it.
   */
  changes(): Change[] {
    const out: Change[] = [];
    for (const [id, before] of this.recsBefore) {
      const after = this.recs.get(id) ?? null;
      if (deepEqual(before, after)) continue;
      if (before && after && !this.stampedOnPurpose.has(id) && onlyStampsDiffer(before, after)) continue;
      out.push({ kind: 'rec', id, before, after });
    }
    for (const [id, before] of this.bodiesBefore) {
      const after = this.bodies.get(id) ?? null;
      if (before !== after) out.push({ kind: 'body', id, before, after });
    }
    return out;
  }
}
