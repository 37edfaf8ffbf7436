// The contact's name and notes text as one draft that saves itself, each part
// against the value it was read from.

import { batch, signal } from '@preact/signals';
import { blobHash } from '../../data/model/hash';
import type { WorkspaceState } from '../../data/types';
import type { UnsavedHandle, UnsavedWork } from '../../notes/unsavedWork';
import { contactTitle } from '../listing';
import { draftLine, messageOf, type EditorPorts, type Outcome } from '../ports';
import { Autosave } from './autosave';
import { SAVED, SAVING, UNSAVED } from './detailsEditor';

export const NAME_NOTES_TITLE = 'Contact name and notes';

function read(state: WorkspaceState, id: string): { name: string; notes: string } {
  const rec = state.recs.get(id);
  const name = rec && rec.type === 'item' ? contactTitle(rec) : null;
  return { name: name ?? '', notes: state.bodies.get(id) ?? '' };
}

export class NameNotesEditor {
  readonly name = signal('');
  readonly notes = signal('');
  readonly status = signal('');
  readonly error = signal('');
  readonly saving = signal(false);
  private savedName = '';
  private savedNotes = '';
  private readonly autosave = new Autosave(() => this.saveOnce(), () => this.dirty());
  private handle: UnsavedHandle | undefined;

  constructor(
    readonly id: string,
    private readonly ports: EditorPorts,
    registry?: UnsavedWork,
  ) {
    this.load(ports.state());
    this.handle = registry?.register({
      title: NAME_NOTES_TITLE,
      dirty: () => this.dirty(),
      save: () => this.save(),
      discard: () => this.discard(),
    });
  }

  dirty(): boolean {
    return this.name.peek() !== this.savedName || this.notes.peek() !== this.savedNotes;
  }

  private load(state: WorkspaceState): void {
    const { name, notes } = read(state, this.id);
    this.savedName = name;
    this.savedNotes = notes;
    this.name.value = name;
    this.notes.value = notes;
  }

  input(part: 'name' | 'notes', value: string): void {
    batch(() => {
      this[part].value = value;
      this.status.value = UNSAVED;
    });
    this.handle?.changed();
    this.autosave.schedule();
  }

  /** Escape in the name field: the name goes back to the saved one. False when it was not edited. */
  cancelName(): boolean {
    if (this.name.peek() === this.savedName) return false;
    const clean = this.notes.peek() === this.savedNotes;
    if (clean) this.autosave.cancel();
    batch(() => {
      this.name.value = this.savedName;
      if (clean) {
        this.error.value = '';
        this.status.value = '';
      }
    });
    this.handle?.changed();
    return true;
  }

  blur(): void {
    this.save().catch(() => undefined);
  }

  save(): Promise<void> {
    return this.autosave.save();
  }

  private async saveOnce(): Promise<void> {
    if (!this.dirty()) {
      // Typed back to what is stored: an earlier refusal no longer applies.
      if (this.error.peek() || this.status.peek() === UNSAVED) this.settle();
      return;
    }
    this.error.value = '';
    const name = this.name.peek();
    const notes = this.notes.peek();
    const trimmed = name.trim();
    if (trimmed === '') return this.fail('Give this contact a name');
    this.saving.value = true;
    this.status.value = SAVING;
    try {
      if (trimmed !== this.savedName) {
        const outcome = await this.send('product.record.title', { id: this.id, base: this.savedName, title: trimmed });
        if (!outcome.ok) return this.fail(outcome.message);
        this.savedName = trimmed;
      }
      // A name that differed only by surrounding blanks shows as saved.
      if (this.name.peek() === name && name !== trimmed) this.name.value = trimmed;
      if (notes !== this.savedNotes) {
        const outcome = await this.send('body.set', { id: this.id, base: blobHash(this.savedNotes), body: notes });
        if (!outcome.ok) return this.fail(outcome.message);
        this.savedNotes = notes;
      }
    } finally {
      this.saving.value = false;
    }
    this.status.value = this.dirty() ? UNSAVED : SAVED;
    this.handle?.changed();
  }

  private settle(): void {
    batch(() => {
      this.error.value = '';
      this.status.value = SAVED;
    });
    this.handle?.changed();
  }

  private async send(op: string, args: Record<string, unknown>): Promise<Outcome> {
    try {
      const outcome = await this.ports.dispatch(op, args);
      return outcome.ok ? outcome : { ok: false, message: outcome.message || 'Could not save this contact' };
    } catch (error) {
      return { ok: false, message: messageOf(error, 'Could not save this contact') };
    }
  }

  private fail(message: string): never {
    batch(() => {
      this.error.value = draftLine(message);
      this.status.value = UNSAVED;
    });
    this.handle?.changed();
    throw new Error(message);
  }

  discard(): void {
    this.autosave.cancel();
    batch(() => {
      this.load(this.ports.state());
      this.error.value = '';
      this.status.value = '';
    });
    this.handle?.changed();
  }

  /** While the drafts equal what is saved, changes from elsewhere replace them. */
  sync(state: WorkspaceState): void {
    if (this.dirty() || this.autosave.saving) return;
    const { name, notes } = read(state, this.id);
    if (name === this.savedName && notes === this.savedNotes) return;
    this.load(state);
  }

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
