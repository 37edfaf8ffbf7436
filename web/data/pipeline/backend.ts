// The local backend: applies operation calls one at a time, writes every
// change as the next encrypted document and keeps undoable results.

import { signal, type ReadonlySignal } from '@preact/signals-core';
import { blobHash } from '../model/hash';
import { resolve } from '../model/workspace';
import { execute as runOperation, asOpError } from '../ops/executor';
import { OpError, type OpResult } from '../ops/types';
import type { BackendStatus } from '../state/app';
import { applyChanges } from '../state/workspace';
import type { ActivityEntry, Change, OpCall, VaultDocument, WorkspaceState } from '../types';
import { batchOf, checkNext, checkShape, Committed, nextDocument, type CommitBatch, type NextDocument } from './commit';
import { deltaOf, type CommitDelta, type RecordChanges } from './delta';
import type { CaughtUp, VaultPort } from './port';
import type { PipelineRules } from './rules';
import { DocumentSerializer } from './serialize';

export const JOURNAL_SIZE = 256;
const CHANNEL = 'kesto-encrypted';

export type SubmitOutcome =
  | { status: 'applied'; state: WorkspaceState; result: OpResult }
  | { status: 'rejected'; error: OpError };

export interface ReloadEvent {
  kind: 'reload';
  state: WorkspaceState;
}

/** Produces the next notebook resources of a commit, or undefined when it leaves them alone. */
export type NotebookUpdater = (
  notebook: Record<string, unknown> | undefined,
  commit: { call: OpCall; result: OpResult; batch: CommitBatch; state: WorkspaceState },
) => Record<string, unknown> | undefined;

export interface BackendOptions {
  document: VaultDocument;
  vault: VaultPort;
  rules: PipelineRules;
  /** Tests may run calls against their own operations. */
  execute?: typeof runOperation;
  notebookUpdaters?: readonly NotebookUpdater[];
  /**
   * The caller hands the document over and keeps no reference to it (a freshly
   * decrypted one), so the backend need not copy it first.
   */
  owned?: boolean;
  /** Told after every write ("changed") and after adopting another window's write ("reloaded"). */
  onData?: (kind: 'changed' | 'reloaded') => void;
}

export class LocalBackend {
  private readonly statusSignal = signal<BackendStatus>({ online: true, pending: 0, locked: false, channel: CHANNEL });
  private committed: Committed;
  private state: WorkspaceState;
  private queue: Promise<unknown> = Promise.resolve();
  private closed = false;
  private readonly journalMap = new Map<string, OpResult>();
  private readonly listeners = new Set<(event: ReloadEvent) => void>();
  private readonly serializer = new DocumentSerializer();
  private readonly exec: typeof runOperation;

  constructor(private readonly options: BackendOptions) {
    // Nothing outside may hold on to the committed document's objects: copy unless handed over.
    this.committed = Committed.of(options.owned ? options.document : structuredClone(options.document));
    this.state = this.buildState(this.committed.document);
    this.exec = options.execute ?? runOperation;
    // A vault that stores deltas never serialises the whole document, so nothing is cached for it.
    this.primed = options.vault.saveCommit
      ? Promise.resolve()
      : this.serializer.prime(this.committed.document, () => !this.closed);
  }

  /** Settles once the opened document's pieces are cached, so commits stringify only what they change. */
  readonly primed: Promise<void>;

  get status(): ReadonlySignal<BackendStatus> {
    return this.statusSignal;
  }

  async init(): Promise<{ state: WorkspaceState; activity: { count: number } }> {
    return { state: this.state, activity: { count: this.committed.document.activity.length } };
  }

  currentState(): WorkspaceState {
    return this.state;
  }

  submit(call: OpCall): Promise<SubmitOutcome> {
    return this.enqueue(async () => {
      if (this.closed) return rejected(new OpError('locked', 'Vault is locked'));
      try {
        return await this.coordinated(() => this.apply(call));
      } catch (error) {
        return rejected(asOpError(error));
      }
    });
  }

  journal(txId: string): OpResult | undefined {
    return this.journalMap.get(txId);
  }

