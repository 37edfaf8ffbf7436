// The new-contact draft of one overview: opened from the page action, the
// empty list or the `brem-new-contact` event, kept while hidden, registered
// as unsaved work so that a flush creates the contact rather than losing it.

import { batch, signal } from '@preact/signals';
import { checkDetails, detailsJson, emptyDetails, type DetailKey } from '../../data/contact/details';
import { route } from '../../data/model/naming';
import type { ContactDetails } from '../../data/types';
import type { UnsavedHandle, UnsavedWork } from '../../core/drafts/unsavedWork';
import { messageOf, type EditorPorts } from '../ports';

export const NEW_CONTACT_TITLE = 'New contact';
export const WAIT_SAVE = 'Wait for the current save';
export const GIVE_TITLE = 'Give this contact a title';
export const DEFAULT_FOLDER = 'folder:notes-inbox';
const EMPTY_JSON = detailsJson(emptyDetails());

export interface NewContactRequest {
  folder?: unknown;
  body?: unknown;
}

export class NewContactDraft {
  readonly open = signal(false);
  readonly visible = signal(false);
  readonly title = signal('');
  readonly notes = signal('');
  readonly details = signal<ContactDetails>(emptyDetails());
  readonly photo = signal<string | null>(null);
  readonly error = signal('');
  readonly saving = signal(false);
  readonly photoBusy = signal(false);
  private target: string | null = null;
  private handle: UnsavedHandle | undefined;

  constructor(
    private readonly ports: EditorPorts,
    private readonly registry: UnsavedWork | undefined,
    /** The overview's folder, the fallback target. */
    private readonly folder: () => string | null,
    private readonly navigate: (route: string) => void,
  ) {}

  dirty(): boolean {
    if (!this.open.peek()) return false;
    return (
      this.photo.peek() !== null ||
      this.title.peek().trim() !== '' ||
      this.notes.peek().trim() !== '' ||
      detailsJson(this.details.peek()) !== EMPTY_JSON
    );
  }

  /** Shows the panel; a fresh draft starts only when none is open, and only then takes the request's folder and text. */
  show(request: NewContactRequest = {}): void {
    batch(() => {
      if (!this.open.peek()) {
        this.reset();
        this.open.value = true;
        if (typeof request.folder === 'string' && request.folder) this.target = request.folder;
        if (typeof request.body === 'string') this.notes.value = request.body;
        this.handle = this.registry?.register({
          title: NEW_CONTACT_TITLE,
          dirty: () => this.dirty(),
          save: () => this.submit(),
          discard: () => this.cancel(),
        });
      }
      this.visible.value = true;
    });
  }

  /** Hides the panel and keeps the draft. */
  hide(): void {
    this.visible.value = false;
  }

  /** Drops the draft and hides the panel. */
  cancel(): void {
    const handle = this.handle;
    this.handle = undefined;
    batch(() => {
      this.reset();
      this.open.value = false;
      this.visible.value = false;
    });
    if (handle) this.registry?.discard(handle.id);
  }

  set(part: 'title' | 'notes', value: string): void {
    this[part].value = value;
    this.handle?.changed();
  }

  setDetail(key: DetailKey, value: string): void {
    this.details.value = { ...this.details.peek(), [key]: value };
    this.handle?.changed();
  }

  /** Creates the contact; rejects with the message shown on the panel's error line. */
  async submit(): Promise<void> {
    if (!this.open.peek() || !this.dirty()) return;
    if (this.saving.peek() || this.photoBusy.peek()) return this.fail(WAIT_SAVE);
    this.error.value = '';
    const checked = checkDetails(this.details.peek());
    if (!checked.ok) return this.fail(checked.message);
    const title = this.title.peek().trim();
    if (title === '') return this.fail(GIVE_TITLE);
    const id = `note:${crypto.randomUUID()}`;
    const args: Record<string, unknown> = {
      id,
      title,
      body: this.notes.peek(),
      details: checked.details,
      folder: this.target ?? this.folder() ?? DEFAULT_FOLDER,
    };
    const photo = this.photo.peek();
    if (photo !== null) args.photo = photo;
    this.saving.value = true;
    let outcome;
    try {
      outcome = await this.ports.dispatch('product.record.create', args);
    } catch (error) {
      outcome = { ok: false as const, message: messageOf(error, '') };
    } finally {
      this.saving.value = false;
    }
    if (!outcome.ok) return this.fail(outcome.message || 'Could not create this record');
    this.cancel();
    const state = this.ports.state();
    this.navigate(route(state.recs.get(id), state));
  }

  /** The overview closed: the draft stays under unsaved work when it holds something. */
  detach(): void {
    this.handle?.detach();
    this.handle = undefined;
    this.visible.value = false;
  }

  private reset(): void {
    this.title.value = '';
    this.notes.value = '';
    this.details.value = emptyDetails();
    this.photo.value = null;
    this.error.value = '';
    this.target = null;
  }

  private fail(message: string): never {
    this.error.value = message;
    this.handle?.changed();
    throw new Error(message);
  }
}
