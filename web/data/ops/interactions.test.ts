import { describe, expect, it } from 'vitest';
import { interactionProperty } from '../records/interactions';
import type { Interaction, ItemRec, NoteProperty, WorkspaceState } from '../types';
import { execute } from './executor';
import { call, inbox, note, Session, stateOf } from './executor.fixture';
import { OpError, type Args } from './types';

const uuid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const entry = (n: number, extra: Partial<Interaction> = {}): Interaction =>
  ({ id: uuid(n), date: '2026-03-01', channel: 'Call', note: `Call ${n}`, ...extra });
const stored = (n: number) => interactionProperty(entry(n));
const details: NoteProperty = { id: 'kesto-product-details', name: 'Record details', type: 'text', value: '' };

const contact = (properties: NoteProperty[], extra: Partial<ItemRec> = {}) =>
  note('note:ana', 'Ana', { body: { folder: inbox.id, properties }, ...extra });
const base = stateOf([inbox, contact([details, stored(1)])]);

function refusal(args: Args, state = base): Pick<OpError, 'code' | 'message'> {
  try {
    execute(state, call('rovivi.interaction.put', args));
  } catch (error) {
    if (error instanceof OpError) return { code: error.code, message: error.message };
    throw error;
  }
  throw new Error('the call was not refused');
}

function properties(state: WorkspaceState): NoteProperty[] {
  return (state.recs.get('note:ana') as ItemRec).body?.properties ?? [];
}

describe('rovivi.interaction.put', () => {
  it('appends a new interaction with its note trimmed, and offers Undo', () => {
    const { state, result } = execute(base, call('rovivi.interaction.put', {
      id: 'note:ana', entry: { ...entry(2), note: '  Lunch by the lake ' }, expected: null,
    }));
    expect(properties(state)).toEqual([details, stored(1), interactionProperty(entry(2, { note: 'Lunch by the lake' }))]);
    expect(result.toast).toEqual({ text: 'Interaction saved', undo: true });
    expect(result.activity.map((a) => [a.verb, a.text])).toEqual([['updated', `Updated property Interaction ${uuid(2)}`]]);
  });

  it('replaces an edited interaction in place and leaves the details alone', () => {
    const { state } = execute(base, call('rovivi.interaction.put', {
      id: 'note:ana', entry: entry(1, { channel: 'Meeting' }), expected: stored(1),
    }));
    expect(properties(state)).toEqual([details, interactionProperty(entry(1, { channel: 'Meeting' }))]);
  });

  it('removes the interaction given as expected when the entry is null; undo brings it back', () => {
    const session = new Session(base);
    const removed = session.run('rovivi.interaction.put', { id: 'note:ana', entry: null, expected: stored(1) });
    expect(properties(session.state)).toEqual([details]);
    session.run('undo', { txId: removed.txId });
    expect(properties(session.state)).toEqual([details, stored(1)]);
  });

  it('lets the 60th entry be edited while the 61st is refused', () => {
    const full = stateOf([inbox, contact(Array.from({ length: 60 }, (_, i) => stored(i + 1)))]);
    const edited = execute(full, call('rovivi.interaction.put', {
      id: 'note:ana', entry: entry(60, { note: 'changed' }), expected: stored(60),
    }));
    expect(properties(edited.state)).toHaveLength(60);
    expect(refusal({ id: 'note:ana', entry: entry(61), expected: null }, full)).toEqual({
      code: 'invalid', message: 'Keep up to 60 interactions per contact. Export or remove an older entry first.',
    });
  });

  const CONFLICT = 'This property changed in another window. Your draft is still here.';
  it.each([
    ['a missing contact', { id: 'note:x', entry: entry(2) }, 'invalid', 'Choose an active contact'],
    ['an archived contact', { id: 'note:old', entry: entry(2) }, 'invalid', 'Choose an active contact'],
    ['a todo', { id: 'todo:t', entry: entry(2) }, 'invalid', 'Choose an active contact'],
    ['an extra key', { id: 'note:ana', entry: { ...entry(2), mood: 'ok' } }, 'invalid', 'Invalid contact interaction'],
    ['a version-0 id', { id: 'note:ana', entry: entry(2, { id: '00000000-0000-0000-8000-000000000002' }) }, 'invalid',
      'Invalid contact interaction'],
    ['a day that does not exist', { id: 'note:ana', entry: entry(2, { date: '2026-02-29' }) }, 'invalid', 'Choose a valid date'],
    ['a blank note', { id: 'note:ana', entry: entry(2, { note: '   ' }) }, 'invalid', 'Describe the interaction'],
    ['a note that overflows the property in JSON', { id: 'note:ana', entry: entry(2, { note: `x${'"'.repeat(1999)}` }) },
      'invalid', 'This interaction is too long to store. Shorten its note.'],
    ['a new entry whose id is stored', { id: 'note:ana', entry: entry(1), expected: null }, 'conflict', CONFLICT],
    ['an edit of an entry removed meanwhile', { id: 'note:ana', entry: entry(3), expected: stored(3) }, 'conflict', CONFLICT],
    ['an edit of an entry changed meanwhile', { id: 'note:ana', entry: entry(1), expected: interactionProperty(entry(1, { note: 'old' })) },
      'conflict', CONFLICT],
    ['a removal without the stored entry', { id: 'note:ana', entry: null, expected: null }, 'invalid',
      'Choose an interaction to remove'],
    ['a removal of an entry removed meanwhile', { id: 'note:ana', entry: null, expected: stored(3) }, 'conflict', CONFLICT],
  ])('refuses %s', (_name, args, code, message) => {
    const state = stateOf([
      inbox, contact([details, stored(1)]), note('note:old', 'Old', { archived: '2026-01-02T00:00:00' }),
      { ...note('todo:t', 'T'), body: undefined, task: { status: 'todo', done: null } } as ItemRec,
    ]);
    expect(refusal(args, state)).toEqual({ code, message });
  });
});
