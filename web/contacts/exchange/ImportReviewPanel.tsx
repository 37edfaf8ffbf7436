// The review of a chosen vCard file: problems, one block per contact with
// its duplicate, error and warnings, and the import of the chosen ones.

import { memo } from 'preact/compat';
import { useState } from 'preact/hooks';
import { useGrowingCount } from '../../core/ui/growingCount';
import type { ImportReview } from './importReview';
import type { ReviewRow } from './prepare';

// Rows built before the first paint, and per frame after it: a 200-card file stays responsive.
const FIRST_ROWS = 20;
const ROWS_PER_FRAME = 10;

/** The row's imported fields and notes, built only once the person opens them. */
function RowMore({ row }: { row: ReviewRow }) {
  const [open, setOpen] = useState(false);
  return (
    <details class="vcard-row-more" onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary>View imported notes and fields</summary>
      {open && (
        <>
          <pre>{JSON.stringify(row.details, null, 2)}</pre>
          <pre>{row.notes}</pre>
        </>
      )}
    </details>
  );
}

// Rows already shown keep their markup while the list grows or another row is toggled.
const Row = memo(function Row({ row, index, review, busy }: { row: ReviewRow; index: number; review: ImportReview; busy: boolean }) {
  const contact = [row.details.email, row.details.phone].filter((part) => part).join(' ');
  return (
    <li class="vcard-row" data-line={row.line}>
      <label class="vcard-row-head">
        <input
          type="checkbox"
          checked={row.selected && !row.error}
          disabled={Boolean(row.error) || busy}
          onChange={(event) => review.toggle(index, event.currentTarget.checked)}
        />
        <span class="vcard-row-title">{row.title || 'Missing name'}</span>
        {contact && <span class="vcard-row-contact">{contact}</span>}
      </label>
      {row.duplicate && (
        <p class="vcard-duplicate">Possible duplicate: {row.duplicate}. Review both before choosing to keep another copy.</p>
      )}
      {row.error && <p class="contact-error">{row.error}</p>}
      {row.warnings.map((warning) => (
        <p class="vcard-warning" key={warning}>{warning}</p>
      ))}
      <RowMore row={row} />
    </li>
  );
});

export function ImportReviewPanel({ review }: { review: ImportReview }) {
  const rows = review.rows.value;
  const busy = review.phase.value === 'importing';
  const count = review.importable.value;
  const shown = useGrowingCount(rows.length, FIRST_ROWS, ROWS_PER_FRAME);
  return (
    <section class="vcard-review" aria-label="Review contact import">
      <h2>Review {rows.length} contacts</h2>
      <p class="contact-hint">
        Nothing is saved until you choose Import. Possible duplicates start unselected. Selecting one keeps both contacts; it does
        not merge or replace the existing contact. Photos and unsupported properties are not imported.
      </p>
      {review.problems.value.map((problem, i) => (
        <p class="vcard-problem" role="status" key={i}>
          Line {problem.line}: {problem.message}
        </p>
      ))}
      <ol class="vcard-rows">
        {rows.slice(0, shown).map((row, i) => (
          <Row row={row} index={i} review={review} busy={busy} key={i} />
        ))}
      </ol>
      <label class="vcard-confirm">
        <input
          type="checkbox"
          checked={review.confirmed.value}
          onChange={(event) => (review.confirmed.value = event.currentTarget.checked)}
        />
        I reviewed the selected contacts and any omitted fields
      </label>
      <div class="contact-actions">
        <button
          type="button"
          class="contact-primary"
          disabled={busy || count === 0 || !review.confirmed.value}
          onClick={() => void review.importSelected()}
        >
          Import {count} contacts
        </button>
        <button type="button" class="contact-secondary" onClick={() => review.cancel()}>
          Cancel review
        </button>
      </div>
      <p class="contact-hint">Leaving or locking discards this unsaved review. Keep your original export so you can choose it again.</p>
    </section>
  );
}

/** The error line under the control, with the problems of a refused file. */
export function ImportError({ review }: { review: ImportReview }) {
  if (!review.error.value) return null;
  return (
    <div class="vcard-import-error" role="alert">
      <p class="contact-error">{review.error.value}</p>
      {review.refusedProblems.value.map((problem, i) => (
        <p class="vcard-problem" key={i}>
          Line {problem.line}: {problem.message}
        </p>
      ))}
    </div>
  );
}
