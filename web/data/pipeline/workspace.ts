// The open workspace of one window: its backend, undo stack, dispatch,
// undo and redo, preference writes, flush, and start and stop.
//
// The data layer does not touch the page; what the workspace needs from the
// user interface (toasts, navigation, the task tracker, focus) and the
// application state comes in through small ports that the page sets.

import { clock } from '../clock';
import { newOpId } from '../model/ids';
import { route as routeOf } from '../model/naming';
import { routes } from '../model/routes';
import { definition as catalogueDefinition } from '../ops/catalogue';
import { asOpError } from '../ops/executor';
import { OpError, type AnyOpDef, type Args, type OpResult } from '../ops/types';
import type { BackendStatus } from '../state/app';
import type { ActivityEntry, Actor, OpCall, Rec, VaultDocument, WorkspaceState } from '../types';
import { LocalBackend, type BackendOptions, type SubmitOutcome } from './backend';
import { withIds } from './ids';
import type { VaultPort, WorkspaceDriver } from './port';
import type { PipelineRules } from './rules';
import { NOW_REFRESH_MS } from '../state/app';
import { UndoStack } from './undoStack';

export const UNDO_GONE = 'Undo is no longer available';

export interface WorkspaceToast {
  text: string;
  tone: 'info' | 'error';
  /** A short record name inside the text to emphasise. */
  name?: string;
  undo?: () => void;
}

/** What the workspace needs from the page. */
export interface WorkspaceUi {
  toast(toast: WorkspaceToast): void;
  navigate(route: string): void;
  /** The current hash route. */
  route(): string;
  /** Counts in-flight writes so the page never reloads under one. */
  track<T>(work: Promise<T>): Promise<T>;
  /** Takes focus away from the active element so inline editors commit. */
  blur(): void;
}

/** The application state as the workspace writes it. */
export interface AppStatePort {
  setState(state: WorkspaceState): void;
  setReady(ready: boolean): void;
  setNow(now: string): void;
  setStatus(status: BackendStatus): void;
  setError(error: string | null): void;
  setActivity?(activity: readonly ActivityEntry[]): void;
  setNotebook?(notebook: Record<string, unknown> | undefined): void;
}

export interface DispatchOptions {
  quiet?: boolean;
  nav?: boolean;
  /** Made by the reminder rules: actor "rule", no undo entry, no toast handling. */
  rule?: boolean;
  onError?: (error: OpError) => void;
}

/** A long-lived part of the flush (editor drafts and the like); fails with the message to show. */
export type FlushStep = () => Promise<void> | void;

const quietUi: WorkspaceUi = {
  toast: () => undefined,
  navigate: () => undefined,
  route: () => '',
  track: (work) => work,
  blur: () => undefined,
};

const noAppState: AppStatePort = {
  setState: () => undefined,
  setReady: () => undefined,
  setNow: () => undefined,
  setStatus: () => undefined,
  setError: () => undefined,
};

export interface WorkspaceOptions {
  rules: PipelineRules;
  ui?: WorkspaceUi;
  app?: AppStatePort;
  definitions?: (name: string) => AnyOpDef | undefined;
  backend?: Partial<Pick<BackendOptions, 'execute' | 'notebookUpdaters'>>;
  /** Started with the workspace, stopped with it (the reminder rules). */
  services?: readonly { start(workspace: Workspace): void; stop(): void }[];
  setInterval?: (run: () => void, ms: number) => unknown;
  clearInterval?: (timer: unknown) => void;
}

/** Tracks editor saves in flight, so that a flush can wait for them. */
export class SaveTracker {
  private readonly running = new Set<Promise<unknown>>();
  private failed = false;

  track<T>(save: Promise<T>): Promise<T> {
    this.running.add(save);
    save.then(
      () => this.running.delete(save),
      () => {
        this.running.delete(save);
        this.failed = true;
      },
    );
    return save;
  }

