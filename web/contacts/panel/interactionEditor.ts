// The interaction editor of a contact panel: one draft (a new entry or an
// entry under edit), its save through the contact, and removing an entry.

import { batch, signal } from '@preact/signals';
import { INTERACTION_PREFIX } from '../../data/records/properties';
import { InteractionError, parseInteraction } from '../../data/records/interactions';
import type { Interaction, InteractionChannel, NoteProperty } from '../../data/types';
import type { UnsavedHandle, UnsavedWork } from '../../notes/unsavedWork';
import { localDay } from '../listing';
import { draftLine, messageOf, type EditorPorts } from '../ports';

export const INTERACTION_TITLE = 'Contact interaction';
export const WAIT_SAVE = 'Wait for the interaction to finish saving.';
export const SAVE_OR_DISCARD = 'Save or discard the current interaction first.';
export const SAVED_STATUS = 'Interaction saved on this device.';

export interface InteractionDraft {
  id: string;
  date: string;
  channel: InteractionChannel;
  note: string;
  /** The stored property when editing an existing entry. */
  base: NoteProperty | null;
}

export function freshDraft(today = localDay()): InteractionDraft {
  return { id: crypto.randomUUID(), date: today, channel: 'Meeting', note: '', base: null };
}

function entryOf(draft: InteractionDraft): unknown {
  return { id: draft.id, date: draft.date, channel: draft.channel, note: draft.note };
}

function storedEntry(property: NoteProperty | null): Interaction | null {
  if (!property || typeof property.value !== 'string') return null;
  try {
    return parseInteraction(JSON.parse(property.value));
  } catch {
    return null;
  }
}

/** Whether the draft, as it would be saved, equals the entry it edits. */
function unchanged(draft: InteractionDraft): boolean {
  const stored = storedEntry(draft.base);
  return (
    stored !== null &&
    stored.date === draft.date &&
    stored.channel === draft.channel &&
    stored.note === draft.note.trim()
  );
}

export class InteractionEditor {
  readonly draft = signal<InteractionDraft>(freshDraft());
  readonly saving = signal(false);
  readonly error = signal('');
  readonly status = signal('');
  private handle: UnsavedHandle | undefined;

  constructor(
    readonly contactId: string,
    private readonly ports: EditorPorts,
    registry?: UnsavedWork,
    private readonly today: () => string = () => localDay(),
  ) {
    this.draft.value = freshDraft(today());
    this.handle = registry?.register({
      title: INTERACTION_TITLE,
      dirty: () => this.unsaved(),
      save: () => this.save(),
      discard: () => this.discard(),
    });
  }

  /** The save button's rule: a note that is not blank, or an entry under edit. */
  dirty(): boolean {
    const draft = this.draft.peek();
    return draft.note.trim() !== '' || draft.base !== null;
  }

  /** What would be lost: an entry under edit that was not changed loses nothing. */
  unsaved(): boolean {
    return this.dirty() && !unchanged(this.draft.peek());
  }

  set(change: Partial<Pick<InteractionDraft, 'date' | 'channel' | 'note'>>): void {
    batch(() => {
      this.draft.value = { ...this.draft.peek(), ...change };
      this.status.value = '';
    });
    this.handle?.changed();
  }

  /** Saves the draft (the button, or a flush); rejects with the message shown. */
  async save(): Promise<void> {
    if (!this.dirty()) return;
    if (this.saving.peek()) return this.fail(WAIT_SAVE);
    this.error.value = '';
    const draft = this.draft.peek();
    // An entry under edit that was not changed needs no write: a flush would
    // otherwise store the same entry again each time.
    if (unchanged(draft)) return;
    let entry: Interaction;
    try {
      entry = parseInteraction(entryOf(draft));
    } catch (error) {
      if (error instanceof InteractionError) return this.fail(error.message);
      throw error;
    }
    this.saving.value = true;
    let outcome;
    try {
      outcome = await this.ports.dispatch('rovivi.interaction.put', { id: this.contactId, entry, expected: draft.base });
    } catch (error) {
      outcome = { ok: false as const, message: messageOf(error, '') };
    } finally {
      this.saving.value = false;
    }
    if (!outcome.ok) return this.fail(outcome.message || 'Could not save this interaction');
    batch(() => {
      this.draft.value = freshDraft(this.today());
      this.error.value = '';
      this.status.value = SAVED_STATUS;
    });
    this.handle?.changed();
  }

  /** The save button: an entry under edit left as it was needs no write, so the editor returns to a new draft. */
  async submit(): Promise<void> {
    const draft = this.draft.peek();
    if (this.saving.peek() || !unchanged(draft)) return this.save();
    this.discard();
  }

  /** Loads a stored entry into the draft, unless the draft holds other work. */
  edit(entry: Interaction, property: NoteProperty): boolean {
    if (this.dirty()) {
      this.error.value = draftLine(SAVE_OR_DISCARD);
      return false;
    }
    batch(() => {
      this.draft.value = { id: entry.id, date: entry.date, channel: entry.channel, note: entry.note, base: { ...property } };
      this.error.value = '';
      this.status.value = '';
    });
    this.handle?.changed();
    return true;
  }

  /** Whether removing may ask for confirmation now; sets the error when not. */
  mayRemove(): boolean {
    if (!this.dirty()) return true;
    this.error.value = draftLine(SAVE_OR_DISCARD);
    return false;
  }

  /** Removes a stored entry (after confirmation); the op's toast offers Undo. */
  async remove(property: NoteProperty): Promise<void> {
    if (!property.id.startsWith(INTERACTION_PREFIX)) return;
    batch(() => {
      this.saving.value = true;
      this.status.value = '';
      this.error.value = '';
    });
    let outcome;
    try {
      outcome = await this.ports.dispatch('rovivi.interaction.put', { id: this.contactId, entry: null, expected: property }, { toast: true });
    } catch (error) {
      outcome = { ok: false as const, message: messageOf(error, '') };
    } finally {
      this.saving.value = false;
    }
    if (!outcome.ok) this.error.value = draftLine(outcome.message || 'Could not remove the interaction');
  }

  discard(): void {
    batch(() => {
      this.draft.value = freshDraft(this.today());
      this.error.value = '';
      this.status.value = '';
    });
    this.handle?.changed();
  }

  close(): void {
    this.handle?.detach();
    this.handle = undefined;
  }

  private fail(message: string): never {
    this.error.value = draftLine(message);
    this.handle?.changed();
    throw new Error(message);
  }
}
