// The nine contact fields of a contact, kept as JSON in one note property.

import { isDay } from '../clock';
import { isObject, own } from '../objects';
import { DETAILS_PROPERTY_ID, DETAILS_PROPERTY_NAME } from '../records/properties';
import type { ContactDetails, NoteProperty, Rec } from '../types';

export { DETAILS_PROPERTY_ID, DETAILS_PROPERTY_NAME };

export type DetailKey = keyof ContactDetails;
export type DetailKind = 'email' | 'text' | 'date';

export interface DetailField {
  key: DetailKey;
  label: string;
  kind: DetailKind;
}

/** The fields in the order of the form, the grid, the CSV columns and the stored JSON. */
export const DETAIL_FIELDS: readonly DetailField[] = [
  { key: 'email', label: 'Email', kind: 'email' },
  { key: 'phone', label: 'Phone', kind: 'text' },
  { key: 'organisation', label: 'Organisation', kind: 'text' },
  { key: 'group', label: 'Group', kind: 'text' },
  { key: 'birthday', label: 'Birthday', kind: 'date' },
  { key: 'lastContact', label: 'Last in touch', kind: 'date' },
  { key: 'followUp', label: 'Follow up', kind: 'date' },
  { key: 'address', label: 'Address', kind: 'text' },
  { key: 'tags', label: 'Tags', kind: 'text' },
];

export const MAX_DETAIL_LENGTH = 300;

const KEYS: ReadonlySet<string> = new Set(DETAIL_FIELDS.map((field) => field.key));

export type DetailsResult = { ok: true; details: ContactDetails } | { ok: false; message: string };

export function emptyDetails(): ContactDetails {
  return {
    email: '', phone: '', organisation: '', group: '', birthday: '',
    lastContact: '', followUp: '', address: '', tags: '',
  };
}

/** Checks a details object; the result is a fresh copy in field order. */
export function checkDetails(value: unknown): DetailsResult {
  if (!isObject(value)) return { ok: false, message: 'Invalid record details' };
  // Own keys only: a "__proto__" key from parsed JSON is an unknown key, not a prototype.
  for (const key of Object.keys(value)) {
    if (!KEYS.has(key)) return { ok: false, message: 'Unknown record detail' };
  }
  const details = emptyDetails();
  for (const { key, label } of DETAIL_FIELDS) {
    const field = own(value, key);
    if (typeof field !== 'string' || field.length > MAX_DETAIL_LENGTH) {
      return { ok: false, message: `${label} must be at most ${MAX_DETAIL_LENGTH} characters` };
    }
    details[key] = field;
  }
  for (const { key, label, kind } of DETAIL_FIELDS) {
    if (kind === 'date' && details[key] !== '' && !isDay(details[key])) {
      return { ok: false, message: `Enter a valid ${label.toLowerCase()}` };
    }
  }
  return { ok: true, details };
}

/** Reads a stored property value: the empty text is all fields empty; bad JSON is "Invalid record details". */
export function parseDetails(text: string): DetailsResult {
  if (text === '') return { ok: true, details: emptyDetails() };
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { ok: false, message: 'Invalid record details' };
  }
  return checkDetails(value);
}

/** The JSON text of details, keys in field order. */
export function detailsJson(details: ContactDetails): string {
  const ordered: Record<string, string> = {};
  for (const { key } of DETAIL_FIELDS) ordered[key] = details[key];
  return JSON.stringify(ordered);
}

export function detailsProperty(details: ContactDetails): NoteProperty {
  return { id: DETAILS_PROPERTY_ID, name: DETAILS_PROPERTY_NAME, type: 'text', value: detailsJson(details) };
}

/** The stored details property of a record, if it has one. */
export function detailsPropertyOf(rec: Rec): NoteProperty | undefined {
  const body = (rec as { body?: unknown }).body;
  if (typeof body !== 'object' || body === null) return undefined;
  const properties = (body as { properties?: unknown }).properties;
  if (!Array.isArray(properties)) return undefined;
  return properties.find(
    (property): property is NoteProperty =>
      typeof property === 'object' && property !== null && (property as { id?: unknown }).id === DETAILS_PROPERTY_ID,
  );
}

/**
 * A record's contact details: its stored details, or all fields empty when it
 * has none. A stored value that fails the rules gives the failure.
 */
export function readDetails(rec: Rec): DetailsResult {
  const property = detailsPropertyOf(rec);
  if (!property) return { ok: true, details: emptyDetails() };
  if (typeof property.value !== 'string') return { ok: false, message: 'Invalid record details' };
  return parseDetails(property.value);
}
