import { describe, expect, it } from 'vitest';
import { fieldsOf } from '../records/fields';
import type { ItemRec, PlaceRec, ProjectRec, Rec } from '../types';
import { execute } from './executor';
import { NOW, Session, call, inbox, note, person, stateOf, todo } from './executor.fixture';
import { OpError, type Args } from './types';

const SEEDED = '2026-01-01T00:00:00';
const stamps = { aliases: [], archived: null, created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual' };
const home: ProjectRec = { id: 'project:home', type: 'project', slug: 'home', title: 'Home', ...stamps, folder: 'folder:wiki-projects', tag: 'home', status: 'Active' };
const cottage: PlaceRec = {
  id: 'place:cottage', type: 'place', slug: 'cottage', title: 'Cottage', ...stamps, folder: 'folder:wiki-places', tag: 'cottage',
  kind: 'Other', address: '', color: 'gray', sharedMeters: false, utilitiesToTenant: false, units: [], readings: [], monthlyBills: [],
};
const ana = person('person:ana', 'Ana Novak', { ids: ['person:old-ana'] });
const outside = {
  ...todo('event:g', 'Standup'), task: undefined,
  time: { start: '2026-03-12T09:00:00', end: '2026-03-12T09:15:00', allDay: false, source: 'google' },
} as unknown as ItemRec;
const timed = todo('todo:timed', 'Call', {}, {
  time: { start: '2026-03-12T10:00:00', end: '2026-03-12T10:30:00', allDay: false, source: 'zumo' },
});
const recs: Rec[] = [inbox, home, cottage, ana, outside, timed, todo('todo:a', 'Pay rent'), note('note:plan', 'Plan')];
const session = () => new Session(stateOf(recs, { 'note:plan': '# Plan\n\nText' }));
const item = (s: Session, id: string) => s.state.recs.get(id) as ItemRec | undefined;

function refusal(op: string, args: Args): [string, string, string | undefined] {
  try {
    execute(stateOf(recs, { 'note:plan': '# Plan\n\nText' }), call(op, args));
  } catch (error) {
    const e = error as OpError;
    return [e.code, e.message, e.field];
  }
  throw new Error(`${op} was not refused`);
}

describe('item.create', () => {
  it('creates a note with a unique slug and its heading as text', () => {
    const s = session();
    const result = s.run('item.create', { id: 'note:b', title: '  Plan  ', facets: { body: { folder: inbox.id }, color: 'x' } });
    expect(item(s, 'note:b')).toMatchObject({ title: 'Plan', slug: 'plan-2', body: { folder: inbox.id }, created: NOW });
    expect(fieldsOf(item(s, 'note:b')!).color).toBeUndefined();
    expect(s.state.bodies.get('note:b')).toBe('# Plan\n\n');
    expect(result.toast).toEqual({ text: 'Created Plan', undo: true });
    expect(result.activity).toMatchObject([{ verb: 'created', subject: 'note:b', text: 'Created Plan' }]);
  });

  it('gives an item without a body the rest of its id as slug, and checks its links', () => {
    const s = session();
    s.run('item.create', {
      id: 'todo:x1', title: 'Ring Ana',
      facets: { task: { status: 'todo', done: null }, links: { rovivi: ['person:old-ana', 'person:ana'] } },
    });
    expect(item(s, 'todo:x1')).toMatchObject({ slug: 'x1', links: { rovivi: ['person:ana'] } });
    expect(s.state.bodies.has('todo:x1')).toBe(false);
  });

  it.each<[string, Args, [string, string, string | undefined]]>([
    ['a bad id', { id: 'person:x', title: 'X' }, ['invalid', 'Bad id', 'id']],
    ['an empty title', { id: 'todo:x', title: '   ' }, ['invalid', "Name can't be empty", 'title']],
    ['an unknown link', { id: 'todo:x', title: 'X', facets: { task: { status: 'todo', done: null }, links: { boss: 'person:ana' } } },
      ['invalid', 'boss is not a link', 'boss']],
    ['a missing linked record', { id: 'todo:x', title: 'X', facets: { task: { status: 'todo', done: null }, links: { about: 'note:none' } } },
      ['invalid', 'Linked record not found', 'about']],
    ['a person as project', { id: 'todo:x', title: 'X', facets: { task: { status: 'todo', done: null }, links: { project: 'person:ana' } } },
      ['invalid', "That can't be the project", 'project']],
    ['a taken id', { id: 'todo:a', title: 'X', facets: { task: { status: 'todo', done: null } } }, ['invalid', 'todo:a already exists', undefined]],
  ])('refuses %s', (_, args, expected) => {
    expect(refusal('item.create', args)).toEqual(expected);
  });

  it('refuses a facet that breaks its record rules, with the rule', () => {
    const [code, message] = refusal('item.create', { id: 'todo:x', title: 'X', facets: { task: { status: 'later', done: null } } });
    expect(code).toBe('invalid');
    expect(message).toMatch(/^Invalid record: task\.status/);
  });
});

describe('item.rename', () => {
  it('renames and logs, without a toast; the same title changes nothing', () => {
    const s = session();
    const result = s.run('item.rename', { id: 'todo:a', title: 'Pay the rent' });
    expect(item(s, 'todo:a')!.title).toBe('Pay the rent');
    expect(result.activity).toMatchObject([{ verb: 'renamed', text: 'Renamed Pay rent to Pay the rent' }]);
    expect(result.toast).toBeUndefined();
    const before = s.state;
    expect(s.run('item.rename', { id: 'todo:a', title: ' Pay  the rent ' }).changes).toEqual([]);
    expect(s.state).toBe(before);
  });

  it.each<[string, Args, [string, string, string | undefined]]>([
    ['a missing record', { id: 'todo:none', title: 'X' }, ['not-found', 'Record not found', undefined]],
    ['a page', { id: 'person:ana', title: 'X' }, ['invalid', "Ana Novak isn't a todo, event or note", undefined]],
    ['an outside event', { id: 'event:g', title: 'X' }, ['forbidden', 'Events are read-only. Edit them in Google Calendar.', 'title']],
    ['an empty title', { id: 'todo:a', title: '' }, ['invalid', "Name can't be empty", 'title']],
  ])('refuses %s', (_, args, expected) => {
    expect(refusal('item.rename', args)).toEqual(expected);
  });
});

describe('item.addFacet', () => {
  it.each<[string, Args, string]>([
    ['a task', { id: 'note:plan', facet: 'task', value: { status: 'todo', done: null } }, 'Added to Todos'],
    ['links', { id: 'todo:a', facet: 'links', value: { place: 'place:cottage' } }, 'Added links'],
  ])('adds %s', (_, args, text) => {
    const s = session();
    const result = s.run('item.addFacet', args);
    expect(item(s, args.id as string)![args.facet as 'task']).toEqual(args.value);
    expect(result.activity).toMatchObject([{ verb: 'edited', text }]);
  });

  it('adds a body with its text when the item has none', () => {
    const s = session();
    s.run('item.addFacet', { id: 'todo:a', facet: 'body', value: { folder: inbox.id }, body: 'Landlord: Ana' });
    expect(item(s, 'todo:a')!.body).toEqual({ folder: inbox.id });
    expect(s.state.bodies.get('todo:a')).toBe('Landlord: Ana');
  });

  it.each<[string, Args, [string, string, string | undefined]]>([
    ['an unknown facet', { id: 'todo:a', facet: 'color', value: {} }, ['invalid', 'color is not a facet', 'facet']],
    ['a time on an outside event', { id: 'event:g', facet: 'time', value: {} }, ['forbidden', 'Events are read-only. Edit them in Google Calendar.', undefined]],
    ['a facet it has', { id: 'todo:a', facet: 'task', value: { status: 'todo', done: null } }, ['invalid', 'It already has a task', 'facet']],
    ['a page', { id: 'person:ana', facet: 'task', value: {} }, ['not-found', 'item not found', undefined]],
  ])('refuses %s', (_, args, expected) => {
    expect(refusal('item.addFacet', args)).toEqual(expected);
  });
});

describe('item.removeFacet', () => {
  it('removes a facet and leaves the item', () => {
    const s = session();
    const result = s.run('item.removeFacet', { id: 'todo:timed', facet: 'time' });
    expect(item(s, 'todo:timed')!.time).toBeUndefined();
    expect(result.activity).toMatchObject([{ verb: 'edited', text: 'Removed time' }]);
  });

  it('removes a note with its text', () => {
    const s = session();
    s.run('item.addFacet', { id: 'note:plan', facet: 'task', value: { status: 'todo', done: null } });
    const result = s.run('item.removeFacet', { id: 'note:plan', facet: 'body' });
    expect(item(s, 'note:plan')!.body).toBeUndefined();
    expect(s.state.bodies.has('note:plan')).toBe(false);
    expect(result.activity[0]!.text).toBe('Removed the note Plan');
  });

  it('deletes the item when nothing would be left', () => {
    const s = session();
    const result = s.run('item.removeFacet', { id: 'note:plan', facet: 'body' });
    expect(item(s, 'note:plan')).toBeUndefined();
    expect(s.state.bodies.has('note:plan')).toBe(false);
    expect(result.toast).toEqual({ text: 'Deleted Plan', undo: true });
    expect(result.activity).toMatchObject([{ verb: 'deleted', text: 'Deleted Plan' }]);
  });

  it('does nothing for a facet the item does not have', () => {
    const s = session();
    const before = s.state;
    s.run('item.removeFacet', { id: 'todo:a', facet: 'time' });
    expect(s.state).toBe(before);
  });

  it('refuses the time of an outside event', () => {
    expect(refusal('item.removeFacet', { id: 'event:g', facet: 'time' }))
      .toEqual(['forbidden', 'Events from Google Calendar are changed there.', undefined]);
  });
});

describe('link.set', () => {
  const placed = (): Session => {
    const s = session();
    s.run('link.set', { id: 'todo:a', links: { project: 'project:home', place: 'place:cottage' } });
    return s;
  };

  it.each<[string, () => Session, Args, unknown]>([
    ['a project context clears the place', placed, { context: 'project:home' }, { project: 'project:home' }],
    ['a place context on a todo without one clears the project', () => {
      const s = session();
      s.run('link.set', { id: 'todo:a', context: 'project:home' });
      return s;
    }, { context: 'place:cottage' }, { place: 'place:cottage' }],
    ['a place context keeps the project when it replaces a place', placed, { context: 'place:cottage' },
      { project: 'project:home', place: 'place:cottage' }],
    ['no context clears the place first', placed, { context: null }, { project: 'project:home' }],
    ['people are resolved and de-duplicated', session, { links: { rovivi: ['person:old-ana', 'person:ana'] } }, { rovivi: ['person:ana'] }],
    ['a list for a single link takes its first id', session, { links: { about: ['note:plan', 'person:ana'] } }, { about: 'note:plan' }],
  ])('%s', (_, start, args, links) => {
    const s = start();
    s.run('link.set', { id: 'todo:a', ...args });
    expect(item(s, 'todo:a')!.links).toEqual(links);
  });

  it('removes the facet when no link is left, and logs the change', () => {
    const s = session();
    s.run('link.set', { id: 'todo:a', links: { about: 'note:plan' } });
    const result = s.run('link.set', { id: 'todo:a', links: { about: null } });
    expect(item(s, 'todo:a')!.links).toBeUndefined();
    expect(result.activity).toMatchObject([{ verb: 'linked', text: 'Changed links' }]);
  });

  it.each<[string, Args, [string, string, string | undefined]]>([
    ['a missing context', { id: 'todo:a', context: 'project:none' }, ['invalid', 'Linked record not found', 'context']],
    ['a person as context', { id: 'todo:a', context: 'person:ana' }, ['invalid', 'A context is a project or a place', 'context']],
    ['an unknown link', { id: 'todo:a', links: { people: ['person:ana'] } }, ['invalid', 'people is not a link', 'people']],
    ['a number', { id: 'todo:a', links: { about: 5 } }, ['invalid', 'about is not a time', 'about']],
    ['a project among the people', { id: 'todo:a', links: { rovivi: ['project:home'] } }, ['invalid', "That can't be the rovivi", 'rovivi']],
  ])('refuses %s', (_, args, expected) => {
    expect(refusal('link.set', args)).toEqual(expected);
  });
});

describe('setting the people of a todo through prop.set', () => {
  it('stores them as links.rovivi', () => {
    const s = session();
    s.run('prop.set', { id: 'todo:a', key: 'people', value: ['person:ana'] });
    expect(item(s, 'todo:a')!.links).toEqual({ rovivi: ['person:ana'] });
    s.run('prop.set', { id: 'todo:a', key: 'people', value: [] });
    expect(item(s, 'todo:a')!.links).toBeUndefined();
  });
});
