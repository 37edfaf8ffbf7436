// The interaction editor of a contact panel: one draft (a new entry or an
// entry under edit), its save through the contact, and removing an entry.

import { batch, signal } from '@preact/signals';
import { INTERACTION_PREFIX } from '../../data/records/properties';
import { InteractionError, parseInteraction } from '../../data/records/interactions';
import type { Interaction, InteractionChannel, NoteProperty } from '../../data/types';
import type { UnsavedWork } from '../../core/drafts/unsavedWork';
import { localDay } from '../listing';
import { draftLine, type EditorPorts } from '../ports';
import { DraftEditor } from './draftEditor';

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

export class InteractionEditor extends DraftEditor {
  readonly draft = signal<InteractionDraft>(freshDraft());
  /** The entry the last successful save stored. */
  readonly lastSaved = signal<Interaction | null>(null);

  constructor(
    readonly contactId: string,
    ports: EditorPorts,
    registry?: UnsavedWork,
    private readonly today: () => string = () => localDay(),
  ) {
    super(ports);
    this.draft.value = freshDraft(today());
    this.register(registry, INTERACTION_TITLE, () => this.unsaved());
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

  protected reset(): void {
    this.draft.value = freshDraft(this.today());
  }

  set(change: Partial<Pick<InteractionDraft, 'date' | 'channel' | 'note'>>): void {
    batch(() => {
      this.draft.value = { ...this.draft.peek(), ...change };
      this.status.value = '';
    });
    this.changed();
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
    const outcome = await this.whileSaving(() =>
      this.send('rovivi.interaction.put', { id: this.contactId, entry, expected: draft.base }, 'Could not save this interaction'),
    );
    if (!outcome.ok) return this.fail(outcome.message);
    batch(() => {
      this.reset();
      this.error.value = '';
      this.status.value = SAVED_STATUS;
      this.lastSaved.value = entry;
    });
    this.changed();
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
    this.changed();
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
      this.status.value = '';
      this.error.value = '';
    });
    const outcome = await this.whileSaving(() =>
      this.send('rovivi.interaction.put', { id: this.contactId, entry: null, expected: property }, 'Could not remove the interaction', { toast: true }),
    );
    if (!outcome.ok) this.error.value = draftLine(outcome.message);
  }
}
