import { describe, expect, it } from 'vitest';
import { checkNoteProperties } from '../../data/records/properties';
import { BAD_VALUE, linkOf, readValue, type PropertyType } from './values';

describe('reading a typed property value', () => {
  it.each<[PropertyType, string | boolean, unknown]>([
    ['text', 'Kesto d.o.o.', 'Kesto d.o.o.'],
    ['text', '', ''],
    ['number', ' 42 ', 42],
    ['number', '-1.5', -1.5],
    ['number', '3,25', 3.25],
    ['number', '2e3', 2000],
    ['date', '2024-02-29', '2024-02-29'],
    ['date', ' 2024-12-01 ', '2024-12-01'],
    ['checkbox', true, true],
    ['checkbox', false, false],
  ])('%s %j reads as %j', (type, typed, value) => {
    expect(readValue(type, typed)).toEqual({ ok: true, value });
  });

  // Each value the form refuses is one the stored list would refuse too, so nothing reaches the operation.
  it.each<[PropertyType, string | boolean]>([
    ['text', 'x'.repeat(4001)],
    ['number', 'twelve'],
    ['number', ''],
    ['number', '12 kg'],
    ['number', '1e999'],
    ['number', '0x10'],
    ['number', 'Infinity'],
    ['date', '2024-02-30'],
    ['date', '2023-02-29'],
    ['date', '17. 3. 2024'],
    ['date', ''],
    ['checkbox', 'yes'],
  ])('%s %j is refused with the rule\'s message', (type, typed) => {
    expect(readValue(type, typed)).toEqual({ ok: false, message: BAD_VALUE });
    const stored = { id: 'p1', name: 'P', type, value: typed };
    expect(checkNoteProperties([stored])).toBe(BAD_VALUE);
  });
});

describe('a text value that is an address', () => {
  it.each([
    ['https://example.com/ana', 'https://example.com/ana'],
    ['  http://example.com  ', 'http://example.com'],
    ['www.example.com', 'https://www.example.com'],
    ['mailto:ana@example.com', 'mailto:ana@example.com'],
    ['see https://example.com', null],
    ['javascript:alert(1)', null],
    ['https://', null],
    ['example', null],
  ])('%j opens %j', (value, link) => {
    expect(linkOf({ type: 'text', value })).toBe(link);
  });

  it('is never taken from a number or a date', () => {
    expect(linkOf({ type: 'date', value: '2024-01-01' })).toBeNull();
  });
});
