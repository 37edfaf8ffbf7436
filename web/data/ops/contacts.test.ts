import { describe, expect, it } from 'vitest';
import { detailsJson, emptyDetails } from '../contact/details';
import { fieldsOf } from '../records/fields';
import type { ItemRec, NoteProperty, OrgRec, PersonRec, Rec } from '../types';
import { execute } from './executor';
import { call, inbox, NOW, note, person, stateOf } from './executor.fixture';
import { definition } from './catalogue';
import { defineOp, OpError, type Args } from './types';

const details = { ...emptyDetails(), email: 'ana@example.com', birthday: '1990-05-17' };
const detailsProp = (value = detailsJson(details)): NoteProperty =>
  ({ id: 'kesto-product-details', name: 'Record details', type: 'text', value });
const tags: NoteProperty = { id: 'p-tags', name: 'Tags', type: 'text', value: 'ski' };

const ana = note('note:ana', 'Ana', { body: { folder: inbox.id, properties: [detailsProp(), tags] } });
const bare = note('note:bare', 'Bare');
const org: OrgRec = {
  id: 'org:acme', type: 'org', slug: 'acme', title: 'Acme', aliases: [], archived: null,
  created: NOW, createdBy: 'manual', updated: NOW, updatedBy: 'manual', folder: 'folder:wiki-orgs', handle: 'acme',
};
const me = person('person:me', 'Me', { isYou: true });
const wikiFolder = { ...inbox, id: 'folder:wiki-topics', slug: 'wiki-topics', tree: 'wiki' as const, role: 'topics' as const };
const base = stateOf([inbox, wikiFolder, ana, bare, org, me], { 'note:ana': 'Ski friend' });

function run(op: string, args: Args, state = base, who = 'tovik') {
  const c = call(op, args);
  return execute(state, { ...c, actor: { who, device: 'desk' } });
}

function refusal(op: string, args: Args, state = base, who = 'tovik'): Pick<OpError, 'code' | 'message'> {
  try {
    run(op, args, state, who);
  } catch (error) {
    if (error instanceof OpError) return { code: error.code, message: error.message };
    throw error;
  }
  throw new Error('the call was not refused');
}

function rec<T extends Rec>(state: { recs: ReadonlyMap<string, Rec> }, id: string): T {
  return state.recs.get(id) as T;
}

describe('product.record.details', () => {
  const next = { ...details, phone: '+386 40 111 222' };

  it('replaces the details, moves them last and keeps the other properties', () => {
    const { state, result } = run('product.record.details', { id: 'note:ana', base: detailsJson(details), details: next });
    expect(rec<ItemRec>(state, 'note:ana').body?.properties).toEqual([tags, detailsProp(detailsJson(next))]);
    expect(result.activity.map((a) => [a.verb, a.text])).toEqual([['updated', 'Updated record details']]);
    expect(result.toast).toBeUndefined();
    expect(result.undoable).toBe(true);
  });

  it('adds the property to a note that had none when the base is null', () => {
    const { state } = run('product.record.details', { id: 'note:bare', base: null, details: next });
    expect(rec<ItemRec>(state, 'note:bare').body?.properties).toEqual([detailsProp(detailsJson(next))]);
  });

  it.each([
    ['a missing record', { id: 'note:nobody', base: null, details }, 'invalid', 'Record not found'],
    ['a person', { id: 'person:me', base: null, details }, 'invalid', 'Record not found'],
    ['a stale base', { id: 'note:ana', base: detailsJson(emptyDetails()), details }, 'conflict',
      'These details changed in another window. Your draft is still here.'],
    ['no base for stored details', { id: 'note:ana', details }, 'conflict',
      'These details changed in another window. Your draft is still here.'],
    ['an unknown field', { id: 'note:ana', base: detailsJson(details), details: { ...details, x: '' } }, 'invalid',
      'Unknown record detail'],
    ['a day that does not exist', { id: 'note:ana', base: detailsJson(details), details: { ...details, followUp: '2026-02-30' } },
      'invalid', 'Enter a valid follow up'],
    ['fields that overflow the property in JSON', { id: 'note:ana', base: detailsJson(details),
      details: { ...details, address: '\u0001'.repeat(300), tags: '\u0001'.repeat(300), group: '"'.repeat(300) } }, 'invalid',
      'These details are too long to store together. Shorten a field.'],
  ])('refuses %s', (_name, args, code, message) => {
    expect(refusal('product.record.details', args)).toEqual({ code, message });
  });

  it('refuses a 101st property without storing anything', () => {
    const many = Array.from({ length: 100 }, (_, i): NoteProperty => ({ id: `p${i}`, name: `P${i}`, type: 'number', value: i }));
    const full = stateOf([inbox, note('note:full', 'Full', { body: { folder: inbox.id, properties: many } })]);
    expect(refusal('product.record.details', { id: 'note:full', base: null, details }, full))
      .toEqual({ code: 'invalid', message: 'A note can have up to 100 properties' });
  });
});

