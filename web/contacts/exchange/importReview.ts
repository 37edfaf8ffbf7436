// The import review: a chosen vCard file becomes review rows that the user
// checks and chooses from; nothing is saved until "Import". Lives only while
// the overview is open.

import { computed, signal } from '@preact/signals';
import { contactsFingerprint } from '../../data/ops/contactsImport';
import { NOTES_INBOX } from '../../data/ops/contacts';
import { messageOf, type EditorPorts } from '../ports';
import type { Problem } from './reader';
import { vcardFileText } from './fileText';
import { MAX_IMPORT_BYTES, prepareImportInSlices, type ReviewRow } from './prepare';

export interface ExchangePorts extends EditorPorts {
  flushBefore(): Promise<void>;
  download(name: string, type: string, text: string): void;
}

export type ImportPhase = 'closed' | 'reviewing' | 'importing';

export const FILE_TOO_LARGE = 'Choose a vCard file up to 1 MiB.';
const IMPORT_FAILED = 'Import failed. The review is still here.';

async function fileBytes(file: Blob): Promise<Uint8Array> {
  return new Uint8Array(await file.arrayBuffer());
}

export class ImportReview {
  readonly phase = signal<ImportPhase>('closed');
  readonly rows = signal<readonly ReviewRow[]>([]);
  readonly problems = signal<readonly Problem[]>([]);
  /** Problems of a refused file, shown under its message. */
  readonly refusedProblems = signal<readonly Problem[]>([]);
  readonly confirmed = signal(false);
  readonly error = signal('');
  readonly importable = computed(() => this.rows.value.filter((row) => row.selected && !row.error).length);
  private fingerprint = '';
  // Preparing a file takes several tasks; only the file chosen last may fill the review.
  private chosen = 0;

  constructor(
    private readonly ports: ExchangePorts,
    private readonly folder: () => string | null,
  ) {}

  /** Reads a chosen file into a review; a refusal shows on the error line. */
  async choose(file: File): Promise<void> {
    const turn = ++this.chosen;
    this.error.value = '';
    this.refusedProblems.value = [];
    try {
      await this.ports.flushBefore();
      if (file.size > MAX_IMPORT_BYTES) throw new Error(FILE_TOO_LARGE);
      const text = vcardFileText(await fileBytes(file));
      const state = this.ports.state();
      const prepared = await prepareImportInSlices(text, state);
      if (turn !== this.chosen) return;
      if (prepared.refusal) {
        this.refusedProblems.value = prepared.problems;
        throw new Error(prepared.refusal);
      }
      this.fingerprint = contactsFingerprint(state);
      this.rows.value = prepared.rows;
      this.problems.value = prepared.problems;
      this.confirmed.value = false;
      this.phase.value = 'reviewing';
    } catch (error) {
      if (turn === this.chosen) this.error.value = messageOf(error, 'Could not read this file.');
    }
  }

  toggle(index: number, selected: boolean): void {
    this.rows.value = this.rows.value.map((row, i) => (i === index && !row.error ? { ...row, selected } : row));
  }

  cancel(): void {
    this.chosen++;
    this.phase.value = 'closed';
    this.rows.value = [];
    this.problems.value = [];
    this.error.value = '';
    this.confirmed.value = false;
  }

  /** Imports the selected rows in one undoable change; a refusal keeps the review. */
  async importSelected(): Promise<boolean> {
    if (this.phase.peek() !== 'reviewing' || !this.confirmed.peek() || this.importable.peek() === 0) return false;
    this.phase.value = 'importing';
    this.error.value = '';
    try {
      await this.ports.flushBefore();
      const rows = this.rows.peek()
        .filter((row) => row.selected && !row.error)
        .map((row) => ({ id: `note:${crypto.randomUUID()}`, title: row.title, body: row.notes, details: row.details }));
      const outcome = await this.ports.dispatch('product.contacts.import', {
        expected: this.fingerprint, folder: this.folder() ?? NOTES_INBOX, rows,
      });
      if (!outcome.ok) throw new Error(outcome.message || IMPORT_FAILED);
      this.cancel();
      return true;
    } catch (error) {
      this.error.value = messageOf(error, IMPORT_FAILED);
      this.phase.value = 'reviewing';
      return false;
    }
  }
}
