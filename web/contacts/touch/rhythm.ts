// The keep-in-touch rhythm of a contact: how often the user means to be in
// touch. Stored as one ordinary note property under an id of our own, so the
// nine contact fields stay nine and backups carry it like any property.

import { addDays, addMonths } from '../../data/clock';
import { KEEP_IN_TOUCH } from '../../data/records/person';
import type { ItemRec, NoteProperty } from '../../data/types';

export type Rhythm = (typeof KEEP_IN_TOUCH)[number];

export const RHYTHM_PROPERTY_ID = 'rovivi-touch-rhythm';
export const RHYTHM_PROPERTY_NAME = 'Keep in touch';

/** The choices in menu order; the empty id is "None". */
export const RHYTHMS: readonly { id: Rhythm | ''; label: string }[] = [
  { id: '', label: 'None' },
  { id: '2w', label: 'Every 2 weeks' },
  { id: '1m', label: 'Every month' },
  { id: '3m', label: 'Every 3 months' },
  { id: '6m', label: 'Every 6 months' },
  { id: '1y', label: 'Every year' },
];

const KNOWN: ReadonlySet<string> = new Set(KEEP_IN_TOUCH);

export function isRhythm(value: unknown): value is Rhythm {
  return typeof value === 'string' && KNOWN.has(value);
}

/** The stored rhythm property of a contact, or null. */
export function rhythmProperty(rec: ItemRec): NoteProperty | null {
  return rec.body?.properties?.find((property) => property.id === RHYTHM_PROPERTY_ID) ?? null;
}

/** The contact's rhythm; a value edited into something else in the properties panel reads as none. */
export function readRhythm(rec: ItemRec): Rhythm | null {
  const value = rhythmProperty(rec)?.value;
  return isRhythm(value) ? value : null;
}

/** The day by which the next contact is due: the last one plus the rhythm (month ends clamp). */
export function nextTouchDay(lastContact: string, rhythm: Rhythm): string {
  switch (rhythm) {
    case '2w':
      return addDays(lastContact, 14);
    case '1m':
      return addMonths(lastContact, 1);
    case '3m':
      return addMonths(lastContact, 3);
    case '6m':
      return addMonths(lastContact, 6);
    case '1y':
      return addMonths(lastContact, 12);
  }
}

/** The `notes.property.set` arguments that give the contact this rhythm, or null when it already has it. */
export function rhythmCall(rec: ItemRec, rhythm: Rhythm | null): Record<string, unknown> | null {
  const base = rhythmProperty(rec);
  if (readRhythm(rec) === rhythm && (rhythm !== null || base === null)) return null;
  const property: NoteProperty | null =
    rhythm === null ? null : { id: RHYTHM_PROPERTY_ID, name: base?.name ?? RHYTHM_PROPERTY_NAME, type: 'text', value: rhythm };
  return { id: rec.id, key: RHYTHM_PROPERTY_ID, base, property };
}
