// Import preparation: one review row per parsed card, with the details the
// contact will get, its notes text, warnings, row error and a possible
// duplicate among the workspace's contacts and the file's earlier rows.

import { emptyDetails, readDetails } from '../../data/contact/details';
import { cached, memo } from '../../data/memo';
import { runAtOnce, runInSlices, type YieldTask } from '../../core/tasks/slices';
import { isNote, mustDetails, noteTitle } from '../../data/ops/contacts';
import type { ContactDetails, WorkspaceState } from '../../data/types';
import { readingVCards, type CardEntry, type ParsedCard, type Problem } from './reader';

export const MAX_IMPORT_BYTES = 1_048_576;
export const MAX_IMPORT_CARDS = 200;
const MAX_TITLE = 200;
// A contact's text is limited when it is created; a card over it gets its own error.
const MAX_NOTES_TEXT = 400_000;

export const TOO_LARGE = 'Import up to 200 contacts and 1 MiB per file. Split the source export and try again; no contacts were imported.';
export const NO_CONTACTS = 'This file holds no contacts (no BEGIN:VCARD … END:VCARD card could be read); nothing was imported.';
const PREFERRED_WARNING = 'The preferred contact method is in the main field. All parsed values and labels are retained in Notes.';
const YEARLESS_WARNING = 'Birthday without a year is kept in Notes.';

export interface ReviewRow {
  /** The physical line where the card began. */
  line: number;
  title: string;
  notes: string;
  details: ContactDetails;
  warnings: string[];
  error: string;
  duplicate: string;
  selected: boolean;
}

export interface PreparedImport {
  rows: ReviewRow[];
  problems: Problem[];
  /** Why the whole file is refused ("" when it is not). */
  refusal: string;
}

function preferredValue(entries: readonly CardEntry[]): string {
  return (entries.find((entry) => entry.preferred) ?? entries[0])?.value ?? '';
}

function entryLines(word: string, entries: readonly CardEntry[]): string[] {
  return entries.map((entry) => `${word}${entry.label ? ` (${entry.label})` : ''}: ${entry.value}`);
}

function notesText(card: ParsedCard): string {
  const pieces = [
    card.note ?? '',
    ...entryLines('Email', card.emails),
    ...entryLines('Phone', card.phones),
    ...entryLines('Address', card.addresses),
    ...entryLines('Website', card.urls),
    card.title ? `Role: ${card.title}` : '',
    card.birthday ? `Birthday: ${card.birthday}` : '',
    card.anniversary ? `Anniversary: ${card.anniversary}` : '',
  ];
  return pieces.filter((piece) => piece !== '').join('\n\n');
}

function cardDetails(card: ParsedCard): ContactDetails {
  return {
    ...emptyDetails(),
    email: preferredValue(card.emails),
    phone: preferredValue(card.phones),
    address: preferredValue(card.addresses),
    organisation: card.org ?? '',
    birthday: card.birthday && !card.birthday.startsWith('--') ? card.birthday : '',
    tags: card.categories.join(', '),
  };
}

function warningsOf(card: ParsedCard): string[] {
  const warnings: string[] = [];
  if (card.dropped.length > 0) warnings.push(`Not imported: ${[...new Set(card.dropped)].join(', ')}`);
  if (card.emails.length > 1 || card.phones.length > 1 || card.addresses.length > 1) warnings.push(PREFERRED_WARNING);
  if (card.birthday?.startsWith('--')) warnings.push(YEARLESS_WARNING);
  return warnings;
}

function rowError(title: string, details: ContactDetails, notes: string): string {
  if (title.trim() === '' || title.length > MAX_TITLE) return 'A contact name must contain 1–200 characters';
  if (notes.length > MAX_NOTES_TEXT) return 'The notes of this contact are longer than 400,000 characters, so it cannot be imported';
  try {
    mustDetails(details);
    return '';
  } catch (error) {
    return error instanceof Error ? error.message : 'Invalid record details';
  }
}

const digitsOf = (text: string) => text.replace(/\D/g, '');
const folded = (text: string) => text.trim().toLowerCase();

/** The first contact (by index) with an e-mail, phone digits or title, each key holding its first owner. */
class DuplicateIndex {
  private readonly emails = new Map<string, { at: number; title: string }>();
  private readonly phones = new Map<string, { at: number; title: string }>();
  private readonly titles = new Map<string, { at: number; title: string }>();
  private count = 0;

  add(title: string, details: ContactDetails): void {
    const entry = { at: this.count++, title: title || 'Unnamed contact' };
    const email = folded(details.email);
    const phone = digitsOf(details.phone);
    const name = folded(title);
    if (email && !this.emails.has(email)) this.emails.set(email, entry);
    if (phone && !this.phones.has(phone)) this.phones.set(phone, entry);
    if (name && !this.titles.has(name)) this.titles.set(name, entry);
  }

  find(title: string, details: ContactDetails): string {
    const email = folded(details.email);
    const phone = digitsOf(details.phone);
    const name = folded(title);
    const found = [
      email ? this.emails.get(email) : undefined,
      phone ? this.phones.get(phone) : undefined,
      name ? this.titles.get(name) : undefined,
    ].filter((entry) => entry !== undefined);
    if (found.length === 0) return '';
    return found.reduce((first, entry) => (entry.at < first.at ? entry : first)).title;
  }
}

const INDEX_KEY = 'contacts.importDuplicates';

/** The duplicate index of the workspace's contacts, built a contact per step unless this state already has one. */
function* workspaceIndex(state: WorkspaceState): Generator<void, DuplicateIndex> {
  const known = cached<DuplicateIndex>(state, INDEX_KEY);
  if (known) return known;
  const index = new DuplicateIndex();
  for (const rec of state.recs.values()) {
    if (!isNote(rec)) continue;
    const read = readDetails(rec);
    index.add(noteTitle(rec), read.ok ? read.details : emptyDetails());
    yield;
  }
  return memo(state, INDEX_KEY, () => index);
}

/** Preparing a review, a line of the file, a workspace contact or a card per step. */
function* preparing(text: string, state: WorkspaceState): Generator<void, PreparedImport> {
  const read = yield* readingVCards(text, MAX_IMPORT_BYTES, MAX_IMPORT_CARDS);
  if (read.truncated) return { rows: [], problems: read.problems, refusal: TOO_LARGE };
  // The workspace's contacts come before the file's rows, so a match there wins.
  const existing = yield* workspaceIndex(state);
  const earlierRows = new DuplicateIndex();
  const rows: ReviewRow[] = [];
  for (const [i, card] of read.cards.entries()) {
    const title = card.fn;
    const details = cardDetails(card);
    const notes = notesText(card);
    const error = rowError(title, details, notes);
    const duplicate = existing.find(title, details) || earlierRows.find(title, details);
    if (!error) earlierRows.add(title, details);
    rows.push({
      line: read.cardLines[i] ?? 0,
      title, notes, details, warnings: warningsOf(card), error, duplicate,
      selected: !error && !duplicate,
    });
    yield;
  }
  return { rows, problems: read.problems, refusal: rows.length === 0 ? NO_CONTACTS : '' };
}

/** Review rows and problems for a vCard text, against the workspace's contacts. */
export function prepareImport(text: string, state: WorkspaceState): PreparedImport {
  return runAtOnce(preparing(text, state));
}

/** `prepareImport` in slices, so that the page stays responsive while a chosen file is read. */
export function prepareImportInSlices(text: string, state: WorkspaceState, pause?: YieldTask): Promise<PreparedImport> {
  return runInSlices(preparing(text, state), pause);
}
