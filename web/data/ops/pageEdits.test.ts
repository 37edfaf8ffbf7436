import { describe, expect, it } from 'vitest';
import type { FolderRec, ItemRec, PersonRec, ProjectRec, Rec } from '../types';
import { execute } from './executor';
import { Session, call, inbox, note, org, person, stateOf, todo } from './executor.fixture';
import { OpError, type Args } from './types';

const SEEDED = '2026-01-01T00:00:00';
const stamps = { aliases: [], archived: null, created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual' };
const folder = (id: string, parent: string | null, dir: string, extra: Partial<FolderRec> = {}): FolderRec => ({
  id, type: 'folder', slug: id.slice(7), title: dir.charAt(0).toUpperCase() + dir.slice(1), ...stamps,
  tree: 'notes', parent, dir, locked: false, ...extra,
});
const projects = folder('folder:projects', inbox.id, 'projects', { role: 'projects', locked: true });
const house = folder('folder:house', projects.id, 'house', { bind: 'project:house' });
// Inside the bound folder: a sub-folder whose dir is already taken next to it, and a note.
const plans = folder('folder:plans', house.id, 'plans', { title: 'Plans' });
const otherPlans = folder('folder:other-plans', projects.id, 'plans', { title: 'Plans' });
const houseProject: ProjectRec = {
  id: 'project:house', type: 'project', slug: 'house', title: 'House', ...stamps, folder: 'folder:wiki-projects', tag: 'house', status: 'Active',
};
const acme = org('org:acme', 'Acme');
const me = person('person:me', 'Me', { isYou: true });
const ana = person('person:ana', 'Ana Novak');
const recs: Rec[] = [
  inbox, projects, house, plans, otherPlans, houseProject, acme, me, ana,
  note('note:roof', 'Roof', { body: { folder: house.id } }), note('note:plan', 'Plan'), todo('todo:a', 'Pay rent'),
];
const bodies = { 'note:roof': '# Roof', 'note:plan': '# Plan\n\nText', 'person:ana': 'About Ana' };
const session = () => new Session(stateOf(recs, bodies));
const rec = (s: Session, id: string) => s.state.recs.get(id);

function refusal(op: string, args: Args): [string, string, string | undefined] {
  try {
    execute(stateOf(recs, bodies), call(op, args));
  } catch (error) {
    const e = error as OpError;
    return [e.code, e.message, e.field];
  }
  throw new Error(`${op} was not refused`);
}

describe('delete', () => {
  it.each([
    ['a note', 'note:plan', 'Deleted Plan', '#/notes'],
    ['a person with their page text', 'person:ana', 'Deleted Ana Novak', '#/rovivi'],
    ['a todo', 'todo:a', 'Deleted Pay rent', undefined],
  ])('removes %s', (_, id, text, nav) => {
    const s = session();
    const result = s.run('delete', { id });
    expect(rec(s, id)).toBeUndefined();
    expect(s.state.bodies.has(id)).toBe(false);
    expect(result).toMatchObject({ toast: { text, undo: true }, activity: [{ verb: 'deleted', subject: id, text }] });
    expect(result.nav).toBe(nav);
  });

  it('leaves a bound folder in place without its binding', () => {
    const s = session();
    s.run('delete', { id: 'project:house' });
    expect(rec(s, 'folder:house')).toMatchObject({ parent: projects.id });
    expect((rec(s, 'folder:house') as FolderRec).bind).toBeUndefined();
    expect((rec(s, 'note:roof') as ItemRec).body!.folder).toBe(house.id);
  });

  it('moves a bound folder\'s notes and sub-folders up, each sub-folder with a dir of its own', () => {
    const s = session();
    const result = s.run('delete', { id: 'project:house', notes: 'move' });
    expect(rec(s, 'folder:house')).toBeUndefined();
    expect(rec(s, 'folder:plans')).toMatchObject({ parent: projects.id, dir: 'plans-2' });
    expect(rec(s, 'note:roof')).toMatchObject({ body: { folder: projects.id }, updated: SEEDED });
    s.run('undo', { txId: result.txId });
    expect(rec(s, 'folder:plans')).toMatchObject({ parent: house.id, dir: 'plans' });
    expect(rec(s, 'project:house')).toEqual(houseProject);
  });

  it.each<[string, Args, [string, string, string | undefined]]>([
    ['a missing record', { id: 'note:none' }, ['not-found', 'Record not found', undefined]],
    ['a folder', { id: 'folder:plans' }, ['invalid', 'Use folder.delete for folders', undefined]],
    ['the user\'s own person', { id: 'person:me' }, ['forbidden', "This is you. It can't be deleted.", undefined]],
  ])('refuses %s', (_, args, expected) => {
    expect(refusal('delete', args)).toEqual(expected);
  });

  it('runs in bulk only as an online call', () => {
    const steps = [{ op: 'todo.toggle', args: { id: 'todo:a', nextId: 'todo:n' } }, { op: 'delete', args: { id: 'note:plan' } }];
    expect(refusal('view.bulk', { steps, label: 'x' })).toEqual(['invalid', 'Use view.bulkOnline', undefined]);
    const s = session();
    s.run('view.bulkOnline', { steps, label: 'Cleaned up' });
    expect(rec(s, 'note:plan')).toBeUndefined();
    expect((rec(s, 'todo:a') as ItemRec).task!.status).toBe('done');
  });
});

describe('link and unlink', () => {
  it('links and unlinks a single relation', () => {
    const s = session();
    const linked = s.run('link', { from: 'person:ana', rel: 'org', to: 'org:acme' });
    expect((rec(s, 'person:ana') as PersonRec).org).toBe('org:acme');
    expect(linked.activity).toMatchObject([{ verb: 'linked', text: 'Linked organization Acme' }]);
    expect(s.run('link', { from: 'person:ana', rel: 'org', to: 'org:acme' }).changes).toEqual([]);
    const unlinked = s.run('unlink', { from: 'person:ana', rel: 'org' });
    expect((rec(s, 'person:ana') as PersonRec).org).toBeUndefined();
    expect(unlinked.activity).toMatchObject([{ verb: 'unlinked', text: 'Removed organization' }]);
    expect(s.run('unlink', { from: 'person:ana', rel: 'org' }).changes).toEqual([]);
  });

  it.each<[string, string, Args, [string, string, string | undefined]]>([
    ['a field that is no relation', 'link', { from: 'person:ana', rel: 'role', to: 'org:acme' }, ['invalid', 'role is not a relation of person', 'rel']],
    ['a missing target', 'link', { from: 'person:ana', rel: 'org', to: 'org:none' }, ['invalid', 'Linked record not found', 'to']],
    ['a target of the wrong kind', 'link', { from: 'person:ana', rel: 'org', to: 'note:plan' }, ['invalid', "Contact can't be linked as Organization", 'to']],
    ['an unknown relation', 'unlink', { from: 'project:house', rel: 'owner' }, ['invalid', 'owner is not a relation of project', 'rel']],
  ])('refuses %s', (_, op, args, expected) => {
    expect(refusal(op, args)).toEqual(expected);
  });
});

describe('body.set', () => {
  it('sets a note\'s text and stamps the note', () => {
    const s = session();
    const result = s.run('body.set', { id: 'note:plan', body: '# Plan\n\nMore' });
    expect(s.state.bodies.get('note:plan')).toBe('# Plan\n\nMore');
    expect(rec(s, 'note:plan')!.updated).toBe(result.at);
    expect(result.changes.map((change) => change.kind)).toEqual(['rec', 'body']);
    expect(result.activity).toMatchObject([{ verb: 'edited', text: 'Edited Plan' }]);
    expect(s.run('body.set', { id: 'note:plan', body: '# Plan\n\nMore' }).changes).toEqual([]);
  });

  it.each<[string, Args, [string, string, string | undefined]]>([
    ['a todo without a note', { id: 'todo:a', body: 'x' }, ['invalid', 'Only pages have a body', undefined]],
    ['a text over 1 MB', { id: 'note:plan', body: 'x'.repeat(1_048_577) }, ['invalid', 'A page is limited to 1 MB', 'body']],
    ['a person page', { id: 'person:ana', body: 'Rewritten' }, ['forbidden', 'Wiki text is written by the wiki agent. Write a note instead.', undefined]],
  ])('refuses %s', (_, args, expected) => {
    expect(refusal('body.set', args)).toEqual(expected);
  });
});
