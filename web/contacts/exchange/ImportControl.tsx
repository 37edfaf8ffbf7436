// "Import vCard": a button-like label around the file input, at the start of
// the overview's toolbar.

import type { ImportReview } from './importReview';

export function ImportControl({ review }: { review: ImportReview }) {
  const busy = review.phase.value === 'importing';
  return (
    <label class={`contact-tool-button vcard-import${busy ? ' disabled' : ''}`}>
      <span>Import vCard</span>
      <input
        type="file"
        class="vcard-file-input"
        aria-label="Import contacts from vCard"
        accept=".vcf,text/vcard"
        disabled={busy}
        onChange={(event) => {
          const input = event.currentTarget;
          const file = input.files?.[0];
          // Reset, so that choosing the same file again reads it again.
          input.value = '';
          if (file) void review.choose(file);
        }}
      />
    </label>
  );
}