  /** Up to ten rounds of waiting for every save in flight. */
  async settle(): Promise<void> {
    for (let round = 0; round < 10 && this.running.size > 0; round++) {
      await Promise.allSettled([...this.running]);
    }
    if (this.failed) {
      this.failed = false;
      throw new Error('An edit could not be saved. Return to your draft.');
    }
    if (this.running.size > 0) throw new Error('An edit is still saving. Try again.');
  }
}

export class Workspace implements WorkspaceDriver {
  readonly undoStack = new UndoStack(100);
  readonly saves = new SaveTracker();
  backend: LocalBackend | null = null;
  private readonly flushSteps: FlushStep[] = [];
  private readonly stops: (() => void)[] = [];
  private prefsWanted: { next: Record<string, unknown>; previous: Record<string, unknown> } | null = null;
  private prefsFailed = false;
  ui: WorkspaceUi;
  app: AppStatePort;

  constructor(private readonly options: WorkspaceOptions) {
    this.ui = options.ui ?? quietUi;
    this.app = options.app ?? noAppState;
  }

  // ------------------------------------------------------------------ start and stop

  async start(document: VaultDocument, vault: VaultPort): Promise<void> {
    this.stop();
    const backend: LocalBackend = new LocalBackend({
      document,
      owned: true,
      vault,
      rules: this.options.rules,
      ...this.options.backend,
      onData: () => {
        this.app.setActivity?.(backend.allActivity());
        this.app.setNotebook?.(backend.notebook());
      },
    });
    this.backend = backend;
    this.app.setActivity?.(backend.allActivity());
    this.app.setNotebook?.(backend.notebook());
    this.stops.push(backend.status.subscribe((status) => this.app.setStatus(status)));
    this.stops.push(backend.onRemote((event) => this.app.setState(event.state)));
    this.app.setNow(clock.iso());
    const { state } = await backend.init();
    this.app.setState(state);
    this.app.setReady(true);
    for (const service of this.options.services ?? []) {
      service.start(this);
      this.stops.push(() => service.stop());
    }
    const every = this.options.setInterval ?? ((run, ms) => setInterval(run, ms));
    const cancel = this.options.clearInterval ?? ((timer) => clearInterval(timer as ReturnType<typeof setInterval>));
    const timer = every(() => this.app.setNow(clock.iso()), NOW_REFRESH_MS);
    this.stops.push(() => cancel(timer));
  }

  stop(): void {
    for (const stop of this.stops.splice(0).reverse()) stop();
    if (this.backend) {
      this.backend.close();
      this.app.setState(this.backend.currentState());
      this.app.setReady(false);
    }
    this.backend = null;
  }

  /** The state the last applied call left. */
  state(): WorkspaceState | null {
    return this.backend?.currentState() ?? null;
  }

  /** The stored notebook resources, or undefined while locked or when none are stored. */
  notebook(): Record<string, unknown> | undefined {
    return this.backend?.notebook();
  }

  // ------------------------------------------------------------------ dispatch

  private definition(name: string): AnyOpDef | undefined {
    return (this.options.definitions ?? catalogueDefinition)(name);
  }

  private report(error: OpError, options: DispatchOptions): void {
    if (options.onError) options.onError(error);
    // The reminder rules run every second on their own; their failures must not flood the toasts.
    else if (!options.rule) this.ui.toast({ text: error.message, tone: 'error' });
  }

  dispatch(op: string, args: Args = {}, options: DispatchOptions = {}): Promise<OpResult | undefined> {
    return this.ui.track(this.run(op, args, options));
  }

