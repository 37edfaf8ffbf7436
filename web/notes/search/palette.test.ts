import { afterEach, describe, expect, it } from 'vitest';
import { detailsJson, emptyDetails } from '../../data/contact/details';
import { note, stateOf } from '../../data/model/fixtures';
import { noteSearch, paletteRows } from '../../core/palette/rows';
import { searchNotes } from './index';

const dana = note('item:dana', 'Dana', {
  body: {
    folder: 'folder:notes-inbox',
    properties: [{ id: 'kesto-product-details', name: 'Record details', type: 'text', value: detailsJson({ ...emptyDetails(), organisation: 'Quillwort' }) }],
  },
});
const state = stateOf([dana, note('item:eva', 'Eva')]);
const rows = () => paletteRows({ state, text: 'quillwort', scope: 'all', today: '2026-03-10', commands: [], recent: [], usage: {}, meta: () => '' });

describe('the palette and the notes search', () => {
  afterEach(() => (noteSearch.current = null));

  it('adds the notes the notes search finds by a property, once', () => {
    noteSearch.current = (s, query) => searchNotes(s, { query, sort: 'updated' });
    expect(rows().filter((row) => row.kind === 'record').map((row) => [row.label, row.group])).toEqual([['Dana', 'Other matches']]);
  });
});
