import { describe, expect, it } from 'vitest';
import { detailsProperty, emptyDetails } from '../data/contact/details';
import { buildState } from '../data/state/workspace';
import type { ContactDetails, ItemRec, Rec } from '../data/types';
import { initial, listContacts, subtitle, type ListQuery } from './listing';

const INBOX = 'folder:notes-inbox';
const WORK = 'folder:work';

function folder(id: string, role?: string): Rec {
  return {
    id, type: 'folder', slug: id.slice(7), title: id, aliases: [], archived: null, created: '2026-01-01T00:00:00',
    createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual', tree: 'notes', parent: null, dir: id,
    locked: false, ...(role ? { role } : {}),
  } as unknown as Rec;
}

function contact(slug: string, title: string, fields: Partial<ContactDetails>, stamps: [string, string], extra: Partial<ItemRec> = {}): ItemRec {
  return {
    id: `note:${slug}`, type: 'item', slug, title, aliases: [], archived: null,
    created: stamps[0], createdBy: 'manual', updated: stamps[1], updatedBy: 'manual',
    body: { folder: INBOX, properties: [detailsProperty({ ...emptyDetails(), ...fields })] },
    ...extra,
  };
}

const recs: Rec[] = [
  folder(INBOX, 'inbox'),
  folder(WORK),
  contact('ana', 'Ana', { birthday: '2024-05-17', followUp: '2026-03-10' }, ['2026-01-03T00:00:00', '2026-02-01T00:00:00']),
  contact('bor', 'Bor', { tags: 'ski, lake', followUp: '2026-03-11', email: 'bor@x.si' }, ['2026-01-01T00:00:00', '2026-02-03T00:00:00'],
    { body: { folder: WORK, properties: [detailsProperty({ ...emptyDetails(), tags: 'ski, lake', followUp: '2026-03-11', email: 'bor@x.si' })] } }),
  contact('cene', 'čebela Cene', { followUp: '2026-01-01', organisation: 'Panj' }, ['2026-01-02T00:00:00', '2026-02-01T00:00:00']),
  contact('old', 'Archived Ana', {}, ['2026-01-02T00:00:00', '2026-02-09T00:00:00'], { archived: '2026-02-09T00:00:00' }),
  { id: 'todo:x', type: 'item', slug: 'x', title: 'Ana todo', aliases: [], archived: null, created: '', createdBy: 'manual', updated: '', updatedBy: 'manual', task: { status: 'todo', done: null } } as unknown as Rec,
];
const state = buildState(recs, [['note:cene', 'Bees at the LAKE house'], ['note:ana', 'Plays  chess']], 1);

const view = (change: Partial<ListQuery>): ListQuery => ({ query: '', filter: 'all', sort: 'recent', today: '2026-03-10', ...change });
const ids = (change: Partial<ListQuery>) => listContacts(state, view(change)).map((entry) => entry.id.slice(5));

