// The contact overview's list: the contact set, search, the follow-up filter
// and the three sorts. Pure functions of the workspace state.
//
// Typing in the search box must stay within a frame at 10,000 contacts, so
// everything that does not depend on the query is prepared once per state:
// each contact's search text (cached per record object, so a change rebuilds
// only the records it touched) and the three sorted orders. A keystroke then
// costs one substring test per contact. Both sides are folded as titles are
// (accents, đ, ł, ß, ø, case), so "zuzek" finds Žužek; spaces stay as typed.

import { DETAIL_FIELDS, readDetails, emptyDetails } from '../data/contact/details';
import { memo } from '../data/memo';
import { foldLetters } from '../data/model/text';
import { roleOf } from '../data/records/folder';
import type { ContactDetails, ItemRec, Rec, WorkspaceState } from '../data/types';

export type ContactFilter = 'all' | 'due';
export type ContactSort = 'recent' | 'title' | 'date';

export const FILTERS: readonly { id: ContactFilter; label: string }[] = [
  { id: 'all', label: 'All contacts' },
  { id: 'due', label: 'Follow-ups due' },
];

export const SORTS: readonly { id: ContactSort; label: string }[] = [
  { id: 'recent', label: 'Last edited' },
  { id: 'title', label: 'Title A–Z' },
  { id: 'date', label: 'Newest created' },
];

/** What the overview needs of one contact, derived once per record. */
export interface ContactEntry {
  readonly rec: ItemRec;
  readonly id: string;
  /** The record's title, or null when it has none. */
  readonly title: string | null;
  readonly details: ContactDetails;
  /** Title, the nine fields in order and the note text, joined by spaces, accents and case folded. */
  readonly text: string;
}

export interface ListQuery {
  query: string;
  filter: ContactFilter;
  sort: ContactSort;
  /** A folder id; the inbox folder and none list every contact. */
  folder?: string | null | undefined;
  /** The device-local calendar date, YYYY-MM-DD. */
  today: string;
}

function isContact(rec: Rec): rec is ItemRec {
  const body = (rec as ItemRec).body;
  return rec.type === 'item' && typeof body === 'object' && body !== null && !rec.archived;
}

/** A contact's shown title: its own body title when it has one, else the record title. */
export function contactTitle(rec: ItemRec): string | null {
  const own = rec.body?.title;
  if (typeof own === 'string') return own;
  return typeof rec.title === 'string' ? rec.title : null;
}

interface Cached {
  body: string | undefined;
  entry: ContactEntry;
}

// Keyed by the record object: records are immutable, so an unchanged record
// keeps its entry across states; only its note text is compared again.
const entries = new WeakMap<Rec, Cached>();

export function contactEntry(rec: ItemRec, body: string | undefined): ContactEntry {
  const cached = entries.get(rec);
  if (cached && cached.body === body) return cached.entry;
  const read = readDetails(rec);
  // The loader refuses a document with bad details; an empty set is only a guard.
  const details = read.ok ? read.details : emptyDetails();
  const title = contactTitle(rec);
  const text = foldLetters([title ?? '', ...DETAIL_FIELDS.map((field) => details[field.key]), body ?? ''].join(' '));
  const entry: ContactEntry = { rec, id: rec.id, title, details, text };
  entries.set(rec, { body, entry });
  return entry;
}

/** Every contact of the workspace in workspace order. */
export function allContacts(state: WorkspaceState): readonly ContactEntry[] {
  return memo(state, 'contacts.all', (s) => {
    const list: ContactEntry[] = [];
    for (const rec of s.recs.values()) if (isContact(rec)) list.push(contactEntry(rec, s.bodies.get(rec.id)));
    return list;
  });
}

/** The contacts a folder lists: the inbox folder and no folder list them all. */
export function contactSet(state: WorkspaceState, folder?: string | null): readonly ContactEntry[] {
  const all = allContacts(state);
  if (!folder) return all;
  const rec = state.recs.get(folder);
  if (rec && roleOf(rec) === 'inbox') return all;
  return memo(state, `contacts.folder:${folder}`, () => all.filter((entry) => entry.rec.body?.folder === folder));
}

const collator = new Intl.Collator();

function newestFirst(a: string, b: string): number {
  return a < b ? 1 : a > b ? -1 : 0;
}

const comparators: Record<ContactSort, (a: ContactEntry, b: ContactEntry) => number> = {
  recent: (a, b) => newestFirst(String(a.rec.updated ?? ''), String(b.rec.updated ?? '')),
  title: (a, b) => collator.compare(a.title ?? '', b.title ?? ''),
  date: (a, b) => newestFirst(String(a.rec.created ?? ''), String(b.rec.created ?? '')),
};

/** The contact set in one sort; Array.prototype.sort is stable, so ties keep workspace order. */
export function sortedContacts(state: WorkspaceState, sort: ContactSort, folder?: string | null): readonly ContactEntry[] {
  return memo(state, `contacts.sorted:${sort}:${folder ?? ''}`, () => [...contactSet(state, folder)].sort(comparators[sort]));
}

export function isDue(details: ContactDetails, today: string): boolean {
  return details.followUp !== '' && details.followUp <= today;
}

interface LastSearch {
  needle: string;
  found: readonly ContactEntry[];
}

// The last search over each sorted list: typing on narrows it, so the next
// keystroke only tests the contacts that still matched.
const lastSearch = new WeakMap<readonly ContactEntry[], LastSearch>();

function search(sorted: readonly ContactEntry[], needle: string): readonly ContactEntry[] {
  const last = lastSearch.get(sorted);
  const pool = last && needle.includes(last.needle) ? last.found : sorted;
  const found = pool.filter((entry) => entry.text.includes(needle));
  lastSearch.set(sorted, { needle, found });
  return found;
}

/** The listed contacts for a view state, in list order. */
export function listContacts(state: WorkspaceState, view: ListQuery): readonly ContactEntry[] {
  const sorted = sortedContacts(state, view.sort, view.folder);
  const needle = view.query === '' ? '' : foldLetters(view.query);
  if (needle === '' && view.filter === 'all') return sorted;
  const matched = needle === '' ? sorted : search(sorted, needle);
  if (view.filter === 'all') return matched;
  const out: ContactEntry[] = [];
  for (const entry of matched) {
    if (isDue(entry.details, view.today)) out.push(entry);
  }
  return out;
}

/** The device's local calendar date (the follow-up filter and file names use it, not the app clock). */
export function localDay(date = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** The first character of the title upper-cased; "?" when the record has no title at all. */
export function initial(title: string | null): string {
  if (title === null) return '?';
  const first = [...title][0];
  return first === undefined ? '?' : first.toLocaleUpperCase();
}

/** Organisation, email and group joined by " · ", or the default line. */
export function subtitle(details: ContactDetails): string {
  const parts = [details.organisation, details.email, details.group].filter((part) => part !== '');
  return parts.length > 0 ? parts.join(' · ') : 'Contact details and relationship notes';
}
