import { describe, expect, it } from 'vitest';
import { fieldsOf } from '../records/fields';
import { settingsDefaults } from '../records/settings';
import { refusal } from '../testing/refusal';
import type { FolderRec, ItemRec, Rec } from '../types';
import { Session, inbox, note, person, stateOf, wikiTopics } from './executor.fixture';
import type { Args } from './types';
import { takenBy } from './pageRules';

const SEEDED = '2026-01-01T00:00:00';
const stamps = { aliases: [], archived: null, created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual' };

function folder(slug: string, title: string, extra: Partial<FolderRec> = {}): FolderRec {
  return { id: `folder:${slug}`, type: 'folder', slug, title, ...stamps, tree: 'wiki', parent: null, dir: slug, locked: true, ...extra };
}

const people = folder('wiki-people', 'Rovivi', { dir: 'people', role: 'people' });
const places = folder('wiki-places', 'Places', { dir: 'places', role: 'wiki-places' });
const projects = folder('wiki-projects', 'Projects', { dir: 'projects', role: 'wiki-projects' });
const notePlaces = folder('notes-places', 'Places', { tree: 'notes', parent: inbox.id, dir: 'places', role: 'places' });
const me = person('person:me', 'Me', { isYou: true, handle: 'me' });
const ana = person('person:ana', 'Ana Kos', { handle: 'ana' });
const settings = {
  id: 'settings:main', type: 'settings', slug: 'main', title: null, ...stamps, ...settingsDefaults(),
} as unknown as Rec;
const acme = { id: 'org:acme', type: 'org', slug: 'acme', title: 'Acme', ...stamps, folder: 'folder:orgs', handle: 'acme' } as Rec;

const world = (): Rec[] => [inbox, people, places, projects, wikiTopics, me, ana, acme, settings];

const rec = (s: Session, id: string) => s.state.recs.get(id) as Rec;

describe('page.create', () => {
  it('creates a note in the vault with its heading', () => {
    const s = new Session(stateOf(world()));
    const result = s.run('page.create', { id: 'note:n', type: 'note', title: '  Trip   plan ' });
    expect(rec(s, 'note:n')).toMatchObject({ type: 'item', slug: 'trip-plan', title: 'Trip plan', body: { folder: inbox.id } });
    expect(s.state.bodies.get('note:n')).toBe('# Trip plan\n\n');
    expect(result.toast).toEqual({ text: 'Created Trip plan', undo: true });
    expect(result.nav).toBe('#/notes/trip-plan');
    expect(result.activity).toMatchObject([{ verb: 'created', text: 'Created Trip plan' }]);
  });

  it('creates a person in its home folder with a handle of its own, and no body', () => {
    const s = new Session(stateOf(world()));
    const result = s.run('page.create', {
      id: 'person:p', type: 'person', title: 'Ana Novak', props: { role: 'Editor', handle: 'x', tags: 'a, ,b', email: ' ana@example.org ', phone: '' },
    });
    expect(rec(s, 'person:p')).toMatchObject({
      type: 'person', slug: 'ana-novak', folder: people.id, handle: 'ana-2', tags: ['a', 'b'], role: 'Editor',
      emails: [{ value: 'ana@example.org', pref: true }],
    });
    expect(rec(s, 'person:p')).not.toHaveProperty('phones');
    expect(rec(s, 'person:p')).not.toHaveProperty('email');
    expect(s.state.bodies.has('person:p')).toBe(false);
    expect(result.nav).toBe('#/rovivi/ana-novak');
  });

  it('creates a project with its colour and status, and a place with its bound notes folder', () => {
    const s = new Session(stateOf([...world(), notePlaces]));
    const project = s.run('page.create', { id: 'project:p', type: 'project', title: 'Garden', props: { rate: '1.234,56' } });
    expect(rec(s, 'project:p')).toMatchObject({ tag: 'garden', status: 'Active', color: 'blue', rate: 123456, folder: projects.id });
    expect(project.toast!.text).toBe('Created project Garden');
    s.run('page.create', { id: 'place:c', type: 'place', title: 'Cottage', boundFolderId: 'folder:b' });
    expect(rec(s, 'place:c')).toMatchObject({ tag: 'cottage', kind: 'Other', color: 'gray', folder: places.id });
    expect(rec(s, 'folder:b')).toMatchObject({
      title: 'Cottage', tree: 'notes', parent: notePlaces.id, dir: 'cottage', locked: false, bind: 'place:c',
    });
  });

  it('refuses a title taken by a note, offering one in the home folder', () => {
    const error = refusal([...world(), note('note:x', 'ana novak')], 'page.create', { id: 'person:p', type: 'person', title: 'Ana Novak' });
    expect(error).toMatchObject({
      code: 'duplicate-title', message: 'A note called ana novak exists', field: 'title', hint: 'Ana Novak · Rovivi',
    });
  });

  it('offers a numbered title when the one with the folder is taken too', () => {
    const error = refusal([...world(), note('note:x', 'Plan'), note('note:y', 'Plan · Vault')], 'page.create',
      { id: 'note:n', type: 'note', title: 'plan' });
    expect(error).toMatchObject({ message: 'A note called Plan exists', hint: 'plan 2' });
  });

  it.each<[string, Rec[], Args, string, string]>([
    ['an unknown type', [], { id: 'invoice:x', type: 'invoice', title: 'X' }, 'invalid', 'invoice is not a page type'],
    ['an id of another type', [], { id: 'note:x', type: 'person', title: 'X' }, 'invalid', 'Bad id'],
    ['no folder', [], { id: 'person:x', type: 'person', title: 'X' }, 'invalid', 'No folder to put it in'],
    ['a folder of the other tree', [], { id: 'note:x', type: 'note', title: 'X', folder: people.id }, 'invalid', 'Notes stay in Notes.'],
    ['a person outside its home', [], { id: 'person:x', type: 'person', title: 'X', folder: places.id }, 'invalid', 'Rovivi live in Rovivi.'],
    ['an empty title', [], { id: 'note:x', type: 'note', title: ' ' }, 'invalid', "Name can't be empty"],
    ['a long title', [], { id: 'note:x', type: 'note', title: 'x'.repeat(201) }, 'invalid', 'Name is too long'],
    ['a title taken by a person', [], { id: 'note:x', type: 'note', title: 'ana KOS' }, 'duplicate-title', 'A person called Ana Kos exists'],
    ['a bad prop', [], { id: 'person:x', type: 'person', title: 'X', props: { language: 'Klingon' } }, 'invalid',
      'Choose one of Slovenian, English, Serbian, Croatian, German, Lithuanian'],
    ['a prop that makes a second user', [], { id: 'person:x', type: 'person', title: 'X', props: { isYou: true } }, 'invalid',
      'Unknown property isYou'],
    ['a prop that is no field of its kind', [], { id: 'person:x', type: 'person', title: 'X', props: { emails: 'a@b' } }, 'invalid',
      'Unknown property emails'],
    ['a place without its bound folder id', [notePlaces], { id: 'place:x', type: 'place', title: 'X' }, 'invalid', 'boundFolderId required'],
    ['a wiki page', [], { id: 'topic:x', type: 'topic', title: 'X' }, 'forbidden', 'Wiki text is written by the wiki agent. Write a note instead.'],
  ])('refuses %s', (_label, extra, args, code, message) => {
    const recs = args.id === 'person:x' && message === 'No folder to put it in' ? [inbox] : [...world(), ...extra];
    expect(refusal(recs, 'page.create', args)).toMatchObject({ code, message });
  });
});

describe('the title rule', () => {
  // A note before the person in the record list, both titled alike: the person is named either way.
  const recs = (): Rec[] => [note('note:ana', 'ana kos'), ...world(), note('note:x', 'Plan'), topic];
  const topic = { ...acme, id: 'topic:t', type: 'topic', slug: 't', title: 'Plan', folder: wikiTopics.id } as Rec;

  it.each<[string, string | undefined, string | undefined]>([
    ['Ana  KOS', undefined, 'person:ana'],
    ['Ana Kos', 'person:ana', 'note:ana'],
    ['plan', undefined, 'topic:t'],
    ['plan', 'topic:t', 'note:x'],
    ['Nobody', undefined, undefined],
    [' ', undefined, undefined],
  ])('finds %j (except %s) on a new state and once its index is built', (title, except, owner) => {
    const state = stateOf(recs());
    expect(takenBy(state, title, except)).toBe(owner);
    expect(takenBy(state, title, except)).toBe(owner);
  });
});

describe('prop.set', () => {
  const garden = {
    id: 'project:g', type: 'project', slug: 'garden', title: 'Garden', ...stamps, folder: projects.id, tag: 'garden', status: 'Active',
  } as Rec;

  it.each<[string, string, unknown, unknown]>([
    ['money as a text', 'rate', '1.234,56', 123456],
    ['money with a dot for thousands', 'rate', '1.234', 123400],
    ['money in cents', 'rate', 5000, 5000],
    ['money below a euro', 'rate', '0.50', 50],
    ['a select', 'status', 'Paused', 'Paused'],
    ['a relation', 'client', 'org:acme', 'org:acme'],
    ['a text', 'repo', 'git@host:garden', 'git@host:garden'],
    ['nothing, removing the field', 'rate', '', undefined],
  ])('sets %s', (_label, key, value, stored) => {
    const s = new Session(stateOf([...world(), { ...garden, rate: 100 } as Rec]));
    const result = s.run('prop.set', { id: 'project:g', key, value });
    expect(fieldsOf(rec(s, 'project:g'))[key]).toEqual(stored);
    expect(result.activity[0]!.verb).toBe('edited');
  });

  it('reads typed dates and numbers, and words the activity by the field label', () => {
    const place = { ...places, id: 'place:c', type: 'place', slug: 'c', title: 'C', folder: places.id, tag: 'c' } as unknown as Rec;
    const s = new Session(stateOf([...world(), place, { ...acme, id: 'org:b', slug: 'b', handle: 'b' } as Rec]));
    const result = s.run('prop.set', { id: 'place:c', key: 'liveSince', value: '1. 2. 2026' });
    expect(rec(s, 'place:c')).toMatchObject({ liveSince: '2026-02-01' });
    expect(result.activity).toMatchObject([{ text: 'Changed live since' }]);
    s.run('prop.set', { id: 'org:b', key: 'paymentTerms', value: '14,5' });
    expect(rec(s, 'org:b')).toMatchObject({ paymentTerms: 14.5 });
    s.run('prop.set', { id: 'org:b', key: 'defaultCategory', value: 'Rent' });
    expect(rec(s, 'org:b')).toMatchObject({ defaultCategory: 'Rent' });
  });

  it.each<[string, Args, string, string]>([
    ['a key of its own action', { id: 'project:g', key: 'tag', value: 'x' }, 'forbidden', 'tag changes only through its own action'],
    ['an unknown key', { id: 'project:g', key: 'colour', value: 'x' }, 'invalid', 'Unknown property colour'],
    ['a target of the wrong type', { id: 'person:ana', key: 'org', value: 'person:me' }, 'invalid', "Person can't be a Organization"],
    ['a bad amount', { id: 'project:g', key: 'rate', value: '0.234' }, 'invalid', 'Enter an amount like 1.234,56'],
    ['an amount too large to keep exactly', { id: 'project:g', key: 'rate', value: '999999999999999999' }, 'invalid', 'Enter an amount like 1.234,56'],
    ['a missing target', { id: 'project:g', key: 'client', value: 'org:none' }, 'invalid', 'Linked record not found'],
    ['a bad option', { id: 'project:g', key: 'status', value: 'Later' }, 'invalid', 'Choose one of Active, Paused, Done'],
    ['a bad date', { id: 'place:c', key: 'liveSince', value: 'someday' }, 'invalid', 'Enter a date like 23. 10. or fri'],
    ['the day of a daily note', { id: 'note:d', key: 'date', value: '2026-03-11' }, 'forbidden', "Date can't be edited"],
  ])('refuses %s', (_label, args, code, message) => {
    const place = { ...garden, id: 'place:c', type: 'place', tag: 'c' } as Rec;
    const daily = note('note:d', 'Tue 10 Mar', { body: { folder: inbox.id, date: '2026-03-10' } });
    expect(refusal([...world(), garden, place, daily], 'prop.set', args)).toMatchObject({ code, message });
  });

  it('refuses the read-only handle', () => {
    expect(refusal(world(), 'prop.set', { id: 'person:ana', key: 'handle', value: 'x' })).toMatchObject({
      code: 'forbidden', message: 'handle changes only through its own action',
    });
  });
});

describe('page.rename', () => {
  it('renames a note, its heading and its aliases, and back', () => {
    const s = new Session(stateOf([...world(), note('note:p', 'Plan')], { 'note:p': '# Plan\n\nText' }));
    const result = s.run('page.rename', { id: 'note:p', title: 'Plans' });
    expect(rec(s, 'note:p')).toMatchObject({ title: 'Plans', aliases: ['Plan'] });
    expect(s.state.bodies.get('note:p')).toBe('# Plans\n\nText');
    expect(result.toast).toEqual({ text: 'Renamed to Plans', undo: true });
    expect(result.activity).toMatchObject([{ verb: 'renamed', text: 'Renamed Plan to Plans' }]);
    expect(result.nav).toBe('#/notes/p');
    s.run('page.rename', { id: 'note:p', title: 'Plan' });
    expect(rec(s, 'note:p')).toMatchObject({ title: 'Plan', aliases: ['Plans'] });
  });

  it('rewrites a heading that ends in CRLF without touching the line ending', () => {
    const s = new Session(stateOf([...world(), note('note:p', 'Plan')], { 'note:p': '# Plan\r\n\r\nText' }));
    s.run('page.rename', { id: 'note:p', title: 'Plans' });
    expect(s.state.bodies.get('note:p')).toBe('# Plans\r\n\r\nText');
  });

  it('renames a meeting note by its own title, and the folders bound to a place', () => {
    const meeting = note('event:m', 'Standup', {
      body: { folder: inbox.id, title: 'Standup · 3. 2.', slug: 'standup-3-2' },
      time: { source: 'zumo', calendar: 'Personal', start: '2026-02-03T09:00:00', end: '2026-02-03T10:00:00', allDay: false },
    });
    const place = { ...places, id: 'place:c', type: 'place', slug: 'c', title: 'Cottage', folder: places.id, tag: 'c' } as unknown as Rec;
    const bound = { ...notePlaces, id: 'folder:b', title: 'Cottage', parent: notePlaces.id, role: undefined, locked: false, bind: 'place:c' } as FolderRec;
    const s = new Session(stateOf([...world(), notePlaces, meeting, place, bound]));
    s.run('page.rename', { id: 'event:m', title: 'Daily standup', addAlias: false });
    expect(rec(s, 'event:m')).toMatchObject({ title: 'Standup', body: { title: 'Daily standup' }, aliases: [] });
    s.run('page.rename', { id: 'place:c', title: 'Lake house' });
    expect(rec(s, 'folder:b').title).toBe('Lake house');
  });

  it.each<[string, Rec[], Args, string, string]>([
    ['a todo', [{ ...note('todo:t', 'T'), body: undefined, task: { status: 'todo', done: null } } as ItemRec],
      { id: 'todo:t', title: 'X' }, 'invalid', 'Only pages can be renamed'],
    ['a daily note', [note('note:2026-03-10', 'Tue 10 Mar', { body: { folder: inbox.id, date: '2026-03-10' } })],
      { id: 'note:2026-03-10', title: 'X' }, 'locked', 'Daily notes are named by their date.'],
    ['an outside event with a note', [note('event:g', 'Board', {
      time: { source: 'google', calendar: 'Work', start: '2026-02-03T09:00:00', end: '2026-02-03T10:00:00', allDay: false },
    })], { id: 'event:g', title: 'X' }, 'forbidden', 'Events are read-only. Edit them in Google Calendar.'],
    ['a taken title', [note('note:a', 'A')], { id: 'note:a', title: 'Ana Kos' }, 'duplicate-title', 'A person called Ana Kos exists'],
  ])('refuses %s', (_label, extra, args, code, message) => {
    expect(refusal([...world(), ...extra], 'page.rename', args)).toMatchObject({ code, message });
  });
});

describe('page.archive and page.restore', () => {
  it('archives and restores a person', () => {
    const s = new Session(stateOf(world()));
    const archived = s.run('page.archive', { id: 'person:ana' });
    expect(rec(s, 'person:ana').archived).toBe(archived.at);
    expect(archived.toast).toEqual({ text: 'Archived Ana Kos', undo: true });
    expect(s.run('page.archive', { id: 'person:ana' }).changes).toEqual([]);
    const restored = s.run('page.restore', { id: 'person:ana' });
    expect(rec(s, 'person:ana').archived).toBeNull();
    expect(restored.activity).toMatchObject([{ verb: 'restored', text: 'Restored Ana Kos' }]);
    expect(s.run('page.restore', { id: 'person:ana' }).changes).toEqual([]);
  });

  it.each<[string, Args, string, string]>([
    ['the user', { id: 'person:me' }, 'forbidden', "This is you. It can't be archived."],
    ['a folder', { id: inbox.id }, 'invalid', 'Only pages can be archived'],
  ])('refuses %s', (_label, args, code, message) => {
    expect(refusal(world(), 'page.archive', args)).toMatchObject({ code, message });
  });
});
