import { describe, expect, it } from 'vitest';
import { checkDetails, detailsJson, emptyDetails, parseDetails, readDetails } from './details';
import type { ItemRec } from '../types';

const valid = { ...emptyDetails(), email: 'ana@example.com', birthday: '1990-05-17', tags: 'family, ski' };

describe('checkDetails', () => {
  it.each([
    ['not an object', null, 'Invalid record details'],
    ['a list', [], 'Invalid record details'],
    ['a text', 'ana', 'Invalid record details'],
    ['an unknown key', { ...valid, nickname: 'An' }, 'Unknown record detail'],
    ['an own __proto__ key', JSON.parse('{"__proto__": {"email": "x"}}'), 'Unknown record detail'],
    ['a missing key', { ...valid, phone: undefined }, 'Phone must be at most 300 characters'],
    ['a number', { ...valid, group: 3 }, 'Group must be at most 300 characters'],
    // length is checked for every field before any date
    ['a long address after a bad date', { ...valid, birthday: 'soon', address: 'x'.repeat(301) }, 'Address must be at most 300 characters'],
    ['a day that does not exist', { ...valid, birthday: '2023-02-29' }, 'Enter a valid birthday'],
    ['a date-time', { ...valid, lastContact: '2026-02-03T10:00:00' }, 'Enter a valid last in touch'],
    ['a short year', { ...valid, followUp: '26-02-03' }, 'Enter a valid follow up'],
  ])('refuses %s', (_name, value, message) => {
    expect(checkDetails(value)).toEqual({ ok: false, message });
  });

  it('accepts empty dates and 300 characters, and returns a copy in field order', () => {
    const input = { ...valid, birthday: '', address: 'x'.repeat(300) };
    const result = checkDetails(input);
    expect(result).toEqual({ ok: true, details: input });
    if (!result.ok) return;
    expect(result.details).not.toBe(input);
    expect(Object.keys(result.details)).toEqual(Object.keys(emptyDetails()));
  });
});

describe('parseDetails and readDetails', () => {
  const contact = (value: unknown) =>
    ({
      id: 'note:1', type: 'item', slug: 'ana', title: 'Ana', aliases: [], archived: null,
      created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual',
      body: { folder: 'folder:notes-inbox', properties: [{ id: 'kesto-product-details', name: 'Record details', type: 'text', value }] },
    }) as unknown as ItemRec;

  it('round-trips the stored JSON text', () => {
    expect(parseDetails(detailsJson(valid))).toEqual({ ok: true, details: valid });
  });

  it.each([
    ['', { ok: true, details: emptyDetails() }],
    ['{"email":', { ok: false, message: 'Invalid record details' }],
    ['{"email":"a"}', { ok: false, message: 'Phone must be at most 300 characters' }],
    [42, { ok: false, message: 'Invalid record details' }],
  ])('reads the stored value %j', (value, expected) => {
    expect(readDetails(contact(value))).toEqual(expected);
  });

  it('reads a note without the property as empty fields', () => {
    const { body: _body, ...plain } = contact('');
    expect(readDetails(plain)).toEqual({ ok: true, details: emptyDetails() });
  });
});
