import { describe, expect, it } from 'vitest';
import { blobHash } from '../model/hash';
import type { Rec } from '../types';
import { execute } from './executor';
import { call, definitions, inbox, note, org, person, stateOf, wikiTopics, NOW } from './executor.fixture';
import { holdsIdNumber, isPersonalNumber } from './executorGuards';
import { OpError, defineOp, type Args } from './types';

const run = (state: ReturnType<typeof stateOf>, op: string, args?: unknown, actor?: { who: string; device: string }) => {
  const c = call(op, args);
  return execute(state, actor ? { ...c, actor } : c, { definitions });
};
const failure = (fn: () => unknown): OpError => {
  try {
    fn();
  } catch (error) {
    expect(error).toBeInstanceOf(OpError);
    return error as OpError;
  }
  throw new Error('expected a failure');
};

const base = () => stateOf([inbox, note('note:a', 'Plan'), note('note:b', 'Other')], { 'note:a': '# Plan\n\nText' });

describe('execute: calls', () => {
  it.each([
    ['an unknown op', 'no.such', {}, 'Unknown op no.such'],
    ['arguments that are a number', 't.rename', 5, 'Op arguments must be an object'],
    ['arguments that are a list', 't.rename', [], 'Op arguments must be an object'],
    ['arguments that are null', 't.rename', null, 'Op arguments must be an object'],
  ])('refuses %s', (_, op, args, message) => {
    const error = failure(() => run(base(), op, args));
    expect([error.code, error.message]).toEqual(['invalid', message]);
  });

  it('a record renamed and renamed back within one call is no change', () => {
    const state = base();
    const { state: next, result } = run(state, 't.nested', {
      calls: [
        { op: 't.rename', args: { id: 'note:a', title: 'Plans' } },
        { op: 't.rename', args: { id: 'note:a', title: 'Plan' } },
      ],
    });
    expect(result.changes).toEqual([]);
    expect(result.undoable).toBe(false);
    expect(result.toast).toEqual({ text: 'Renamed to Plan', undo: false });
    expect(next).toBe(state);
  });

  it('keeps a stamp written on purpose as a change', () => {
    const { result } = run(base(), 't.patch', { id: 'note:a', fields: { updated: NOW, updatedBy: 'tovik@desk' } });
    expect(result.changes).toHaveLength(1);
  });

  it('a check that finds nothing to do skips the work and keeps the state object', () => {
    const state = base();
    const { state: next, result } = run(state, 't.rename', { id: 'note:a', title: 'Plan' });
    expect(next).toBe(state);
    expect(result).toMatchObject({ changes: [], undoable: false, activity: [] });
    expect(result.toast).toBeUndefined();
  });

  it('builds the result: changes, stamps, activity, toast and nav', () => {
    const state = base();
    const { state: next, result } = run(state, 't.rename', { id: 'note:a', title: 'Plans' });
    const after = next.recs.get('note:a')!;
    expect(after).toMatchObject({ title: 'Plans', updated: NOW, updatedBy: 'tovik@desk', created: '2026-01-01T00:00:00' });
    expect(result).toMatchObject({
      op: 't.rename', at: NOW, undoable: true,
      changes: [{ kind: 'rec', id: 'note:a', before: state.recs.get('note:a'), after }],
      activity: [{ verb: 'renamed', subject: 'note:a', text: 'Renamed Plan to Plans', tx: result.txId, at: NOW, actor: 'tovik@desk' }],
      toast: { text: 'Renamed to Plans', undo: true },
      nav: '#/x/note:a',
    });
    expect(next.rev).toBe(1);
    expect(state.recs.get('note:a')!.title).toBe('Plan');
  });

  it.each([
    [{ who: 'tovik', device: 'cli' }, 'tovik/cli'],
    [{ who: 'tovik', device: '' }, 'tovik@mac'],
    [{ who: 'tovik', device: 'laptop' }, 'tovik@laptop'],
    [{ who: 'rule', device: '' }, 'rule'],
  ])('names the actor %o as %s', (actor, name) => {
    const { result, state } = run(base(), 't.rename', { id: 'note:a', title: 'X' }, actor);
    expect(result.activity[0]!.actor).toBe(name);
    expect(state.recs.get('note:a')!.updatedBy).toBe(name);
  });

  it('keeps the toast but drops its undo when the operation is not undoable', () => {
    const fire = defineOp({
      name: 't.fire', label: 'Reminder', mode: 'offline', undoable: false, bulk: false, ids: [],
      exec(ctx) {
        ctx.patch('note:a', { title: 'Fired' }, false);
        return { toast: { text: 'Fired', undo: true, name: 'a' } };
      },
    });
    const { result } = execute(base(), call('t.fire'), { definitions: (name) => (name === 't.fire' ? fire : definitions(name)) });
    expect(result.toast).toEqual({ text: 'Fired', undo: false, name: 'a' });
    expect(result.undoable).toBe(false);
    expect(result.changes).toHaveLength(1);
  });

  it('lists record changes in first-touch order, then bodies', () => {
    const { result } = run(base(), 't.nested', {
      calls: [
        { op: 't.body', args: { id: 'note:b', body: 'b text' } },
        { op: 't.rename', args: { id: 'note:b', title: 'B' } },
        { op: 't.rename', args: { id: 'note:a', title: 'A' } },
        { op: 't.body', args: { id: 'note:a', body: null } },
      ],
    });
    expect(result.changes.map((change) => `${change.kind} ${change.id}`)).toEqual([
      'rec note:b', 'rec note:a', 'body note:b', 'body note:a',
    ]);
  });

  it('keeps the last feedback a step returned', () => {
    const { result } = run(base(), 't.nested', {
      calls: [
        { op: 't.rename', args: { id: 'note:a', title: 'A' } },
        { op: 't.body', args: { id: 'note:b', body: 'x' } },
      ],
    });
    expect(result.toast?.text).toBe('Renamed to A');
  });
});

