// "Duplicate review & vCard export": suggested duplicate pairs with their
// merge review, and the export of the listed contacts as vCard.

import { useComputed, useSignal } from '@preact/signals';
import { useMemo } from 'preact/hooks';
import { noteTitle } from '../../data/ops/contacts';
import type { ItemRec } from '../../data/types';
import type { ContactEntry } from '../listing';
import { messageOf } from '../ports';
import { findDuplicates } from './duplicates';
import type { ExchangePorts } from './importReview';
import type { MergeReview } from './mergeReview';
import { MergeReviewPanel } from './MergeReviewPanel';
import { VCARD_FILE_NAME, VCARD_TYPE, writeVCards } from './writer';

export interface ExchangePanelProps {
  listed: readonly ContactEntry[];
  merge: MergeReview;
  ports: ExchangePorts;
}

const titleOf = (rec: ItemRec) => noteTitle(rec) || 'Unnamed contact';

export function ExchangePanel({ listed, merge, ports }: ExchangePanelProps) {
  const open = useSignal(false);
  const confirmed = useSignal(false);
  const error = useSignal('');
  // Pairs are only looked for while the panel is open.
  const shown = open.value;
  const pairs = useMemo(() => (shown ? findDuplicates(listed.map((entry) => entry.rec)) : []), [listed, shown]);
  const merging = useComputed(() => merge.merging.value);

  const runExport = async () => {
    error.value = '';
    try {
      await ports.flushBefore();
      const state = ports.state();
      const fresh = listed.map((entry) => state.recs.get(entry.id) ?? entry.rec);
      ports.download(VCARD_FILE_NAME, VCARD_TYPE, writeVCards(fresh, state));
      confirmed.value = false;
    } catch (failure) {
      error.value = messageOf(failure, 'Could not export these contacts.');
    }
  };

  return (
    <details class="vcard-exchange" open={open.value} onToggle={(event) => (open.value = event.currentTarget.open)}>
      <summary>Duplicate review &amp; vCard export</summary>
      <p class="contact-hint">
        Suggestions use exact names, emails or normalized phone numbers; matching does not prove two records are the same person.
        Reviewing the first 1,000 contacts, up to 100 pairs. Nothing merges automatically.
      </p>
      <ul class="vcard-pairs">
        {pairs.map(({ left, right, reason }) => (
          <li key={`${left.id}/${right.id}`}>
            <span>
              {titleOf(left)} / {titleOf(right)} · {reason}
            </span>
            <button type="button" class="contact-link-button" onClick={() => void merge.start(left.id, right.id)}>
              Review keeping {titleOf(left)}
            </button>
            <button type="button" class="contact-link-button" onClick={() => void merge.start(right.id, left.id)}>
              Review keeping {titleOf(right)}
            </button>
          </li>
        ))}
      </ul>
      <MergeReviewPanel review={merge} />
      <p class="contact-hint">
        vCard export contains the {listed.length} currently listed contacts’ names, contact fields and notes. Photos, interaction
        history, Brem groups and follow-up dates are not included.
      </p>
      <label class="vcard-confirm">
        <input type="checkbox" checked={confirmed.value} onChange={(event) => (confirmed.value = event.currentTarget.checked)} />
        I understand this is an unencrypted contact copy.
      </label>
      <div class="contact-actions">
        <button
          type="button"
          class="contact-secondary"
          disabled={!confirmed.value || merging.value || listed.length === 0}
          onClick={() => void runExport()}
        >
          Export listed contacts as vCard
        </button>
      </div>
      {(error.value || (!merge.open.value && merge.error.value)) && (
        <p class="contact-error" role="alert">{error.value || merge.error.value}</p>
      )}
    </details>
  );
}
