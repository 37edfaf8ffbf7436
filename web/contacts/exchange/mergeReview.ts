// The merge review of one suggested pair: one choice per contact field, a
// confirmation, and `rovivi.contacts.merge` against the pair as it was when
// the review opened.

import { signal } from '@preact/signals';
import { DETAIL_FIELDS, emptyDetails, readDetails, type DetailKey } from '../../data/contact/details';
import { mergeFingerprint, mergeLimitProblem } from '../../data/ops/contactsImport';
import { isNote, noteTitle } from '../../data/ops/contacts';
import type { ContactDetails, ItemRec } from '../../data/types';
import { messageOf } from '../ports';
import type { ExchangePorts } from './importReview';

export type MergeChoice = 'keep' | 'source';

export interface MergeSide {
  id: string;
  title: string;
  details: ContactDetails;
}

export interface OpenMerge {
  keep: MergeSide;
  source: MergeSide;
  expected: string;
  /** A limit the merge would pass; shown at once, before anyone confirms. */
  limit: string;
}

function side(rec: ItemRec): MergeSide {
  const read = readDetails(rec);
  return { id: rec.id, title: noteTitle(rec) || 'Unnamed contact', details: read.ok ? read.details : emptyDetails() };
}

const allKeep = (): Record<DetailKey, MergeChoice> =>
  Object.fromEntries(DETAIL_FIELDS.map(({ key }) => [key, 'keep'])) as Record<DetailKey, MergeChoice>;

export class MergeReview {
  readonly open = signal<OpenMerge | null>(null);
  readonly choices = signal<Record<DetailKey, MergeChoice>>(allKeep());
  readonly confirmed = signal(false);
  readonly merging = signal(false);
  readonly error = signal('');

  constructor(private readonly ports: ExchangePorts) {}

  async start(keepId: string, sourceId: string): Promise<void> {
    this.error.value = '';
    try {
      await this.ports.flushBefore();
    } catch (error) {
      this.error.value = messageOf(error, 'Could not save your changes.');
      return;
    }
    const state = this.ports.state();
    const keep = state.recs.get(keepId);
    const source = state.recs.get(sourceId);
    if (!isNote(keep) || !isNote(source)) {
      this.error.value = 'Choose two active contacts';
      return;
    }
    this.open.value = {
      keep: side(keep), source: side(source),
      expected: mergeFingerprint(state, keepId, sourceId),
      limit: mergeLimitProblem(keep, source) ?? '',
    };
    this.choices.value = allKeep();
    this.confirmed.value = false;
  }

  choose(key: DetailKey, choice: MergeChoice): void {
    this.choices.value = { ...this.choices.value, [key]: choice };
  }

  close(): void {
    this.open.value = null;
    this.error.value = '';
    this.confirmed.value = false;
  }

  async merge(): Promise<boolean> {
    const open = this.open.peek();
    if (!open || !this.confirmed.peek() || this.merging.peek()) return false;
    this.merging.value = true;
    this.error.value = '';
    try {
      await this.ports.flushBefore();
      const outcome = await this.ports.dispatch(
        'rovivi.contacts.merge',
        { keep: open.keep.id, source: open.source.id, expected: open.expected, fields: { ...this.choices.peek() } },
        { toast: true },
      );
      if (!outcome.ok) throw new Error(outcome.message || 'Could not merge these contacts.');
      this.close();
      return true;
    } catch (error) {
      this.error.value = messageOf(error, 'Could not merge these contacts.');
      return false;
    } finally {
      this.merging.value = false;
    }
  }
}