describe('execute: failures', () => {
  it.each([
    ['an OpError as it is', 'op', undefined, ['conflict', 'Someone else was faster', 'title']],
    ['another error as invalid with its message', 'plain', 'boom', ['invalid', 'boom', undefined]],
    ['an error without a message as "Could not save"', 'plain', '', ['invalid', 'Could not save', undefined]],
    ['a thrown non-error as "Could not save"', 'value', undefined, ['invalid', 'Could not save', undefined]],
  ])('reports %s and leaves the state untouched', (_, kind, message, expected) => {
    const state = base();
    const before = state.recs.get('note:a');
    const error = failure(() => run(state, 't.throw', { kind, message }));
    expect([error.code, error.message, error.field]).toEqual(expected);
    expect(state.recs.get('note:a')).toBe(before);
  });

  it('discards earlier steps of a composite when a later one fails', () => {
    const state = base();
    const error = failure(() => run(state, 't.nested', {
      calls: [{ op: 't.rename', args: { id: 'note:b', title: 'Changed' } }, { op: 'no.such', args: {} }],
    }));
    expect(error.message).toBe('Unknown op no.such');
    expect(state.recs.get('note:b')!.title).toBe('Other');
  });
});

describe('execute: the context primitives', () => {
  it.each([
    ['an existing id', 'note:a'],
    ['an id alias of another record', 'note:old'],
  ])('create refuses %s', (_, id) => {
    const state = stateOf([inbox, note('note:a', 'A', { ids: ['note:old'] })]);
    const error = failure(() => run(state, 't.put', { record: note(id, 'New') }));
    expect([error.code, error.message]).toEqual(['invalid', `${id} already exists`]);
  });

  it('create fills the bookkeeping fields and drops undefined keys', () => {
    const { state } = run(base(), 't.put', {
      record: { id: 'note:c', type: 'item', slug: 'c', title: 'C', body: { folder: inbox.id }, extra: undefined },
    });
    expect(state.recs.get('note:c')).toEqual({
      id: 'note:c', type: 'item', slug: 'c', title: 'C', body: { folder: inbox.id }, aliases: [], archived: null,
      created: NOW, createdBy: 'tovik@desk', updated: NOW, updatedBy: 'tovik@desk',
    });
  });

  it('patch removes a field given as undefined and leaves the stamp when asked', () => {
    const state = stateOf([inbox, note('note:a', 'A', { archived: '2026-01-02T00:00:00', links: { project: 'project:x' } })]);
    const { state: next } = run(state, 't.patch', { id: 'note:a', fields: { links: undefined }, stamp: false });
    const rec = next.recs.get('note:a')!;
    expect('links' in rec).toBe(false);
    expect(rec.updated).toBe('2026-01-01T00:00:00');
  });

  it('remove takes the body with the record, and the new state carries fresh etags', () => {
    const state = base();
    const { state: next, result } = run(state, 't.remove', { id: 'note:a' });
    expect(result.changes.map((change) => [change.kind, change.id, change.after])).toEqual([
      ['rec', 'note:a', null], ['body', 'note:a', null],
    ]);
    expect(next.bodies.has('note:a')).toBe(false);
    expect(next.etags.has('note:a')).toBe(false);
    const edited = run(next, 't.body', { id: 'note:b', body: 'new text' }).state;
    expect(edited.etags.get('note:b')).toBe(blobHash('new text'));
    expect(edited.recs).toBe(next.recs); // a body change copies no record map
  });

  it('sees its own writes through get, body and state within one call', () => {
    const seen: unknown[] = [];
    const probe = defineOp({
      name: 't.probe', label: 'Probe', mode: 'offline', undoable: true, bulk: false, ids: [],
      exec(ctx) {
        ctx.patch('note:a', { title: 'Seen' });
        ctx.setBody('note:b', 'b body');
        seen.push(ctx.get('note:a')!.title, ctx.body('note:b'), ctx.state.recs.get('note:a')!.title,
          ctx.state.etags.get('note:b'));
        ctx.remove('note:a');
        seen.push(ctx.get('note:a'), ctx.state.recs.has('note:a'), ctx.state.bodies.has('note:a'));
      },
    });
    execute(base(), call('t.probe'), { definitions: (name) => (name === 't.probe' ? probe : definitions(name)) });
    expect(seen).toEqual(['Seen', 'b body', 'Seen', blobHash('b body'), undefined, false, false]);
  });

  it('resolves id aliases in id, from, to, todo, eventId and ids before the call runs', () => {
    const seen: Args[] = [];
    const probe = defineOp({
      name: 't.args', label: 'Probe', mode: 'offline', undoable: true, bulk: false, ids: [],
      exec(_, args) {
        seen.push(args);
      },
    });
    const state = stateOf([inbox, note('note:a', 'A', { ids: ['note:old', 'note:b'] }), note('note:b', 'B')]);
    execute(state, call('t.args', {
      id: 'note:old', from: 'note:old', to: 'note:b', todo: 'note:old', eventId: 'note:none', other: 'note:old',
      ids: ['note:old', 'note:b', 3],
    }), { definitions: (name) => (name === 't.args' ? probe : definitions(name)) });
    expect(seen[0]).toEqual({
      id: 'note:a', from: 'note:a', to: 'note:b', todo: 'note:a', eventId: 'note:none', other: 'note:old',
      ids: ['note:a', 'note:b', 3],
    });
  });
});

