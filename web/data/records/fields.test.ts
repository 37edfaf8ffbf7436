import { describe, expect, it } from 'vitest';
import { note, person } from '../ops/executor.fixture';
import type { Rec } from '../types';
import { fieldsOf, withFields } from './fields';

describe('withFields', () => {
  const base = { ...person('person:ana', 'Ana', { role: 'Editor' }), legacy: 'kept' } as Rec;

  it.each([
    ['adds a field', { org: 'org:acme' }, { org: 'org:acme', role: 'Editor' }],
    ['replaces a field', { role: 'Owner' }, { role: 'Owner' }],
    ['removes a field given as undefined', { role: undefined }, { role: undefined }],
    ['leaves a field it is not given', {}, { role: 'Editor' }],
  ])('%s and keeps fields nobody names', (_, fields, expected) => {
    const next = fieldsOf(withFields(base, fields));
    for (const [key, value] of Object.entries(expected)) expect(next[key]).toEqual(value);
    expect(next.legacy).toBe('kept');
  });

  it('removes the key itself, not only its value, and leaves the record it was given as it was', () => {
    const before = structuredClone(base);
    const next = withFields(base, { role: undefined });
    expect(Object.hasOwn(next, 'role')).toBe(false);
    expect(base).toEqual(before);
  });
});

describe('typed access', () => {
  it('refuses a field the record type does not have, which fieldsOf still reads', () => {
    const rec = { ...note('note:a', 'A'), color: 'blue' };
    const item = note('note:b', 'B');
    // @ts-expect-error a misspelt field is no field of an item
    expect(item.bodyy).toBeUndefined();
    // @ts-expect-error org belongs to people, not items
    expect(item.org).toBeUndefined();
    expect(fieldsOf(rec).color).toBe('blue');
  });
});
