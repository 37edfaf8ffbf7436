// The contact's nine fields as a draft that saves itself: after 700 ms of
// quiet or when a field is left, against the stored value it was read from,
// so that a change made in another window meanwhile is refused, not lost.

import { batch, signal } from '@preact/signals';
import { checkDetails, detailsJson, readDetails, emptyDetails, type DetailKey } from '../../data/contact/details';
import { detailsPropertyOf } from '../../data/contact/details';
import type { ContactDetails, WorkspaceState } from '../../data/types';
import type { UnsavedWork } from '../../core/drafts/unsavedWork';
import type { EditorPorts } from '../ports';
import { AutosavedDraft, SAVED, SAVING, UNSAVED } from './draftEditor';

function storedValue(state: WorkspaceState, id: string): string | null {
  const rec = state.recs.get(id);
  const value = rec ? detailsPropertyOf(rec)?.value : undefined;
  return typeof value === 'string' ? value : null;
}

export class DetailsEditor extends AutosavedDraft {
  readonly draft = signal<ContactDetails>(emptyDetails());
  /** The stored property value the draft was read from (exact text), or null. */
  private base: string | null = null;
  private savedJson = detailsJson(emptyDetails());

  constructor(
    readonly id: string,
    ports: EditorPorts,
    registry?: UnsavedWork,
    title = '',
  ) {
    super(ports);
    this.load(ports.state());
    this.register(registry, detailsTitle(title));
  }

  dirty(): boolean {
    return detailsJson(this.draft.peek()) !== this.savedJson;
  }

  protected load(state: WorkspaceState): void {
    const rec = state.recs.get(this.id);
    const read = rec ? readDetails(rec) : { ok: true as const, details: emptyDetails() };
    const details = read.ok ? read.details : emptyDetails();
    this.base = storedValue(state, this.id);
    this.savedJson = detailsJson(details);
    this.draft.value = details;
  }

  protected storedChanged(state: WorkspaceState): boolean {
    return storedValue(state, this.id) !== this.base;
  }

  /** A keystroke in a field. */
  input(key: DetailKey, value: string): void {
    batch(() => {
      this.draft.value = { ...this.draft.peek(), [key]: value };
      this.error.value = '';
      this.status.value = this.dirty() ? UNSAVED : '';
    });
    this.edited();
  }

  protected async saveOnce(): Promise<void> {
    const sent = this.draft.peek();
    const json = detailsJson(sent);
    if (json === this.savedJson) return;
    this.error.value = '';
    const checked = checkDetails(sent);
    if (!checked.ok) return this.fail(checked.message);
    this.status.value = SAVING;
    const outcome = await this.whileSaving(() =>
      this.send('product.record.details', { id: this.id, base: this.base, details: checked.details }, 'Could not save these details'),
    );
    if (!outcome.ok) return this.fail(outcome.message);
    this.base = json;
    this.savedJson = json;
    this.status.value = this.dirty() ? UNSAVED : SAVED;
    this.changed();
  }

  retitle(title: string): void {
    this.handle?.retitle(detailsTitle(title));
  }
}

export function detailsTitle(title: string): string {
  return title ? `Details for ${title}` : 'Details for contact';
}