describe('execute: item invariants', () => {
  const bare = { id: 'note:n', type: 'item', slug: 'n', title: 'N' };
  it.each([
    ['an item without a title', { ...bare, title: ' ', body: { folder: inbox.id } }, 'An item needs a title', 'title'],
    ['an item with no facet left', { ...bare, links: { about: 'note:a' }, reminders: [] },
      'note:n needs a body, task, time or reminder; remove it with item.delete', undefined],
    ['a time and a task day', {
      ...bare, task: { status: 'todo', done: null, day: '2026-03-10' },
      time: { start: '2026-03-10T10:00:00', end: '2026-03-10T11:00:00', allDay: false, source: 'zumo' },
    }, 'note:n has a time, so its task can\'t also hold a day', 'day'],
  ])('refuses %s', (_, record, message, field) => {
    const error = failure(() => run(base(), 't.put', { record }));
    expect([error.code, error.message, error.field]).toEqual(['invalid', message, field]);
  });

  it('accepts an item kept only by its reminders, and does not check items it left alone', () => {
    const broken = { ...note('note:x', ''), body: undefined } as unknown as Rec;
    const state = stateOf([inbox, broken, note('note:a', 'A')]);
    const record = { ...bare, reminders: [{ key: 'r1', at: '2026-03-11T09:00:00' }] };
    expect(run(state, 't.put', { record }).result.changes).toHaveLength(1);
  });

  it('reads a stored null task day beside a time as no day', () => {
    const record = {
      ...bare, task: { status: 'todo', done: null, day: null },
      time: { start: '2026-03-10T10:00:00', end: '2026-03-10T11:00:00', allDay: false, source: 'zumo' },
    };
    expect(run(base(), 't.put', { record }).result.changes).toHaveLength(1);
  });
});

