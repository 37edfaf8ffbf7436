import { describe, expect, it } from 'vitest';
import type { FolderRec, Rec } from '../types';
import { inbox, note, person, stateOf, todo } from './executor.fixture';
import { impactOf } from './executorImpact';

const page = (id: string, type: string, extra: Record<string, unknown> = {}) =>
  ({ ...person(id, id), type, handle: undefined, tags: undefined, ...extra }) as unknown as Rec;
const bound: FolderRec = { ...inbox, id: 'folder:acme', slug: 'acme', title: 'Acme', parent: inbox.id, dir: 'acme', locked: false, role: undefined, bind: 'org:acme' };

const state = stateOf([
  inbox, bound,
  page('org:acme', 'org', { ids: ['org:old'], related: 'org:acme' }),
  page('org:beta', 'org', { related: 'org:acme' }),
  person('person:ana', 'Ana', { org: 'org:acme' }),
  page('project:p', 'project', { client: 'org:acme' }),
  todo('todo:1', 'Call Acme', {}, { links: { about: 'org:old' } }),
  note('note:1', 'Acme notes', { body: { folder: 'folder:acme' }, links: { about: 'org:acme' } }),
  note('note:2', 'More', { body: { folder: 'folder:acme' } }),
  { ...bound, id: 'folder:sub', parent: 'folder:acme', bind: undefined } as FolderRec,
]);

describe('impactOf', () => {
  it('groups the records that link to a record, through id aliases, without the record itself', () => {
    const impact = impactOf(state, 'org:acme');
    expect({
      todos: impact.todos.map((rec) => rec.id), projects: impact.projects.map((rec) => rec.id),
      people: impact.people.map((rec) => rec.id), linked: impact.linked.map((rec) => rec.id),
      notes: impact.notes, total: impact.total,
    }).toEqual({
      todos: ['todo:1', 'note:1'], projects: ['project:p'], people: ['person:ana'], linked: ['org:beta'], notes: 2, total: 5,
    });
  });

  it('is empty for a record nothing links to', () => {
    expect(impactOf(state, 'person:ana')).toEqual({ todos: [], projects: [], people: [], linked: [], notes: 0, total: 0 });
  });
});
