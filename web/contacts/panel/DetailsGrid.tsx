// The nine contact fields of an open contact, saving themselves.

import { DETAIL_FIELDS, MAX_DETAIL_LENGTH } from '../../data/contact/details';
import { FieldInput } from '../fields/FieldInput';
import type { DetailsEditor } from './detailsEditor';

export function DetailsGrid({ editor, idPrefix }: { editor: DetailsEditor; idPrefix: string }) {
  const draft = editor.draft.value;
  const error = editor.error.value;
  return (
    <section class="product-details contact-details" aria-label="Rovivi details">
      <div class="contact-details-grid">
        {DETAIL_FIELDS.map((field) => {
          const id = `${idPrefix}-${field.key}`;
          return (
            <div class={`contact-field contact-field-${field.kind}`} key={field.key}>
              <label for={id}>{field.label}</label>
              <FieldInput
                id={id}
                kind={field.kind}
                value={draft[field.key]}
                maxLength={MAX_DETAIL_LENGTH}
                onValue={(value) => editor.input(field.key, value)}
                onLeave={() => editor.blur()}
              />
            </div>
          );
        })}
      </div>
      {(editor.status.value || error) && (
      <div class="contact-save-line">
        {editor.status.value && (
          <span class="contact-status" role="status">
            {editor.status.value}
          </span>
        )}
        {error && (
          <button type="button" class="contact-link-button" onClick={() => editor.save().catch(() => undefined)}>
            Retry
          </button>
        )}
      </div>
      )}
      {error && (
        <div class="contact-error" role="alert">
          <span>{error}</span>
          <button type="button" class="contact-link-button" onClick={() => editor.discard()}>
            Discard detail changes
          </button>
        </div>
      )}
    </section>
  );
}
