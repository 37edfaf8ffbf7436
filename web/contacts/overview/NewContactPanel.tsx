// The side panel that creates a contact. Closing it keeps the draft; Cancel drops it.
// It shows in the note area that holds the overview (the pane's body), so that
// it covers the pane's content beside the list rather than a part of the list.

import { createPortal } from 'preact/compat';
import { useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import { DETAIL_FIELDS, MAX_DETAIL_LENGTH } from '../../data/contact/details';
import { Icon } from '../../core/ui/Icon';
import { FieldInput } from '../fields/FieldInput';
import type { NewContactDraft } from './newContact';
import { PhotoPickerView } from '../photos/PhotoPicker';

/** The closest note area around an element: the pane body, else the overview itself. */
export function noteAreaOf(el: Element | null): Element | null {
  if (!el) return null;
  return el.closest('.pane-body') ?? el.closest('.contact-overview') ?? el.parentElement;
}

export function NewContactPanel({ draft }: { draft: NewContactDraft }) {
  const anchor = useRef<HTMLSpanElement | null>(null);
  const [area, setArea] = useState<Element | null>(null);
  useLayoutEffect(() => setArea(noteAreaOf(anchor.current)), []);
  return (
    <>
      <span ref={anchor} hidden />
      {area && createPortal(<PanelForm draft={draft} />, area)}
    </>
  );
}

function PanelForm({ draft }: { draft: NewContactDraft }) {
  const first = useRef<HTMLInputElement | null>(null);
  useEffect(() => {
    const returnTo = document.activeElement;
    first.current?.focus({ preventScroll: true });
    return () => {
      if (returnTo instanceof HTMLElement && returnTo.isConnected) returnTo.focus({ preventScroll: true });
    };
  }, []);
  const busy = draft.saving.value || draft.photoBusy.value;
  const submit = () => draft.submit().catch(() => undefined);
  const details = draft.details.value;
  return (
    <aside
      class="contact-new-panel"
      aria-label="New contact"
      onKeyDown={(event) => {
        if (event.key === 'Escape' && !draft.saving.peek()) {
          event.preventDefault();
          event.stopPropagation();
          draft.hide();
        } else if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
          event.preventDefault();
          void submit();
        }
      }}
    >
      <form
        class="contact-new-form"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <header class="contact-new-head">
          <button type="button" class="contact-icon-button" aria-label="Close new contact" disabled={busy} onClick={() => draft.hide()}>
            <Icon name="close" />
          </button>
          <h2>New contact</h2>
        </header>
        <div class="contact-new-body">
          {draft.error.value && (
            <p class="contact-error" role="alert">
              {draft.error.value}
            </p>
          )}
          <p class="contact-hint">Only a name is required.</p>
          <PhotoPickerView
            value={draft.photo.value}
            owner={{
              busy: (on) => (draft.photoBusy.value = on),
              select: async (photo) => void (draft.photo.value = photo),
            }}
          />
          <div class="contact-field">
            <label for="new-contact-name">Name</label>
            <FieldInput
              id="new-contact-name"
              kind="name"
              value={draft.title.value}
              maxLength={200}
              required
              inputRef={(el) => (first.current = el)}
              onValue={(value) => draft.set('title', value)}
            />
          </div>
          <div class="contact-details-grid">
            {DETAIL_FIELDS.map((field) => (
              <div class={`contact-field contact-field-${field.kind}`} key={field.key}>
                <label for={`new-contact-${field.key}`}>{field.label}</label>
                <FieldInput
                  id={`new-contact-${field.key}`}
                  kind={field.kind}
                  value={details[field.key]}
                  maxLength={MAX_DETAIL_LENGTH}
                  onValue={(value) => draft.setDetail(field.key, value)}
                />
              </div>
            ))}
          </div>
          <div class="contact-field">
            <label for="new-contact-notes">Notes (optional)</label>
            <textarea
              id="new-contact-notes"
              class="contact-input"
              rows={3}
              value={draft.notes.value}
              onInput={(event) => draft.set('notes', event.currentTarget.value)}
            />
          </div>
        </div>
        <footer class="contact-new-foot">
          <button type="button" class="contact-secondary" disabled={busy} onClick={() => draft.cancel()}>
            Cancel
          </button>
          <button type="submit" class="contact-primary" disabled={busy}>
            {draft.saving.value ? 'Saving…' : 'Create contact'}
          </button>
        </footer>
      </form>
    </aside>
  );
}
