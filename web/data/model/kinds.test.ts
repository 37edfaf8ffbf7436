import { describe, expect, it } from 'vitest';
import { canonicalRole, FOLDER_ROLES, roleMessage } from '../records/folder';
import { isKnownType } from '../records/index';
import { recordKind, recordKinds } from './kinds';
import { RELATIONS } from './relations';

describe('kinds and relations tables', () => {
  const pages = recordKinds().filter((entry) => entry.kind === 'page');

  it.each(pages.map((entry) => [entry.type, entry.homeRole!]))('%s has a home role a folder may hold (%s)', (_type, role) => {
    expect(FOLDER_ROLES).toContain(role);
    expect(roleMessage(role)).toBeTypeOf('string');
  });

  it('reads the old persons’ role name as the stored one', () => {
    expect(canonicalRole('rovivi')).toBe(canonicalRole(recordKind('person')!.homeRole!));
  });

  it.each(RELATIONS.map((row) => [row.key, row]))('relation %s joins known types', (_key, row) => {
    expect(isKnownType(row.from)).toBe(true);
    for (const type of row.to) expect(isKnownType(type)).toBe(true);
  });

  it('labels every field, capitalising the key when no label is given', () => {
    const person = recordKind('person')!;
    expect(person.fields.find((f) => f.key === 'org')?.label).toBe('Organization');
    expect(person.fields.find((f) => f.key === 'language')?.label).toBe('Language');
    expect(recordKind('todo')!.fields.find((f) => f.key === 'notes')?.label).toBe('Contacts');
  });
});