  private async run(op: string, args: Args, options: DispatchOptions): Promise<OpResult | undefined> {
    const backend = this.backend;
    if (!backend) {
      this.report(new OpError('locked', 'Vault is locked'), options);
      return undefined;
    }
    const def = this.definition(op);
    if (!def) {
      this.report(new OpError('invalid', `Unknown action ${op}`), options);
      return undefined;
    }
    const prefs = backend.prefs();
    const device = typeof prefs.deviceName === 'string' && prefs.deviceName ? prefs.deviceName : 'mac';
    const actor: Actor = options.rule ? ({ who: 'rule' } as Actor) : { who: 'tovik', device };
    const call: OpCall = { opId: newOpId(), op, args: withIds(def, op, args), at: clock.iso(), actor };
    let outcome: SubmitOutcome;
    try {
      outcome = await backend.submit(call);
    } catch (error) {
      outcome = { status: 'rejected', error: asOpError(error) };
    }
    if (outcome.status === 'rejected') {
      this.report(outcome.error, options);
      return undefined;
    }
    const { result } = outcome;
    this.app.setState(outcome.state);
    if (options.rule) return result;
    if (result.undoable) {
      this.undoStack.push(result.txId);
      this.undoStack.bump();
    }
    if (result.toast && !options.quiet) {
      const toast: WorkspaceToast = { text: result.toast.text, tone: 'info' };
      if (result.toast.name) toast.name = result.toast.name;
      if (result.undoable && result.toast.undo) toast.undo = () => void this.undo(result.txId);
      this.ui.toast(toast);
    }
    if (options.nav && result.nav) this.ui.navigate(result.nav);
    return result;
  }

  /** Several calls as one undoable bulk call. */
  dispatchMany(steps: readonly { op: string; args?: Args }[], label: string, options: DispatchOptions = {}) {
    let online = false;
    const filled = steps.map((step) => {
      const def = this.definition(step.op);
      if (def?.mode === 'online') online = true;
      const args = step.args ?? {};
      return { op: step.op, args: def ? withIds(def, step.op, args) : args };
    });
    return this.dispatch(online ? 'view.bulkOnline' : 'view.bulk', { steps: filled, label }, options);
  }

  // ------------------------------------------------------------------ undo and redo

  async undo(txId?: string): Promise<void> {
    const target = txId ?? this.undoStack.top();
    if (target === undefined) {
      this.ui.toast({ text: 'Nothing to undo', tone: 'info' });
      return;
    }
    const taken = txId !== undefined ? this.undoStack.takeTo(txId) : [this.undoStack.popUndo()!];
    this.undoStack.bump();
    const previous = this.state();
    let failure: OpError | null = null;
    const result = await this.dispatch('undo', { txId: target }, { quiet: true, onError: (error) => (failure = error) });
    if (!result) {
      const error = failure as OpError | null;
      // Only a vanished journal entry makes the undo impossible for good; any other failure may pass.
      if (error && error.message !== UNDO_GONE) {
        this.undoStack.restoreUndo(taken);
        this.undoStack.bump();
      }
      if (error) this.ui.toast({ text: error.message, tone: 'error' });
      return;
    }
    if (result.toast) this.ui.toast({ text: result.toast.text, tone: 'info' });
    const original = this.backend?.journal(target);
    const now = this.state();
    if (original && now && previous) {
      const destination = undoDestination(original, previous, now, this.ui.route());
      if (destination) this.ui.navigate(destination);
    }
  }

  async redo(): Promise<void> {
    const txId = this.undoStack.popRedo();
    if (txId === undefined) {
      this.ui.toast({ text: 'Nothing to redo', tone: 'info' });
      return;
    }
    this.undoStack.bump();
    let failure: OpError | null = null;
    const result = await this.dispatch('redo', { txId }, { quiet: true, onError: (error) => (failure = error) });
    if (!result) {
      const error = failure as OpError | null;
      if (error && error.message !== UNDO_GONE) {
        this.undoStack.restoreRedo(txId);
        this.undoStack.bump();
      }
      if (error) this.ui.toast({ text: error.message, tone: 'error' });
      return;
    }
    if (result.toast) this.ui.toast({ text: result.toast.text, tone: 'info' });
  }

  // ------------------------------------------------------------------ preferences

  /** Writes preferences; a failed write is retried by the next flush. */
  async savePrefs(next: Record<string, unknown>): Promise<void> {
    const backend = this.backend;
    if (!backend) throw new OpError('locked', 'Vault is locked');
    const previous = backend.prefs();
    this.prefsWanted = { next, previous };
    try {
      await backend.savePrefs(next, previous);
      if (this.prefsWanted?.next === next) {
        this.prefsWanted = null;
        this.prefsFailed = false;
      }
    } catch (error) {
      this.prefsFailed = true;
      const message = asOpError(error).message;
      this.app.setError(message);
      throw error;
    }
  }

