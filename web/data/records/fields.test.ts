import { describe, expect, it } from 'vitest';
import { person } from '../ops/executor.fixture';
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
