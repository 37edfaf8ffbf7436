// The merge review of one pair: a choice per field between the kept
// contact's value and the source's, then the reviewed merge.

import { DETAIL_FIELDS } from '../../data/contact/details';
import type { MergeReview } from './mergeReview';

const shown = (value: string) => value || 'Empty';

export function MergeReviewPanel({ review }: { review: MergeReview }) {
  const open = review.open.value;
  if (!open) return null;
  const choices = review.choices.value;
  const merging = review.merging.value;
  return (
    <section class="vcard-merge" aria-label="Review contact merge">
      <h3>
        Keep {open.keep.title}; archive {open.source.title}
      </h3>
      <p class="contact-hint">
        Choose each field. Both notes are retained and dated interactions are combined. Photos and other source properties remain
        on the archived source; links are not rewritten. The source stays recoverable in Archive. One Undo restores both records
        during this session.
      </p>
      {open.limit && <p class="contact-error" role="alert">{open.limit}</p>}
      <div class="vcard-merge-fields">
        {DETAIL_FIELDS.map(({ key, label }) => (
          <fieldset class="vcard-merge-field" aria-label={`Merge ${label}`} key={key}>
            <legend>{label}</legend>
            {(['keep', 'source'] as const).map((choice) => (
              <label key={choice}>
                <input
                  type="radio"
                  name={`merge-${key}`}
                  checked={choices[key] === choice}
                  onChange={() => review.choose(key, choice)}
                />
                {choice === 'keep' ? 'Keep' : 'Source'}: {shown(open[choice].details[key])}
              </label>
            ))}
          </fieldset>
        ))}
      </div>
      <label class="vcard-confirm">
        <input
          type="checkbox"
          checked={review.confirmed.value}
          onChange={(event) => (review.confirmed.value = event.currentTarget.checked)}
        />
        I reviewed the identities, fields and source archive.
      </label>
      <div class="contact-actions">
        <button
          type="button"
          class="contact-primary"
          disabled={!review.confirmed.value || merging || Boolean(open.limit)}
          onClick={() => void review.merge()}
        >
          Merge reviewed contacts
        </button>
        <button type="button" class="contact-secondary" onClick={() => review.close()}>
          Cancel merge review
        </button>
      </div>
      {review.error.value && <p class="contact-error" role="alert">{review.error.value}</p>}
    </section>
  );
}
