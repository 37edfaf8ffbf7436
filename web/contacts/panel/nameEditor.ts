// The contact's name as a draft that saves itself against the name it was read
// from. The notes text beside it has an editor of its own.

import { batch, signal } from '@preact/signals';
import type { WorkspaceState } from '../../data/types';
import type { UnsavedWork } from '../../core/drafts/unsavedWork';
import { contactTitle } from '../listing';
import type { EditorPorts } from '../ports';
import { AutosavedDraft, SAVED, SAVING, UNSAVED } from './draftEditor';

/** How the unsaved-work list names a name draft left behind. */
export const NAME_DRAFT_TITLE = 'Contact name and notes';
const SAVE_FAILED = 'Could not save this contact';

function storedName(state: WorkspaceState, id: string): string {
  const rec = state.recs.get(id);
  return (rec && rec.type === 'item' ? contactTitle(rec) : null) ?? '';
}

export class ContactNameEditor extends AutosavedDraft {
  readonly name = signal('');
  private savedName = '';

  constructor(
    readonly id: string,
    ports: EditorPorts,
    registry?: UnsavedWork,
  ) {
    super(ports);
    this.load(ports.state());
    this.register(registry, NAME_DRAFT_TITLE);
  }

  dirty(): boolean {
    return this.name.peek() !== this.savedName;
  }

  protected load(state: WorkspaceState): void {
    this.savedName = storedName(state, this.id);
    this.name.value = this.savedName;
  }

  protected storedChanged(state: WorkspaceState): boolean {
    return storedName(state, this.id) !== this.savedName;
  }

  input(value: string): void {
    batch(() => {
      this.name.value = value;
      this.status.value = UNSAVED;
    });
    this.edited();
  }

  /** Escape in the name field: the name goes back to the saved one. False when it was not edited. */
  cancelName(): boolean {
    if (this.name.peek() === this.savedName) return false;
    this.autosave.cancel();
    batch(() => {
      this.name.value = this.savedName;
      this.error.value = '';
      this.status.value = '';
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
