// The contact's nine fields as a draft that saves itself: after 700 ms of
// quiet or when a field is left, against the stored value it was read from,
// so that a change made in another window meanwhile is refused, not lost.

import { batch, signal } from '@preact/signals';
import { checkDetails, detailsJson, readDetails, emptyDetails, type DetailKey } from '../../data/contact/details';
import { detailsPropertyOf } from '../../data/contact/details';
import type { ContactDetails, WorkspaceState } from '../../data/types';
import type { UnsavedHandle, UnsavedWork } from '../../notes/unsavedWork';
import { draftLine, messageOf, type EditorPorts } from '../ports';
import { Autosave } from './autosave';

export const UNSAVED = 'Unsaved changes';
export const SAVED = 'Saved on this device';
export const SAVING = 'Saving…';

function storedValue(state: WorkspaceState, id: string): string | null {
  const rec = state.recs.get(id);
  const value = rec ? detailsPropertyOf(rec)?.value : undefined;
  return typeof value === 'string' ? value : null;
}

export class DetailsEditor {
  readonly draft = signal<ContactDetails>(emptyDetails());
  readonly status = signal('');
  /** The full error line, or empty. */
  readonly error = signal('');
  readonly saving = signal(false);
  /** The stored property value the draft was read from (exact text), or null. */
  private base: string | null = null;
  private savedJson = detailsJson(emptyDetails());
  private readonly autosave = new Autosave(() => this.saveOnce(), () => this.dirty());
  private handle: UnsavedHandle | undefined;

  constructor(
    readonly id: string,
    private readonly ports: EditorPorts,
    registry?: UnsavedWork,
    title = '',
  ) {
    this.load(ports.state());
    this.handle = registry?.register({
      title: detailsTitle(title),
      dirty: () => this.dirty(),
      save: () => this.save(),
      discard: () => this.discard(),
    });
  }

  dirty(): boolean {
    return detailsJson(this.draft.peek()) !== this.savedJson;
  }

  private load(state: WorkspaceState): void {
    const rec = state.recs.get(this.id);
    const read = rec ? readDetails(rec) : { ok: true as const, details: emptyDetails() };
    const details = read.ok ? read.details : emptyDetails();
    this.base = storedValue(state, this.id);
    this.savedJson = detailsJson(details);
    this.draft.value = details;
  }

  /** A keystroke in a field. */
  input(key: DetailKey, value: string): void {
    batch(() => {
      this.draft.value = { ...this.draft.peek(), [key]: value };
      this.error.value = '';
      this.status.value = this.dirty() ? UNSAVED : '';
    });
    this.handle?.changed();
    this.autosave.schedule();
  }

  /** Leaving a field saves at once. */
  blur(): void {
    this.save().catch(() => undefined);
  }

  /** Saves the draft; rejects with the message shown on the error line. */
  save(): Promise<void> {
    return this.autosave.save();
  }

  private async saveOnce(): Promise<void> {
    const sent = this.draft.peek();
    const json = detailsJson(sent);
    if (json === this.savedJson) return;
    this.error.value = '';
    const checked = checkDetails(sent);
    if (!checked.ok) return this.fail(checked.message);
    this.saving.value = true;
    this.status.value = SAVING;
    let outcome;
    try {
      outcome = await this.ports.dispatch('product.record.details', { id: this.id, base: this.base, details: checked.details });
    } catch (error) {
      outcome = { ok: false as const, message: messageOf(error, '') };
    } finally {
      this.saving.value = false;
    }
    if (!outcome.ok) return this.fail(outcome.message || 'Could not save these details');
    this.base = json;
    this.savedJson = json;
    this.status.value = this.dirty() ? UNSAVED : SAVED;
    this.handle?.changed();
  }

  private fail(message: string): never {
    batch(() => {
      this.error.value = draftLine(message);
      this.status.value = UNSAVED;
    });
    this.handle?.changed();
    throw new Error(message);
  }

  /** Drops the draft and reads the details from the workspace again. */
  discard(): void {
    this.autosave.cancel();
    batch(() => {
      this.load(this.ports.state());
      this.error.value = '';
      this.status.value = '';
    });
    this.handle?.changed();
  }

  /** The workspace changed: a clean draft follows the stored details. */
  sync(state: WorkspaceState): void {
    if (this.dirty() || this.autosave.saving) return;
    if (storedValue(state, this.id) === this.base) return;
    this.load(state);
  }

  retitle(title: string): void {
    this.handle?.retitle(detailsTitle(title));
  }

  /** The panel closed: timers stop, a dirty draft waits under unsaved work. */
  close(): void {
    this.autosave.cancel();
    const handle = this.handle;
    this.handle = undefined;
    handle?.detach();
    // A save still running when the panel closed decides whether the entry stays.
    if (handle && this.autosave.saving) void this.autosave.settled().then(() => handle.changed());
  }

  settled(): Promise<void> {
    return this.autosave.settled();
  }
}

export function detailsTitle(title: string): string {
  return title ? `Details for ${title}` : 'Details for contact';
}