describe('product.record.create', () => {
  const args = { id: 'note:6f1c', title: '  Ana \t Novak ', body: 'Met at the lake', details };

  it('creates the contact with its text and details in the inbox', () => {
    const { state, result } = run('product.record.create', args);
    const created = rec<ItemRec>(state, 'note:6f1c');
    expect(created).toMatchObject({
      type: 'item', title: 'Ana Novak', slug: 'ana-novak', created: NOW, updatedBy: 'tovik@desk',
      body: { folder: inbox.id, properties: [detailsProp()] },
    });
    expect(state.bodies.get('note:6f1c')).toBe('Met at the lake');
    expect(result.activity.map((a) => a.text)).toEqual(['Created Ana Novak']);
    expect(result.undoable).toBe(true);
  });

  it('gives a taken slug a number', () => {
    const taken = stateOf([inbox, note('note:a', 'Ana Novak', { slug: 'ana-novak' }), note('note:b', 'X', { slug: 'ana-novak-2' })]);
    const { state } = run('product.record.create', args, taken);
    expect(rec(state, 'note:6f1c').slug).toBe('ana-novak-3');
  });

  it('accepts a valid photo (the photo itself goes to the notebook)', () => {
    const { state } = run('product.record.create', { ...args, photo: 'data:image/jpeg;base64,/9j/4A==' });
    expect(rec(state, 'note:6f1c')).toBeDefined();
  });

  it.each([
    ['bad details', { ...args, details: null }, 'Invalid record details'],
    ['a photo of another type', { ...args, details: { ...details, birthday: 'x' }, photo: 'data:image/png;base64,AA==' },
      'Enter a valid birthday'],
    ['a PNG photo', { ...args, photo: 'data:image/png;base64,AA==' }, 'Choose a valid profile photo'],
    ['a long text', { ...args, photo: 'data:image/png;base64,AA==', body: 'x'.repeat(400_001) }, 'Choose a valid profile photo'],
    ['a text over 400,000 characters', { ...args, body: 'x'.repeat(400_001) }, 'Text must be at most 400,000 characters'],
    ['a text that is not text', { ...args, body: 5 }, 'Text must be at most 400,000 characters'],
    ['a wiki folder', { ...args, folder: 'folder:wiki-topics', title: '' }, 'Choose a valid folder'],
    ['a missing folder', { ...args, folder: 'folder:gone' }, 'Choose a valid folder'],
    ['a blank title', { ...args, title: '   ' }, 'Add a title of up to 200 characters'],
    ['a title over 200', { ...args, title: 'x'.repeat(201) }, 'Add a title of up to 200 characters'],
    ['a bad id', { ...args, id: 'person:x' }, 'Bad id'],
    ['a taken id', { ...args, id: 'note:ana' }, 'note:ana already exists'],
  ])('refuses %s', (_name, bad, message) => {
    expect(refusal('product.record.create', bad)).toEqual({ code: 'invalid', message });
  });
});

describe('product.record.title', () => {
  // item.rename as the catalogue defines it, until the catalogue has it.
  const itemRename = defineOp({
    name: 'item.rename', label: 'Rename', mode: 'offline', undoable: true, bulk: false, ids: [],
    exec(ctx, args) {
      const item = ctx.must(args.id as string, 'item');
      if (item.title !== args.title) ctx.patch(item.id, { title: args.title });
    },
  });
  const options = { definitions: (name: string) => definition(name) ?? (name === 'item.rename' ? itemRename : undefined) };

  it('renames the contact to the trimmed title', () => {
    const { state } = execute(base, call('product.record.title', { id: 'note:ana', base: 'Ana', title: ' Ana Novak ' }), options);
    expect(rec(state, 'note:ana').title).toBe('Ana Novak');
  });

  it('takes the typed name as the base of the next rename, though the stored one has its blanks collapsed', () => {
    const first = execute(base, call('product.record.title', { id: 'note:ana', base: 'Ana', title: 'Ana  Novak' }), options);
    expect(rec(first.state, 'note:ana').title).toBe('Ana Novak');
    const second = execute(first.state, call('product.record.title', { id: 'note:ana', base: 'Ana  Novak', title: 'Ana Novak Jr' }), options);
    expect(rec(second.state, 'note:ana').title).toBe('Ana Novak Jr');
  });

  it('changes nothing for the same title', () => {
    const { state, result } = execute(base, call('product.record.title', { id: 'note:ana', base: 'Ana', title: 'Ana ' }), options);
    expect(state).toBe(base);
    expect(result.undoable).toBe(false);
  });

  it.each([
    ['a missing note', { id: 'note:x', base: 'Ana', title: 'Ana N' }, 'invalid', 'Record not found'],
    ['a changed title', { id: 'note:ana', base: 'Anna', title: 'Ana N' }, 'conflict',
      'This title changed in another window. Your draft is still here.'],
    ['a blank title', { id: 'note:ana', base: 'Ana', title: '  ' }, 'invalid', 'Add a title of up to 200 characters'],
    ['a title over 200', { id: 'note:ana', base: 'Ana', title: 'x'.repeat(201) }, 'invalid', 'Add a title of up to 200 characters'],
  ])('refuses %s', (_name, args, code, message) => {
    expect(refusal('product.record.title', args)).toEqual({ code, message });
  });
});

