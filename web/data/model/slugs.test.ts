import { describe, expect, it } from 'vitest';
import { TAG_PATTERN } from '../records/place';
import { HANDLE_PATTERN } from '../records/contact-fields';
import { fnv1a32 } from './hash';
import { note, org, person, place, project, stateOf } from './fixtures';
import { handleBase, PROJECT_COLORS, projectColor, tagBase, uniqueHandle, uniqueSlug, uniqueTag } from './slugs';

describe('uniqueSlug', () => {
  const state = stateOf([
    note('note:1', 'Plan', { slug: 'plan' }),
    note('note:2', 'Plan 2', { slug: 'plan-2' }),
    // A meeting note's own slug is taken too.
    note('event:m', 'Standup', { slug: 'm', body: { folder: 'folder:notes-inbox', slug: 'standup' } }),
    person('person:ana', 'Ana'),
    project('project:web', 'Web'),
  ]);

  it.each([
    ['a second note titled Plan', 'note', 'plan', undefined, 'plan-3'],
    ['a note slug free among items', 'note', 'ideas', undefined, 'ideas'],
    ['a todo against a meeting note slug', 'todo', 'standup', undefined, 'standup-2'],
    ['an org beside person Ana', 'org', 'ana', undefined, 'ana-2'],
    ['a person renamed to its own slug', 'person', 'ana', 'person:ana', 'ana'],
    ['a project slug used by a note', 'project', 'plan', undefined, 'plan'],
    ['a project clash', 'project', 'web', undefined, 'web-2'],
    ['an empty base', 'note', '', undefined, 'untitled'],
  ])('%s', (_label, type, base, exceptId, expected) => {
    expect(uniqueSlug(state, type, base, exceptId)).toBe(expected);
  });

  it('keeps a suffixed slug within 200 characters', () => {
    const long = 'a'.repeat(200);
    const slug = uniqueSlug(stateOf([note('note:1', 'A', { slug: long })]), 'note', long);
    expect(slug).toBe(`${'a'.repeat(198)}-2`);
  });
});

describe('handles and tags', () => {
  it.each<['person' | 'org', string, string]>([
    ['org', 'Acme d.o.o.', 'acme'],
    ['org', 'ACME D.O.O.', 'acme'],
    ['org', 'Novak s.p.', 'novak'],
    ['org', 'Big Co, Inc.', 'big-co'],
    ['org', 'Widgets LLC', 'widgets'],
    ['org', 'Incubator Ltd', 'incubator'],
    ['org', 'd.o.o.', 'x'],
    ['person', 'Ana Novak', 'ana'],
    ['person', 'Đorđe', 'dorde'],
    ['person', '', 'x'],
    ['person', '???', 'x'],
    ['person', '7even', '7even'],
  ])('%s %j → %j', (type, titleText, handle) => {
    expect(handleBase(type, titleText)).toBe(handle);
    expect(handle).toMatch(HANDLE_PATTERN);
  });

  it.each([
    ['Flat Center', 'flat'],
    ['2nd Street', 'x-2nd'],
    ['1000 Ljubljana', 'x-1000'],
    ['', 'x'],
  ])('tag of %j is %j', (titleText, tag) => {
    expect(tagBase(titleText)).toBe(tag);
    expect(tag).toMatch(TAG_PATTERN);
  });

  it('gives a person named after an org the next free handle, ignoring case', () => {
    const state = stateOf([org('org:acme', 'Acme d.o.o.', { handle: 'Acme' }), person('person:acme', 'Acme', { handle: 'acme-2' })]);
    expect(uniqueHandle(state, 'person', 'Acme Smith')).toBe('acme-3');
    expect(uniqueHandle(state, 'org', 'Acme Inc.', 'org:acme')).toBe('acme');
  });

  it('de-duplicates tags among places and projects', () => {
    const state = stateOf([place('place:flat', 'Flat', { tag: 'flat' })]);
    expect(uniqueTag(state, 'Flat renovation')).toBe('flat-2');
    expect(uniqueTag(state, 'Flat', 'place:flat')).toBe('flat');
  });
});

describe('projectColor', () => {
  it('picks the least-used colour, the earliest on ties', () => {
    expect(projectColor(stateOf([]))).toBe('blue');
    const state = stateOf([
      project('project:a', 'A', { color: 'blue' }),
      project('project:b', 'B', { color: 'plum' }),
      project('project:c', 'C', { color: 'crimson', status: 'Done' }),
      project('project:d', 'D', { color: 'brown', archived: '2026-01-02T00:00:00' }),
      project('project:e', 'E', { color: 'green' }),
    ]);
    expect(projectColor(state)).toBe('crimson');
  });

  it('counts a project without a colour by the hash of its id', () => {
    const id = 'project:01jabcd';
    const implied = PROJECT_COLORS[fnv1a32(id) % 6];
    const others = PROJECT_COLORS.filter((color) => color !== implied);
    const state = stateOf([
      project(id, 'Implied'),
      ...others.map((color, i) => project(`project:p${i}`, `P${i}`, { color })),
    ]);
    // Every colour is used once; blue is the earliest.
    expect(projectColor(state)).toBe('blue');
    const withoutImplied = stateOf(others.map((color, i) => project(`project:p${i}`, `P${i}`, { color })));
    expect(projectColor(withoutImplied)).toBe(implied);
  });
});

