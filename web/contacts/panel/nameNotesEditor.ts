// The contact's name and notes text as one draft that saves itself, each part
// against the value it was read from.

import { batch, signal } from '@preact/signals';
import { blobHash } from '../../data/model/hash';
import type { WorkspaceState } from '../../data/types';
import type { UnsavedWork } from '../../core/drafts/unsavedWork';
import { contactTitle } from '../listing';
import type { EditorPorts } from '../ports';
import { AutosavedDraft, SAVED, SAVING, UNSAVED } from './draftEditor';

export const NAME_NOTES_TITLE = 'Contact name and notes';
const SAVE_FAILED = 'Could not save this contact';

function read(state: WorkspaceState, id: string): { name: string; notes: string } {
  const rec = state.recs.get(id);
  const name = rec && rec.type === 'item' ? contactTitle(rec) : null;
  return { name: name ?? '', notes: state.bodies.get(id) ?? '' };
}

export class NameNotesEditor extends AutosavedDraft {
  readonly name = signal('');
  readonly notes = signal('');
  private savedName = '';
  private savedNotes = '';

  constructor(
    readonly id: string,
    ports: EditorPorts,
    registry?: UnsavedWork,
  ) {
    super(ports);
    this.load(ports.state());
    this.register(registry, NAME_NOTES_TITLE);
  }

  dirty(): boolean {
    return this.name.peek() !== this.savedName || this.notes.peek() !== this.savedNotes;
  }

  protected load(state: WorkspaceState): void {
    const { name, notes } = read(state, this.id);
    this.savedName = name;
    this.savedNotes = notes;
    this.name.value = name;
    this.notes.value = notes;
  }

  protected storedChanged(state: WorkspaceState): boolean {
    const { name, notes } = read(state, this.id);
    return name !== this.savedName || notes !== this.savedNotes;
  }

  input(part: 'name' | 'notes', value: string): void {
    batch(() => {
      this[part].value = value;
      this.status.value = UNSAVED;
    });
    this.edited();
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
    this.changed();
    return true;
  }

  protected async saveOnce(): Promise<void> {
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
    this.status.value = SAVING;
    await this.whileSaving(async () => {
      if (trimmed !== this.savedName) {
        const outcome = await this.send('product.record.title', { id: this.id, base: this.savedName, title: trimmed }, SAVE_FAILED);
        if (!outcome.ok) return this.fail(outcome.message);
        this.savedName = trimmed;
      }
      // A name that differed only by surrounding blanks shows as saved.
      if (this.name.peek() === name && name !== trimmed) this.name.value = trimmed;
      if (notes !== this.savedNotes) {
        const outcome = await this.send('body.set', { id: this.id, base: blobHash(this.savedNotes), body: notes }, SAVE_FAILED);
        if (!outcome.ok) return this.fail(outcome.message);
        this.savedNotes = notes;
      }
    });
    this.status.value = this.dirty() ? UNSAVED : SAVED;
    this.changed();
  }

  private settle(): void {
    batch(() => {
      this.error.value = '';
      this.status.value = SAVED;
    });
    this.changed();
  }
}