  onRemote(listener: (event: ReloadEvent) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  allActivity(): readonly ActivityEntry[] {
    return this.committed.document.activity;
  }

  /** The committed notebook resources (attachments, history, templates, views, bookmarks). */
  notebook(): Record<string, unknown> | undefined {
    return this.committed.document.notebook;
  }

  prefs(): Record<string, unknown> {
    return this.committed.document.prefs;
  }

  /** Writes preferences: only the keys that changed, over the freshest document. */
  savePrefs(next: Record<string, unknown>, previous: Record<string, unknown>): Promise<void> {
    const keys = new Set([...Object.keys(previous), ...Object.keys(next)]);
    const changed = [...keys].filter((key) => JSON.stringify(previous[key]) !== JSON.stringify(next[key]));
    return this.enqueue(() =>
      this.coordinated(async () => {
        if (this.closed) throw new OpError('locked', 'Vault is locked');
        let prefs: Record<string, unknown>;
        if (!this.options.vault.access.enabled()) {
          prefs = { ...next };
        } else {
          prefs = { ...this.committed.document.prefs };
          for (const key of changed) {
            if (next[key] === undefined) delete prefs[key];
            else prefs[key] = next[key];
          }
        }
        const base = this.committed;
        await this.write({
          committed: new Committed({ ...base.document, prefs }, base.recIndex, base.bodyIndex),
          touchedRecs: [],
          touchedBodies: [],
          deleted: [],
          notebookChanged: false,
        });
      }),
    );
  }

  /** Adopts another window's newer write, if any: a coordinated run that does nothing else. */
  refresh(): Promise<void> {
    return this.enqueue(() => this.coordinated(async () => undefined));
  }

  /** Waits until every queued task has run. */
  async idle(): Promise<void> {
    for (;;) {
      const queued = this.queue;
      await queued;
      if (queued === this.queue) return;
    }
  }

  /** Runs a task on the queue, so no commit interleaves with it (switching protection). */
  run<T>(task: () => Promise<T>): Promise<T> {
    return this.enqueue(task);
  }

  close(): void {
    this.closed = true;
    this.journalMap.clear();
    this.state = this.options.rules.buildState([], [], 0);
  }

  // ------------------------------------------------------------------ internals

  private enqueue<T>(task: () => Promise<T>): Promise<T> {
    const run = this.queue.then(task);
    this.queue = run.catch(() => undefined);
    return run;
  }

  private buildState(document: VaultDocument): WorkspaceState {
    return this.options.rules.buildState(document.recs, document.bodies, document.meta.rev);
  }

  private async apply(call: OpCall): Promise<SubmitOutcome> {
    if (this.closed) return rejected(new OpError('locked', 'Vault is locked'));
    const state = this.state;
    if (call.op === 'body.set' && call.args && typeof call.args === 'object' && 'base' in call.args) {
      const rawId = typeof call.args.id === 'string' ? call.args.id : '';
      const id = resolve(state, rawId)?.id ?? rawId;
      const current = state.etags.get(id) ?? blobHash('');
      if (call.args.base !== current) {
        return rejected(new OpError('conflict', 'This note changed while you were editing. Your draft is still available.'));
      }
    }
    const { state: next, result } = this.exec(state, call, { journal: (txId) => this.journalMap.get(txId) });
    const writes = this.committed.document.meta.writes + 1;
    const batch = batchOf(result.changes, result.activity, next.rev, writes);
    if (result.changes.length > 0 || call.op.startsWith('kesto.')) {
      await this.commit(batch, { call, result, state: next });
    }
    this.state = next;
    if (result.undoable) {
      this.journalMap.set(result.txId, result);
      if (this.journalMap.size > JOURNAL_SIZE) this.journalMap.delete(this.journalMap.keys().next().value!);
    }
    return { status: 'applied', state: next, result };
  }

  private async commit(batch: CommitBatch, context: { call: OpCall; result: OpResult; state: WorkspaceState }) {
    let notebook = this.committed.document.notebook;
    for (const update of this.options.notebookUpdaters ?? []) {
      notebook = update(notebook, { ...context, batch }) ?? notebook;
    }
    await this.write(nextDocument(this.committed, batch, this.options.rules, notebook), batch);
  }

  private async write(next: NextDocument, changes?: RecordChanges): Promise<void> {
    if (this.closed) throw new OpError('locked', 'Vault is locked');
    checkNext(next, this.options.rules);
    const vault = this.options.vault;
    const document = next.committed.document;
    if (vault.saveCommit) await vault.saveCommit({ delta: deltaOf(this.committed.document, document, changes), document });
    else await vault.saveText(this.serializer.serialize(document));
    this.committed = next.committed;
    this.options.onData?.('changed');
    const access = this.options.vault.access;
    if (access.enabled()) {
      try {
        access.changed();
      } catch {
        // Other windows catch up on their next coordinated run.
      }
    }
  }

  /** Within a window session: hold the write lock and adopt another window's newer write first. */
  private coordinated<T>(task: () => Promise<T>): Promise<T> {
    const access = this.options.vault.access;
    if (!access.enabled()) return task();
    return access.run(async () => {
      const loaded = access.catchUp ? await access.catchUp() : wholeRead(await access.load());
      if (loaded) this.adopt(loaded);
      return task();
    });
  }

  private adopt({ document, replayed }: CaughtUp): void {
    const changes = replayed && replayed.base === this.committed.document ? changesOf(replayed.deltas, this.state) : null;
    if (changes) this.adoptChanges(document, changes, replayed!.deltas);
    else this.adoptWhole(document);
  }

  /** Another window's commits on top of this window's document: only what they changed is checked and rebuilt. */
  private adoptChanges(document: VaultDocument, changes: Change[], deltas: readonly CommitDelta[]): void {
    const committed = Committed.of(document);
    const positions = (ids: Iterable<string>, index: ReadonlyMap<string, number>) => [...ids].flatMap((id) => index.get(id) ?? []);
    const recIds = new Set(changes.filter((change) => change.kind === 'rec').map((change) => change.id));
    const bodyIds = new Set(changes.filter((change) => change.kind === 'body').map((change) => change.id));
    checkNext(
      {
        committed,
        touchedRecs: positions(recIds, committed.recIndex),
        touchedBodies: positions(bodyIds, committed.bodyIndex),
        deleted: [...recIds].filter((id) => !committed.recIndex.has(id)),
        notebookChanged: deltas.some((delta) => delta.notebook !== undefined),
      },
      this.options.rules,
    );
    const rev = this.committed.document.meta.rev;
    this.committed = committed;
    this.options.onData?.('reloaded');
    if (changes.length === 0 && rev === document.meta.rev) return;
    this.state = applyChanges(this.state, changes, document.meta.rev);
    for (const listener of this.listeners) listener({ kind: 'reload', state: this.state });
  }

  /** A document read whole: checked whole, and the state rebuilt unless the records and bodies are the same. */
  private adoptWhole(document: VaultDocument): void {
    this.options.rules.checkDocument(document);
    checkShape(document);
    const before = this.committed.document;
    this.committed = Committed.of(document);
    this.options.onData?.('reloaded');
    const same =
      before.meta.rev === document.meta.rev &&
      JSON.stringify(before.recs) === JSON.stringify(document.recs) &&
      JSON.stringify(before.bodies) === JSON.stringify(document.bodies);
    if (same) return;
    this.state = this.buildState(document);
    for (const listener of this.listeners) listener({ kind: 'reload', state: this.state });
  }
}

function wholeRead(document: VaultDocument | null): CaughtUp | null {
  return document && { document, replayed: null };
}

/** The record and body edits of the deltas in the order they were made, as the state applies them. */
function changesOf(deltas: readonly CommitDelta[], state: WorkspaceState): Change[] {
  const changes: Change[] = [];
  for (const delta of deltas) {
    for (const rec of delta.puts) changes.push({ kind: 'rec', id: rec.id, before: state.recs.get(rec.id) ?? null, after: rec });
    for (const id of delta.deletes) changes.push({ kind: 'rec', id, before: state.recs.get(id) ?? null, after: null });
    for (const [id, text] of delta.bodyPuts) changes.push({ kind: 'body', id, before: state.bodies.get(id) ?? null, after: text });
    for (const id of delta.bodyDeletes) changes.push({ kind: 'body', id, before: state.bodies.get(id) ?? null, after: null });
  }
  return changes;
}

function rejected(error: OpError): SubmitOutcome {
  return { status: 'rejected', error };
}
