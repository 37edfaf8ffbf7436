// The kinds table: labels, icons, home folders and the generic fields of
// every kind of record. It drives generic property editing.

import { LABEL_COLORS } from '../records/place';
import type { KindName } from '../types';

export type FieldKind =
  | 'text' | 'longtext' | 'email' | 'phone' | 'url' | 'number' | 'money' | 'date' | 'datetime'
  | 'daterange' | 'time' | 'bool' | 'tags' | 'select' | 'relation' | 'computed';

export interface FieldDef {
  key: string;
  label: string;
  kind: FieldKind;
  placeholder?: string;
  options?: readonly string[];
  /** "categories": the settings categories. */
  dynamicOptions?: 'categories';
  /** Allowed target types of a relation. */
  to?: readonly string[];
  many?: boolean;
  unit?: string;
  readonly?: boolean;
  context?: false;
}

export interface RecordKind {
  type: KindName;
  kind: 'page' | 'record' | 'system';
  label: string;
  plural: string;
  icon: string;
  tree?: 'notes' | 'wiki';
  homeRole?: string;
  /** Field keys always shown, in this order. */
  shown: readonly string[];
  fields: readonly FieldDef[];
}

type FieldSpec = Omit<FieldDef, 'label'> & { label?: string };

// Labels default to the key with its first letter capitalised.
function field(def: FieldSpec): FieldDef {
  return { ...def, label: def.label ?? def.key.charAt(0).toUpperCase() + def.key.slice(1) };
}

const PAGE_TARGETS = ['item', 'topic', 'person', 'org', 'place', 'project'] as const;