describe('rovivi.field.set', () => {
  const emails = [{ value: ' ana@example.com ', label: ' home ' }, { value: 'a@b.si', pref: true, label: '' }];

  it('stores cleaned entries, logs and toasts when asked', () => {
    const { state, result } = run('rovivi.field.set', { id: 'person:me', key: 'emails', value: emails, toast: 'Saved email' });
    expect(rec<PersonRec>(state, 'person:me').emails).toEqual([
      { value: 'ana@example.com', label: 'home' }, { value: 'a@b.si', pref: true },
    ]);
    expect(result.activity.map((a) => [a.verb, a.text])).toEqual([['edited', 'Changed emails']]);
    expect(result.toast).toEqual({ text: 'Saved email', undo: true });
  });

  it.each([
    ['emails', [], undefined],
    ['birthday', '--02-29', '--02-29'],
    ['birthday', '', undefined],
    ['metOn', ' 2020-06-01 ', '2020-06-01'],
    ['howWeMet', '  At the lake ', 'At the lake'],
    ['groups', ['family', 'ski', 'family', ' '], ['family', 'ski']],
  ])('sets %s from %j to %j', (key, value, stored) => {
    const start = stateOf([{ ...me, emails: [{ value: 'x@y.si' }], birthday: '1990-01-01' } as Rec]);
    const { state } = run('rovivi.field.set', { id: 'person:me', key, value }, start);
    expect(fieldsOf(rec(state, 'person:me'))[key]).toEqual(stored);
  });

  it('cuts a toast to 80 characters', () => {
    const { result } = run('rovivi.field.set', { id: 'person:me', key: 'howWeMet', value: 'x', toast: 'y'.repeat(90) });
    expect(result.toast?.text).toBe('y'.repeat(80));
  });

  const entries = (n: number) => Array.from({ length: n }, (_, i) => ({ value: `+386 40 000 ${100 + i}` }));
  it.each([
    ['a note', { id: 'note:ana', key: 'emails', value: [] }, 'tovik', 'invalid', 'Only people and organizations have these fields'],
    ['urls of an org', { id: 'org:acme', key: 'urls', value: [] }, 'tovik', 'invalid', 'Unknown property urls'],
    ['a birthday of an org', { id: 'org:acme', key: 'birthday', value: '' }, 'tovik', 'invalid', 'Unknown property birthday'],
    ['an unknown key', { id: 'person:me', key: 'nickname', value: 'A' }, 'tovik', 'invalid', 'Unknown property nickname'],
    ['no key', { id: 'person:me', value: 'A' }, 'tovik', 'invalid', 'Choose a property to change'],
    ['21 phones', { id: 'person:me', key: 'phones', value: entries(21) }, 'tovik', 'invalid', 'Up to 20 phones'],
    ['two primaries', { id: 'person:me', key: 'phones', value: [{ value: '', pref: true }, { value: '1', pref: true }] },
      'tovik', 'invalid', 'Only one entry can be primary'],
    ['an empty value', { id: 'person:me', key: 'phones', value: [{ value: '  ', label: 'x'.repeat(41) }] }, 'tovik', 'invalid',
      'Type a value or remove the entry'],
    ['a long label', { id: 'person:me', key: 'emails', value: [{ value: 'bad', label: 'x'.repeat(41) }] }, 'tovik', 'invalid',
      'A label is up to 40 characters'],
    ['a value over 500', { id: 'person:me', key: 'addresses', value: [{ value: 'x'.repeat(501) }] }, 'tovik', 'invalid',
      'A value is up to 500 characters'],
    ['an email without @', { id: 'person:me', key: 'emails', value: [{ value: 'ana at home' }] }, 'tovik', 'invalid',
      'Type an address like ana@example.com'],
    ['a phone with letters', { id: 'person:me', key: 'phones', value: [{ value: 'call me' }] }, 'tovik', 'invalid',
      'Type a phone number like +386 40 000 000'],
    ['a list that is not one', { id: 'person:me', key: 'emails', value: 'ana@example.com' }, 'tovik', 'invalid',
      'Type a value or remove the entry'],
    ['30 February', { id: 'person:me', key: 'birthday', value: '--02-30' }, 'tovik', 'invalid', "--02-30 isn't a date"],
    ['a long story', { id: 'person:me', key: 'howWeMet', value: 'x'.repeat(501) }, 'tovik', 'invalid', 'Up to 500 characters'],
    ['groups set by the rules', { id: 'person:me', key: 'groups', value: ['family'] }, 'rule', 'forbidden', 'Groups are the owner’s'],
  ])('refuses %s', (_name, args, who, code, message) => {
    expect(refusal('rovivi.field.set', args, base, who)).toEqual({ code, message });
  });
});
