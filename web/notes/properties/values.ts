// Reading what the user typed into a property of each type, and showing a
// stored value back. The data layer checks the list again when it is
// written; reading here first lets the form refuse a wrong value under its
// field while keeping the typed text.

import { isDay } from '../../data/clock';
import { isReservedProperty } from '../../data/ops/noteProperties';
import type { ItemRec, NoteProperty } from '../../data/types';

export type PropertyType = NoteProperty['type'];

export const PROPERTY_TYPES: readonly { type: PropertyType; label: string }[] = [
  { type: 'text', label: 'Text' },
  { type: 'number', label: 'Number' },
  { type: 'date', label: 'Date' },
  { type: 'checkbox', label: 'Checkbox' },
];

export const BAD_VALUE = 'Enter a valid property value';
export const BAD_NAME = 'Give each property a unique name, up to 80 characters';

const MAX_TEXT = 4000;
const NUMBER_FORM = /^[-+]?(\d+([.,]\d*)?|[.,]\d+)(e[-+]?\d+)?$/i;

export type ReadValue = { ok: true; value: NoteProperty['value'] } | { ok: false; message: string };

/** The stored value for what was typed into a property of this type. */
export function readValue(type: PropertyType, typed: string | boolean): ReadValue {
  if (type === 'checkbox') return typeof typed === 'boolean' ? { ok: true, value: typed } : { ok: false, message: BAD_VALUE };
  const text = String(typed);
  switch (type) {
    case 'text':
      return text.length <= MAX_TEXT ? { ok: true, value: text } : { ok: false, message: BAD_VALUE };
    case 'number': {
      const trimmed = text.trim();
      const value = Number(trimmed.replace(',', '.'));
      return NUMBER_FORM.test(trimmed) && Number.isFinite(value) ? { ok: true, value } : { ok: false, message: BAD_VALUE };
    }
    case 'date': {
      const trimmed = text.trim();
      return isDay(trimmed) ? { ok: true, value: trimmed } : { ok: false, message: BAD_VALUE };
    }
    default:
      return { ok: false, message: BAD_VALUE };
  }
}

/** The text an editor starts from for a stored value. */
export function valueText(property: Pick<NoteProperty, 'type' | 'value'>): string {
  return property.type === 'checkbox' ? '' : String(property.value);
}

/** Whether a name can be given to a property: trimmed, not empty, at most 80 characters, unused by the others. */
export function nameProblem(name: string, others: readonly NoteProperty[]): string | null {
  const key = name.trim().toLowerCase();
  if (!key || name.trim().length > 80) return BAD_NAME;
  return others.some((p) => p.name.trim().toLowerCase() === key) ? BAD_NAME : null;
}

/** The address a text value opens, when the value is a web or mail address. */
export function linkOf(property: Pick<NoteProperty, 'type' | 'value'>): string | null {
  if (property.type !== 'text' || typeof property.value !== 'string') return null;
  const text = property.value.trim();
  if (/\s/.test(text)) return null;
  if (/^https?:\/\/[^\s/]/i.test(text)) return text;
  if (/^www\.[^\s/]+\.[a-z]{2,}/i.test(text)) return `https://${text}`;
  if (/^mailto:[^\s@]+@[^\s@]+$/i.test(text)) return text;
  return null;
}

/** The properties a person edits: the contact details and interactions are edited by their own forms. */
export function userProperties(note: ItemRec): NoteProperty[] {
  return (note.body?.properties ?? []).filter((p) => !isReservedProperty(p.id));
}