const KINDS: readonly RecordKind[] = [
  {
    type: 'note', kind: 'page', label: 'Contact', plural: 'Contacts', icon: 'note', tree: 'notes', homeRole: 'inbox',
    shown: [],
    fields: [
      field({ key: 'event', kind: 'relation', to: ['event'] }),
      field({ key: 'date', kind: 'date', readonly: true }),
    ],
  },
  {
    type: 'topic', kind: 'page', label: 'Wiki page', plural: 'Wiki pages', icon: 'file', tree: 'wiki', homeRole: 'topics',
    shown: [],
    fields: [field({ key: 'sources', kind: 'relation', many: true, to: PAGE_TARGETS })],
  },
  {
    type: 'person', kind: 'page', label: 'Person', plural: 'Rovivi', icon: 'user', tree: 'wiki', homeRole: 'people',
    shown: ['email', 'phone', 'address'],
    fields: [
      field({ key: 'email', kind: 'email', placeholder: 'Add email…' }),
      field({ key: 'phone', kind: 'phone', placeholder: 'Add phone…' }),
      field({ key: 'address', kind: 'text', placeholder: 'Add address…' }),
      field({ key: 'org', label: 'Organization', kind: 'relation', to: ['org'] }),
      field({ key: 'role', kind: 'text' }),
      field({ key: 'language', kind: 'select', options: ['Slovenian', 'English', 'Serbian', 'Croatian', 'German', 'Lithuanian'] }),
      field({ key: 'channel', kind: 'select', options: ['WhatsApp', 'Viber', 'Email', 'SMS'] }),
      field({ key: 'country', kind: 'text' }),
      field({ key: 'tags', kind: 'tags' }),
      field({ key: 'handle', kind: 'text', readonly: true }),
    ],
  },
  {
    type: 'org', kind: 'page', label: 'Organization', plural: 'Organizations', icon: 'building', tree: 'wiki', homeRole: 'orgs',
    shown: ['address', 'taxId', 'email'],
    fields: [
      field({ key: 'address', kind: 'text', placeholder: 'Add address…' }),
      field({ key: 'taxId', label: 'Tax / VAT ID', kind: 'text', placeholder: 'Add tax ID…' }),
      field({ key: 'email', kind: 'email', placeholder: 'Add email…' }),
      field({ key: 'website', kind: 'url' }),
      field({ key: 'phone', kind: 'phone' }),
      field({ key: 'paymentTerms', label: 'Payment terms', kind: 'number', unit: 'days' }),
      field({ key: 'defaultCategory', label: 'Default category', kind: 'select', dynamicOptions: 'categories' }),
      field({ key: 'related', label: 'Related organization', kind: 'relation', to: ['org'] }),
      field({ key: 'short', label: 'Short name', kind: 'text' }),
      field({ key: 'kind', kind: 'select', options: ['Company', 'Sole proprietor', 'Public body', 'Own company'] }),
      field({ key: 'handle', kind: 'text', readonly: true }),
    ],
  },
  {
    type: 'place', kind: 'page', label: 'Place', plural: 'Places', icon: 'house', tree: 'wiki', homeRole: 'wiki-places',
    shown: ['kind', 'address'],
    fields: [
      field({ key: 'kind', kind: 'select', options: ['Short-term rental', 'Long-term rental', 'Home', 'Other'] }),
      field({ key: 'address', kind: 'text', placeholder: 'Add address…' }),
      field({ key: 'unit', kind: 'text' }),
      field({ key: 'listingName', label: 'Listing name', kind: 'text' }),
      field({ key: 'listingUrl', label: 'Listing URL', kind: 'url' }),
      field({ key: 'liveSince', label: 'Live since', kind: 'date' }),
      field({ key: 'sharedMeters', label: 'Shared meters', kind: 'bool' }),
      field({ key: 'utilitiesToTenant', label: 'Utilities to tenant', kind: 'bool' }),
      field({ key: 'monthlyBills', label: 'Expected monthly bills', kind: 'tags' }),
      field({ key: 'color', label: 'Colour', kind: 'select', options: LABEL_COLORS }),
      field({ key: 'tag', kind: 'text', readonly: true }),
    ],
  },
  {
    type: 'project', kind: 'page', label: 'Project', plural: 'Projects', icon: 'box', tree: 'wiki', homeRole: 'wiki-projects',
    shown: ['client', 'status', 'repo', 'rate'],
    fields: [
      field({ key: 'client', kind: 'relation', to: ['org'] }),
      field({ key: 'status', kind: 'select', options: ['Active', 'Paused', 'Done'] }),
      field({ key: 'repo', kind: 'url', placeholder: 'Add repo URL or path…' }),
      field({ key: 'rate', label: 'Hourly rate', kind: 'money', unit: '/ h', placeholder: 'Add rate…' }),
      field({ key: 'color', label: 'Colour', kind: 'select', options: LABEL_COLORS }),
      field({ key: 'tag', kind: 'text', readonly: true }),
    ],
  },
  {
    type: 'todo', kind: 'record', label: 'Todo', plural: 'Todos', icon: 'check',
    shown: ['day', 'time', 'context', 'reminder'],
    fields: [
      field({ key: 'day', kind: 'date' }),
      field({ key: 'time', kind: 'time' }),
      field({ key: 'context', kind: 'relation', to: ['project', 'place'] }),
      field({ key: 'reminder', kind: 'computed' }),
      field({ key: 'duration', kind: 'number', unit: 'min' }),
      field({ key: 'deadline', kind: 'date' }),
      field({ key: 'repeat', kind: 'select', options: ['daily', 'weekly', 'monthly', 'yearly'] }),
      field({ key: 'people', kind: 'relation', many: true, to: ['person'] }),
      field({ key: 'about', kind: 'relation', to: ['note', 'topic', 'person', 'org', 'place', 'project', 'event'] }),
      field({ key: 'notes', label: 'Contacts', kind: 'longtext' }),
      field({ key: 'status', kind: 'select', options: ['todo', 'doing', 'waiting', 'done'], readonly: true }),
      field({ key: 'project', kind: 'relation', to: ['project'], readonly: true }),
    ],
  },
  {
    type: 'event', kind: 'record', label: 'Event', plural: 'Events', icon: 'calendar',
    shown: ['start', 'end', 'calendar', 'location'],
    fields: [
      field({ key: 'start', kind: 'datetime', readonly: true }),
      field({ key: 'end', kind: 'datetime', readonly: true }),
      field({ key: 'calendar', kind: 'text', readonly: true }),
      field({ key: 'location', kind: 'text', readonly: true }),
    ],
  },
  { type: 'item', kind: 'record', label: 'Item', plural: 'Items', icon: 'check', shown: [], fields: [] },
  { type: 'folder', kind: 'system', label: 'Folder', plural: 'Folders', icon: 'folder', shown: [], fields: [] },
  { type: 'settings', kind: 'system', label: 'Settings', plural: 'Settings', icon: 'settings', shown: [], fields: [] },
];

const BY_TYPE: ReadonlyMap<string, RecordKind> = new Map(KINDS.map((entry) => [entry.type, entry]));

/**
 * Every entry of the kinds table, in its fixed order. Kept for the record pages'
 * generic property editor and the page-creation menu, which read it next.
 */
export function recordKinds(): readonly RecordKind[] {
  return KINDS;
}

/** The kinds-table entry of a kind (note, todo, event or a record type). */
export function recordKind(kind: string): RecordKind | undefined {
  return BY_TYPE.get(kind);
}

/** The page types: the kinds under which pages are created ("note" included). */
export const PAGE_TYPES: readonly string[] = ['note', 'topic', 'person', 'org', 'place', 'project'];
// Stored records that are pages (notes are stored as items).
const STORED_PAGE_TYPES: ReadonlySet<string> = new Set(['topic', 'person', 'org', 'place', 'project']);

export function isPageType(type: string): boolean {
  return PAGE_TYPES.includes(type);
}

/** True for a stored page type: topic, person, org, place, project. */
export function isStoredPageType(type: string): boolean {
  return STORED_PAGE_TYPES.has(type);
}