describe('contact listing', () => {
  it.each<[string, Partial<ListQuery>, string[]]>([
    ['every active note, last edited first; equal stamps keep workspace order', {}, ['bor', 'ana', 'cene']],
    ['newest created first', { sort: 'date' }, ['ana', 'cene', 'bor']],
    ['titles A to Z in the default collation', { sort: 'title' }, ['ana', 'bor', 'cene']],
    ['a birthday month', { query: '2024-05' }, ['ana']],
    ['a tag, case-insensitively', { query: 'SKI' }, ['bor']],
    ['words in the note text', { query: 'lake house' }, ['cene']],
    ['a field and the note text both count', { query: 'lake' }, ['bor', 'cene']],
    ['a trailing space that the text lacks', { query: 'chess ' }, []],
    ['the same word without it', { query: 'chess' }, ['ana']],
    ['the double space typed in a note', { query: 'plays  chess' }, ['ana']],
    ['follow-ups due today or earlier, not tomorrow', { filter: 'due' }, ['ana', 'cene']],
    ['search and filter together', { filter: 'due', query: 'panj' }, ['cene']],
    ['one folder', { folder: WORK }, ['bor']],
    ['the inbox folder lists every contact', { folder: INBOX }, ['bor', 'ana', 'cene']],
  ])('%s', (_name, change, expected) => {
    expect(ids(change)).toEqual(expected);
  });

  it('gives the same results typing on, typing back and typing anew as a fresh search would', () => {
    const typed = ['l', 'la', 'lak', 'lake', 'lake ', 'lak', 'c', 'ce', 'l', 'lake h', '2024-05'];
    for (const query of typed) {
      const fresh = buildState(recs, [['note:cene', 'Bees at the LAKE house'], ['note:ana', 'Plays  chess']], 1);
      expect(ids({ query }), query).toEqual(listContacts(fresh, view({ query })).map((entry) => entry.id.slice(5)));
    }
  });

  describe('search folds accents and letters on both sides, as titles are compared', () => {
    const people = buildState([
      folder(INBOX, 'inbox'),
      contact('zuzek', 'Žužek', {}, ['2026-01-01T00:00:00', '2026-01-05T00:00:00']),
      contact('sola', 'Šola', { organisation: 'Osnovna šola Črnuče' }, ['2026-01-01T00:00:00', '2026-01-04T00:00:00']),
      contact('crnuce', 'Tone', { address: 'Črnuče 12' }, ['2026-01-01T00:00:00', '2026-01-03T00:00:00']),
      contact('durda', 'Đurđa Łukasz', { tags: 'Straße, Ørsted' }, ['2026-01-01T00:00:00', '2026-01-02T00:00:00']),
      contact('ana', 'Ana', {}, ['2026-01-01T00:00:00', '2026-01-01T00:00:00']),
    ], [['note:ana', 'Met at the Café in Šiška']], 1);
    const found = (query: string) => listContacts(people, view({ query })).map((entry) => entry.id.slice(5));

    it.each<[string, string[]]>([
      ['zuzek', ['zuzek']],
      ['sola', ['sola']],
      ['crnuce', ['sola', 'crnuce']],
      ['ŽUŽEK', ['zuzek']],
      ['šola', ['sola']],
      ['Ána', ['ana']],
      ['durda lukasz', ['durda']],
      ['strasse', ['durda']],
      ['orsted', ['durda']],
      ['cafe in siska', ['ana']],
      ['crnuce 12', ['crnuce']],
      ['zuze', ['zuzek']],
      ['zuze ', []],
      ['', ['zuzek', 'sola', 'crnuce', 'durda', 'ana']],
    ])('%j finds %j', (query, expected) => {
      expect(found(query)).toEqual(expected);
    });
  });

  it('builds search texts once per record: an unchanged record keeps its entry in the next state', () => {
    const before = listContacts(state, view({}));
    const next = buildState([...recs.slice(0, 2), { ...recs[2]!, title: 'Ana K.' } as Rec, ...recs.slice(3)], [], 2);
    const after = listContacts(next, view({}));
    const byId = (list: typeof before, id: string) => list.find((entry) => entry.id === id);
    expect(byId(after, 'note:bor')).toBe(byId(before, 'note:bor'));
    expect(byId(after, 'note:ana')).not.toBe(byId(before, 'note:ana'));
    expect(byId(after, 'note:cene')?.text).not.toContain('bees');
  });
});

describe('rows', () => {
  it.each([
    ['Ana', 'A'],
    ['žana', 'Ž'],
    ['', '?'],
    [null, '?'],
  ])('the avatar of %j reads %j', (title, expected) => {
    expect(initial(title)).toBe(expected);
  });

  it.each<[Partial<ContactDetails>, string]>([
    [{ organisation: 'Panj', email: 'a@b.si', group: 'Bees', phone: '1' }, 'Panj · a@b.si · Bees'],
    [{ email: 'a@b.si' }, 'a@b.si'],
    [{ phone: '040' }, 'Contact details and relationship notes'],
  ])('the subtitle of %j', (fields, expected) => {
    expect(subtitle({ ...emptyDetails(), ...fields })).toBe(expected);
  });
});