describe('execute: identity numbers', () => {
  it.each([
    ['passport number', 'Passport no. PA 1234567'],
    ['ID card with a hash', 'ID card # 12345678'],
    ['Slovenian ID card', 'osebna izkaznica: 001234567'],
    ['tax number with a colon', 'tax number: 12345678'],
    ['tax number with SI', 'davčna številka SI 12345678'],
    ['DŠ abbreviation', 'DŠ 12345678'],
    ['registration number', 'matična številka 1234567000'],
    ['VAT ID', 'SI12345678'],
    ['key followed by digits', 'taxNo="12345"'],
    ['a valid personal number', '0101006500006'],
    ['a spaced personal number', '0101 0065 0000 6'],
  ])('recognises a %s', (_, text) => {
    expect(holdsIdNumber(text)).toBe(true);
  });

  it.each([
    ['lower-case si and digits', 'si12345678'],
    ['a phone number', '+386 40 123 456'],
    ['a personal number with a wrong check digit', '0101006500007'],
    ['13 digits with month 13', '0113006500006'],
    ['fourteen digits', '01010065000061'],
    ['an ordinary text', 'Met at the tax office in 2024'],
  ])('lets %s pass', (_, text) => {
    expect(holdsIdNumber(text)).toBe(false);
  });

  it.each([
    ['0101006500006', true],
    ['3112999500001', false],
    ['0000000000000', false],
  ])('checks the personal number %s', (digits, valid) => {
    expect(isPersonalNumber(digits)).toBe(valid);
  });

  it('refuses a person whose role holds a tax number, naming the top-level field', () => {
    const state = stateOf([inbox, person('person:ana', 'Ana')]);
    const error = failure(() => run(state, 't.patch', { id: 'person:ana', fields: { role: 'Owner, tax number: 12345678' } }));
    expect([error.code, error.message, error.field]).toEqual(['invalid', "ID numbers aren't stored in Zumo", 'role']);
    const nested = failure(() => run(state, 't.patch', {
      id: 'person:ana', fields: { relations: [{ kind: 'other', label: 'x', name: 'SI 12345678' }] },
    }));
    expect(nested.field).toBe('relations');
  });

  it('accepts the same text in an org\'s taxId, but not in its other fields', () => {
    const state = stateOf([inbox, org('org:acme', 'Acme')]);
    expect(run(state, 't.patch', { id: 'org:acme', fields: { taxId: 'tax number: 12345678' } }).result.changes).toHaveLength(1);
    expect(failure(() => run(state, 't.patch', { id: 'org:acme', fields: { short: 'SI12345678' } })).field).toBe('short');
  });
});

describe('execute: wiki guard', () => {
  const WIKI = 'Wiki text is written by the wiki agent. Write a note instead.';
  const topic = { id: 'topic:t', type: 'topic', slug: 't', title: 'T', folder: wikiTopics.id, sources: [] };
  const project = { id: 'project:p', type: 'project', slug: 'p', title: 'P', folder: 'folder:wiki-projects', tag: 'p', status: 'Active' };
  const state = () => stateOf([inbox, wikiTopics, person('person:ana', 'Ana'), { ...topic, aliases: [], archived: null, created: NOW, createdBy: 'm', updated: NOW, updatedBy: 'm' } as Rec]);

  it.each([
    ['creating a topic', 't.put', { record: { ...topic, id: 'topic:u' } }],
    ['editing a topic', 't.patch', { id: 'topic:t', fields: { kind: 'log' } }],
    ['renaming a wiki folder', 't.patch', { id: 'folder:wiki-topics', fields: { title: 'Pages' } }],
    ['creating a wiki folder', 't.put', { record: { ...wikiTopics, id: 'folder:wiki-new', role: undefined } }],
    ['moving a notes folder into the wiki', 't.patch', { id: 'folder:notes-inbox', fields: { tree: 'wiki' } }],
    ['writing a person page\'s text', 't.body', { id: 'person:ana', body: 'About Ana' }],
  ])('refuses %s', (_, op, args) => {
    const error = failure(() => run(state(), op, args));
    expect([error.code, error.message]).toEqual(['forbidden', WIKI]);
  });

  it.each([
    ['a page created with its text', 't.put', { record: project, body: '# P' }],
    ['a page deleted with its text', 't.remove', { id: 'person:ana' }],
    ['editing a person record', 't.patch', { id: 'person:ana', fields: { role: 'Friend' } }],
  ])('allows %s', (_, op, args) => {
    const withText = stateOf([...state().recs.values()], { 'person:ana': 'About Ana' });
    expect(run(withText, op, args).result.changes.length).toBeGreaterThan(0);
  });
});
