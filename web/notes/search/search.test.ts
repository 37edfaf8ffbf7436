import { describe, expect, it } from 'vitest';
import { detailsJson, emptyDetails } from '../../data/contact/details';
import { note, stateOf } from '../../data/model/fixtures';
import type { NoteProperty, Rec, WorkspaceState } from '../../data/types';
import { NotesIndex, propertyLine, searchNotes } from './index';

function withBodies(recs: Rec[], bodies: Record<string, string> = {}): WorkspaceState {
  return { ...stateOf(recs), bodies: new Map(Object.entries(bodies)) };
}

const details: NoteProperty = {
  id: 'kesto-product-details',
  name: 'Record details',
  type: 'text',
  value: detailsJson({ ...emptyDetails(), email: 'ana@example.com', organisation: 'Kesto', tags: 'family, hiking' }),
};
const interaction: NoteProperty = {
  id: 'contact-interaction-1',
  name: 'Interaction',
  type: 'text',
  value: JSON.stringify({ id: '00000000-0000-4000-8000-000000000000', date: '2026-02-03', channel: 'call', note: 'Talked about the garden' }),
};

describe('what a property adds to the search', () => {
  it.each([
    ['a text property', { id: 'p', name: 'Shoe size', type: 'text', value: 'forty' }, 'Shoe size forty'],
    ['a number', { id: 'p', name: 'Age', type: 'number', value: 41 }, 'Age 41'],
    ['a checkbox', { id: 'p', name: 'Met', type: 'checkbox', value: true }, 'Met true'],
    ['a tag list', { id: 'p', name: 'TAGS', type: 'text', value: 'a, b ,,c' }, 'TAGS a, b ,,c #a #b #c'],
    ['the contact details: field values and tags, no JSON', details, 'ana@example.com Kesto #family #hiking'],
    ['broken contact details add nothing', { ...details, value: '{"email":' }, ''],
    ['an interaction: its date, channel and note', interaction, '2026-02-03 call Talked about the garden'],
  ] as [string, NoteProperty, string][])('%s', (_, property, line) => {
    expect(propertyLine(property)).toBe(line);
  });
});

describe('notes search', () => {
  const recs = [
    note('item:a', 'Ana', { updated: '2026-01-03T00:00:00', created: '2026-01-01T00:00:00', body: { folder: 'folder:notes-inbox', properties: [details, interaction] } }),
    note('item:b', 'Bor', { updated: '2026-01-02T00:00:00', created: '2026-01-02T00:00:00', aliases: ['Borut'] }),
    note('item:c', 'Čeh', { updated: '2026-01-01T00:00:00', created: '2026-01-03T00:00:00' }),
    note('item:gone', 'Gone garden', { archived: '2026-01-01T00:00:00' }),
  ];
  const state = withBodies(recs, { 'item:b': 'A walk in the Garden', 'item:c': 'nothing' });

  it.each([
    ['every term must match, in any order', 'garden walk', {}, ['item:b']],
    ['a word only a property holds', 'kesto', {}, ['item:a']],
    ['a tag of the contact details', '#hiking', {}, ['item:a']],
    ['the JSON names of the details are not searchable', 'organisation', {}, []],
    ['an alias', 'borut', {}, ['item:b']],
    ['accents and case are ignored', 'CEH', {}, ['item:c']],
    ['an attachment name', 'invoice', { attachments: new Map([['item:c', ['Invoice.pdf']]]) }, ['item:c']],
    ['archived notes only when asked', 'garden', { archived: true }, ['item:gone']],
    ['newest edit first', '', {}, ['item:a', 'item:b', 'item:c']],
    ['newest created first', '', { sort: 'created' }, ['item:c', 'item:b', 'item:a']],
    ['by title', '', { sort: 'title' }, ['item:a', 'item:b', 'item:c']],
    ['bookmarked first', '', { bookmarked: new Set(['item:c']) }, ['item:c', 'item:a', 'item:b']],
    ['bookmarked only', '', { bookmarked: new Set(['item:b']), bookmarkedOnly: true }, ['item:b']],
  ] as const)('%s', (_, query, options, ids) => {
    expect(searchNotes(state, { query, sort: 'updated', ...options })).toEqual(ids);
  });

  it('rebuilds only the entries of changed notes', () => {
    const index = new NotesIndex().update(state);
    const edited = { ...state, bodies: new Map(state.bodies).set('item:c', 'now about dogs') };
    expect(index.update(edited).rebuilt).toBe(1);
    expect(searchNotes(edited, { query: 'dogs', sort: 'title' })).toEqual(['item:c']);
    const recs2 = new Map(edited.recs);
    recs2.delete('item:c');
    expect(searchNotes({ ...edited, recs: recs2 }, { query: 'dogs', sort: 'title' })).toEqual([]);
  });
});
