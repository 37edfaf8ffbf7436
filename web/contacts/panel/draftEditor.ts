// The draft lifecycle the contact panel's editors share: a draft read from the
// workspace, its status and error lines, its entry in the unsaved-work
// registry, its saves through the quiet dispatch, discard and close. Editors
// that save by themselves (name and notes, details) add the 700 ms autosave
// and follow changes from elsewhere while clean.

import { batch, signal } from '@preact/signals';
import type { WorkspaceState } from '../../data/types';
import type { UnsavedHandle, UnsavedWork } from '../../core/drafts/unsavedWork';
import { draftLine, messageOf, type EditorPorts, type Outcome } from '../ports';
import { Autosave } from './autosave';

export const UNSAVED = 'Unsaved changes';
export const SAVED = 'Saved on this device';
export const SAVING = 'Saving…';

export abstract class DraftEditor {
  readonly status = signal('');
  /** The full error line, or empty. */
  readonly error = signal('');
  readonly saving = signal(false);
  protected handle: UnsavedHandle | undefined;

  constructor(protected readonly ports: EditorPorts) {}

  /** Whether the draft differs from what is stored. */
  abstract dirty(): boolean;
  /** Saves the draft; rejects with the message shown on the error line. */
  abstract save(): Promise<void>;
  /** Puts the draft back: to what is stored, or to a fresh draft. */
  protected abstract reset(): void;

  /** Registers the draft as unsaved work, lost when `dirty` holds. */
  protected register(registry: UnsavedWork | undefined, title: string, dirty: () => boolean = () => this.dirty()): void {
    this.handle = registry?.register({ title, dirty, save: () => this.save(), discard: () => this.discard() });
  }

  /** The registry recomputes whether this draft is still unsaved. */
  protected changed(): void {
    this.handle?.changed();
  }

  /** Drops the draft, its error and status. */
  discard(): void {
    batch(() => {
      this.reset();
      this.error.value = '';
      this.status.value = '';
    });
    this.changed();
  }

  /** The panel closed: a dirty draft waits under unsaved work. Returns the detached entry. */
  close(): UnsavedHandle | undefined {
    const handle = this.handle;
    this.handle = undefined;
    handle?.detach();
    return handle;
  }

  /** Shows the message on the error line and rejects the save with it. */
  protected fail(message: string): never {
    this.error.value = draftLine(message);
    this.changed();
    throw new Error(message);
  }

  /** Runs an op; a refusal or a throw answers with its message, else the fallback. */
  protected async send(op: string, args: Record<string, unknown>, fallback: string, options?: { toast?: boolean }): Promise<Outcome> {
    try {
      const outcome = await this.ports.dispatch(op, args, options);
      return outcome.ok ? outcome : { ok: false, message: outcome.message || fallback };
    } catch (error) {
      return { ok: false, message: messageOf(error, fallback) };
    }
  }

  /** Marks the draft as saving while `work` runs. */
  protected async whileSaving<T>(work: () => Promise<T>): Promise<T> {
    this.saving.value = true;
    try {
      return await work();
    } finally {
      this.saving.value = false;
    }
  }
}

/** A draft that saves itself 700 ms after the last keystroke and when its field is left. */
export abstract class AutosavedDraft extends DraftEditor {
  protected readonly autosave = new Autosave(() => this.saveOnce(), () => this.dirty());

  /** One save of the draft as it is now. */
  protected abstract saveOnce(): Promise<void>;
  /** Reads the draft and what it is based on from the workspace. */
  protected abstract load(state: WorkspaceState): void;
  /** Whether the stored value moved away from the one the draft was read from. */
  protected abstract storedChanged(state: WorkspaceState): boolean;

  protected reset(): void {
    this.load(this.ports.state());
  }

  save(): Promise<void> {
    return this.autosave.save();
  }

  /** Leaving a field saves at once. */
  blur(): void {
    this.save().catch(() => undefined);
  }

  /** A keystroke changed the draft: the registry hears of it and the pause starts again. */
  protected edited(): void {
    this.changed();
    this.autosave.schedule();
  }

  /** While the draft equals what is saved, changes arriving in the workspace replace it. */
  sync(state: WorkspaceState): void {
    if (this.dirty() || this.autosave.saving) return;
    if (this.storedChanged(state)) this.load(state);
  }

  override discard(): void {
    this.autosave.cancel();
    super.discard();
  }

  override close(): UnsavedHandle | undefined {
    this.autosave.cancel();
    const handle = super.close();
    // A save still running when the panel closed decides whether the entry stays.
    if (handle && this.autosave.saving) void this.autosave.settled().then(() => handle.changed());
    return handle;
  }

  protected override fail(message: string): never {
    batch(() => {
      this.error.value = draftLine(message);
      this.status.value = UNSAVED;
    });
    this.changed();
    throw new Error(message);
  }

  /** The save in flight, if any. */
  settled(): Promise<void> {
    return this.autosave.settled();
  }
}