  setPref(key: string, value: unknown): void {
    const backend = this.backend;
    if (!backend) return;
    const base = this.prefsWanted?.next ?? backend.prefs();
    const next = { ...base };
    if (value === undefined) delete next[key];
    else next[key] = value;
    this.savePrefs(next).catch(() => undefined);
  }

  // ------------------------------------------------------------------ flush

  /** Adds a step to every flush (editor drafts register here); returns its removal. */
  onFlush(step: FlushStep): () => void {
    this.flushSteps.push(step);
    return () => {
      const at = this.flushSteps.indexOf(step);
      if (at >= 0) this.flushSteps.splice(at, 1);
    };
  }

  /** Saves every pending edit: before locking, exporting, opening a window or switching protection. */
  async flush(): Promise<void> {
    this.ui.blur();
    await Promise.resolve();
    await this.saves.settle();
    for (const step of [...this.flushSteps]) await step();
    await this.saves.settle();
    const backend = this.backend;
    if (backend) {
      await backend.idle();
      if (this.prefsFailed && this.prefsWanted) {
        const wanted = this.prefsWanted;
        this.prefsFailed = false;
        await backend.savePrefs(wanted.next, wanted.previous);
        if (this.prefsWanted === wanted) this.prefsWanted = null;
      }
    }
    this.app.setError(null);
  }

  async refresh(): Promise<void> {
    await this.backend?.refresh();
  }

  exclusive<T>(task: () => Promise<T>): Promise<T> {
    if (!this.backend) return task();
    return this.backend.run(task);
  }
}

// ------------------------------------------------------------------ navigation after undo

const REOPENED_TYPES = new Set(['folder', 'person', 'org', 'place', 'project', 'topic']);

function reopenable(rec: Rec): boolean {
  return REOPENED_TYPES.has(rec.type) || (rec.type === 'item' && rec.body !== undefined);
}

/** Where a removed record's page leads once it is gone. */
export function parentRoute(rec: Rec, state: WorkspaceState): string {
  if (rec.type === 'folder') {
    const parent = rec.parent ? state.recs.get(rec.parent) : undefined;
    return parent ? routeOf(parent, state) : routes.tree(rec.tree);
  }
  const folderId =
    rec.type === 'item'
      ? rec.body?.folder
      : rec.type !== 'settings' && typeof rec.folder === 'string'
        ? rec.folder
        : undefined;
  const folder = folderId ? state.recs.get(folderId) : undefined;
  if (folder) return routeOf(folder, state);
  if (rec.type === 'person' || rec.type === 'org') return routes.people();
  if (rec.type === 'item') {
    if (rec.body) return routes.notes();
    if (rec.task) return routes.todos();
    if (rec.time) return routes.calendar();
  }
  if (rec.type === 'topic' || rec.type === 'project') return routes.wiki();
  return routes.home();
}

/** The route to show after undoing `original`, or null to stay. */
export function undoDestination(
  original: OpResult,
  previous: WorkspaceState,
  now: WorkspaceState,
  currentRoute: string,
): string | null {
  for (const change of original.changes) {
    if (change.kind === 'rec' && change.after === null && change.before && reopenable(change.before)) {
      const back = now.recs.get(change.id);
      if (back) return routeOf(back, now);
    }
  }
  const removed = original.changes.filter(
    (change): change is Extract<typeof change, { kind: 'rec' }> =>
      change.kind === 'rec' && change.before === null && change.after !== null && !now.recs.has(change.id),
  );
  if (removed.length > 0) {
    const here = currentRoute.split('?')[0];
    const routes = removed.map((change) => routeOf(previous.recs.get(change.id) ?? change.after, previous));
    const hit = removed.findIndex((_, i) => routes[i]!.split('?')[0] === here);
    if (hit >= 0) {
      const rec = previous.recs.get(removed[hit]!.id) ?? removed[hit]!.after!;
      return parentRoute(rec, now);
    }
    if (original.nav && !routes.includes(original.nav)) return original.nav;
    return null;
  }
  return original.nav ?? null;
}
