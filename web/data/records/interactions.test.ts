import { describe, expect, it } from 'vitest';
import { note, person } from '../model/fixtures';
import type { NoteProperty } from '../types';
import { interactionProperty, readInteractions } from './interactions';
import { checkNoteProperties } from './properties';

const ID1 = '0b5f6a3e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';
const ID2 = '1b5f6a3e-1c2d-4e5f-9a9b-0c1d2e3f4a5b';
const ID3 = '2B5F6A3E-1C2D-4E5F-AA9B-0C1D2E3F4A5B';

function contact(properties: unknown[]) {
  return note('note:c', 'Ana', { body: { folder: 'folder:notes-inbox', properties: properties as NoteProperty[] } });
}

function raw(id: string, value: unknown): NoteProperty {
  return { id: `contact-interaction-${id}`, name: `Interaction ${id}`, type: 'text', value: JSON.stringify(value) };
}

describe('readInteractions', () => {
  it('lists newest first, equal dates by id, other properties ignored', () => {
    const rec = contact([
      { id: 'kesto-product-details', name: 'Record details', type: 'text', value: '{}' },
      interactionProperty({ id: ID2, date: '2026-03-01', channel: 'Call', note: 'b' }),
      interactionProperty({ id: ID3, date: '2026-03-05', channel: 'Meeting', note: 'c' }),
      interactionProperty({ id: ID1, date: '2026-03-01', channel: 'Other', note: 'a' }),
    ]);
    expect(readInteractions(rec).map((entry) => entry.id)).toEqual([ID3, ID1, ID2]);
  });

  it('reads nothing from a record without a body', () => {
    expect(readInteractions(person('person:a', 'A'))).toEqual([]);
  });

  it.each<[string, unknown[], string]>([
    ['a number property', [{ id: `contact-interaction-${ID1}`, name: 'x', type: 'number', value: 1 }], 'Invalid contact interaction'],
    ['text that is not JSON', [{ id: `contact-interaction-${ID1}`, name: 'x', type: 'text', value: '{' }], 'Invalid contact interaction'],
    ['an extra key', [raw(ID1, { id: ID1, date: '2026-03-01', channel: 'Call', note: 'x', mood: 'ok' })], 'Invalid contact interaction'],
    ['a bad channel', [raw(ID1, { id: ID1, date: '2026-03-01', channel: 'Fax', note: 'x' })], 'Invalid contact interaction'],
    ['a bad date', [raw(ID1, { id: ID1, date: '2026-02-30', channel: 'Call', note: 'x' })], 'Choose a valid date'],
    ['a blank note', [raw(ID1, { id: ID1, date: '2026-03-01', channel: 'Call', note: '  ' })], 'Describe the interaction'],
    ['a note over 2000 characters', [raw(ID1, { id: ID1, date: '2026-03-01', channel: 'Call', note: 'x'.repeat(2001) })], 'Describe the interaction'],
    ['another id inside', [raw(ID1, { id: ID2, date: '2026-03-01', channel: 'Call', note: 'x' })], 'Interaction identity mismatch'],
    [
      '61 entries',
      Array.from({ length: 61 }, (_, i) => {
        const id = `${String(i).padStart(8, '0')}-1c2d-4e5f-8a9b-0c1d2e3f4a5b`;
        return interactionProperty({ id, date: '2026-03-01', channel: 'Call', note: 'x' });
      }),
      'Keep up to 60 interactions per contact.',
    ],
  ])('refuses %s', (_label, properties, message) => {
    expect(() => readInteractions(contact(properties))).toThrow(message);
  });
});

describe('checkNoteProperties', () => {
  const text = (id: string, name: string, value: unknown = 'v') => ({ id, name, type: 'text', value });

  it.each<[string, unknown, string | null]>([
    ['an empty list', [], null],
    ['one of each type', [text('a', 'A'), { id: 'b', name: 'B', type: 'number', value: 2.5 }, { id: 'c', name: 'C', type: 'checkbox', value: false }, { id: 'd', name: 'D', type: 'date', value: '2024-02-29' }], null],
    ['101 properties', Array.from({ length: 101 }, (_, i) => text(`p${i}`, `P${i}`)), 'A note can have up to 100 properties'],
    ['not a list', {}, 'A note can have up to 100 properties'],
    ['a blank name', [text('a', '   ')], 'Give each property a unique name, up to 80 characters'],
    ['a name of 81 characters', [text('a', 'n'.repeat(81))], 'Give each property a unique name, up to 80 characters'],
    ['names equal ignoring case and blanks', [text('a', 'Email'), text('b', ' email ')], 'Give each property a unique name, up to 80 characters'],
    ['a repeated id', [text('a', 'A'), text('a', 'B')], 'Give each property a unique name, up to 80 characters'],
    ['an id of 81 characters', [text('i'.repeat(81), 'A')], 'Give each property a unique name, up to 80 characters'],
    ['text over 4000', [text('a', 'A', 'x'.repeat(4001))], 'Enter a valid property value'],
    ['an infinite number', [{ id: 'a', name: 'A', type: 'number', value: Infinity }], 'Enter a valid property value'],
    ['a date that is not a day', [{ id: 'a', name: 'A', type: 'date', value: '2025-02-29' }], 'Enter a valid property value'],
    ['an unknown type', [{ id: 'a', name: 'A', type: 'color', value: 'red' }], 'Enter a valid property value'],
  ])('%s → %j', (_label, list, message) => {
    expect(checkNoteProperties(list)).toBe(message);
  });
});
