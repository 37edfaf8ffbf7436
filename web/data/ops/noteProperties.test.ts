import { describe, expect, it } from 'vitest';
import type { ItemRec, NoteProperty, WorkspaceState } from '../types';
import { execute } from './executor';
import { call, inbox, note, Session, stateOf, todo } from './executor.fixture';
import { OpError, type Args } from './types';

const tags: NoteProperty = { id: 'p1', name: 'Tags', type: 'text', value: 'ski, family' };
const met: NoteProperty = { id: 'p2', name: 'Met', type: 'date', value: '2020-06-01' };
const details: NoteProperty = { id: 'kesto-product-details', name: 'Record details', type: 'text', value: '' };
const base = stateOf([inbox, note('note:ana', 'Ana', { body: { folder: inbox.id, properties: [tags, met, details] } }), todo('todo:t', 'T')]);

function properties(state: WorkspaceState): NoteProperty[] | undefined {
  return (state.recs.get('note:ana') as ItemRec).body?.properties;
}

function refusal(args: Args, state = base): Pick<OpError, 'code' | 'message'> {
  try {
    execute(state, call('notes.property.set', args));
  } catch (error) {
    if (error instanceof OpError) return { code: error.code, message: error.message };
    throw error;
  }
  throw new Error('the call was not refused');
}

describe('notes.property.set', () => {
  it.each([
    ['appends a new property', { key: 'p3', base: null, property: { id: 'p3', name: 'Score', type: 'number', value: 4 } },
      [tags, met, details, { id: 'p3', name: 'Score', type: 'number', value: 4 }], 'Updated property Score'],
    ['replaces one in place', { key: 'p1', base: tags, property: { ...tags, value: 'ski' } },
      [{ ...tags, value: 'ski' }, met, details], 'Updated property Tags'],
    ['removes one', { key: 'p2', base: met, property: null }, [tags, details], 'Removed note property'],
  ])('%s', (_name, args, expected, text) => {
    const { state, result } = execute(base, call('notes.property.set', { id: 'note:ana', ...args }));
    expect(properties(state)).toEqual(expected);
    expect(result.activity.map((a) => [a.verb, a.text])).toEqual([['updated', text]]);
    expect(result.undoable).toBe(true);
  });

  it('stores only the four fields of a property', () => {
    const property = { id: 'p3', name: 'Done', type: 'checkbox', value: true, html: '<b>' };
    const { state } = execute(base, call('notes.property.set', { id: 'note:ana', key: 'p3', base: null, property }));
    expect(properties(state)?.at(-1)).toEqual({ id: 'p3', name: 'Done', type: 'checkbox', value: true });
  });

  it('undo of a removal puts the property back in its place', () => {
    const session = new Session(base);
    const removed = session.run('notes.property.set', { id: 'note:ana', key: 'p1', base: tags, property: null });
    session.run('undo', { txId: removed.txId });
    expect(properties(session.state)).toEqual([tags, met, details]);
  });

  const CONFLICT = 'This property changed in another window. Your draft is still here.';
  const hundred = Array.from({ length: 100 }, (_, i): NoteProperty => ({ id: `q${i}`, name: `Q${i}`, type: 'checkbox', value: false }));
  it.each([
    ['a missing note', { id: 'note:x', key: 'p9', base: null, property: null }, 'not-found', 'Note not found'],
    ['a todo without a body', { id: 'todo:t', key: 'p9', base: null, property: null }, 'not-found', 'Note not found'],
    ['the contact details', { key: 'kesto-product-details', base: details, property: { ...details, value: '{}' } },
      'forbidden', "Contact details change only through the contact's fields."],
    ['an interaction', { key: 'contact-interaction-1', base: null, property: null },
      'forbidden', "Interactions change only through the contact's interaction history."],
    ['a stale base', { key: 'p1', base: { ...tags, value: 'ski' }, property: null }, 'conflict', CONFLICT],
    ['a property removed meanwhile', { key: 'p9', base: tags, property: null }, 'conflict', CONFLICT],
    ['a property added meanwhile', { key: 'p1', base: null, property: tags }, 'conflict', CONFLICT],
    ['an id that is not the key', { key: 'p3', base: null, property: { ...met, id: 'p4' } }, 'invalid', 'Invalid property'],
    ['a property that is not an object', { key: 'p3', base: null, property: 'x' }, 'invalid', 'Invalid property'],
    ['a second name TAGS', { key: 'p3', base: null, property: { id: 'p3', name: 'TAGS', type: 'text', value: '' } },
      'invalid', 'Give each property a unique name, up to 80 characters'],
    ['a blank name', { key: 'p3', base: null, property: { id: 'p3', name: '  ', type: 'text', value: '' } },
      'invalid', 'Give each property a unique name, up to 80 characters'],
    ['a name over 80', { key: 'p3', base: null, property: { id: 'p3', name: 'n'.repeat(81), type: 'text', value: '' } },
      'invalid', 'Give each property a unique name, up to 80 characters'],
    ['30 February', { key: 'p2', base: met, property: { ...met, value: '2026-02-30' } }, 'invalid', 'Enter a valid property value'],
    ['a number that is not finite', { key: 'p3', base: null, property: { id: 'p3', name: 'N', type: 'number', value: null } },
      'invalid', 'Enter a valid property value'],
    ['text over 4000', { key: 'p1', base: tags, property: { ...tags, value: 'x'.repeat(4001) } }, 'invalid',
      'Enter a valid property value'],
  ])('refuses %s', (_name, args, code, message) => {
    expect(refusal({ id: 'note:ana', ...args })).toEqual({ code, message });
  });

  it('refuses a 101st property', () => {
    const full = stateOf([inbox, note('note:ana', 'Ana', { body: { folder: inbox.id, properties: hundred } })]);
    expect(refusal({ id: 'note:ana', key: 'p1', base: null, property: tags }, full))
      .toEqual({ code: 'invalid', message: 'A note can have up to 100 properties' });
  });
});
