import { describe, expect, it } from 'vitest';
import { detailsJson, emptyDetails } from '../contact/details';
import { interactionProperty } from '../records/interactions';
import type { ContactDetails, Interaction, ItemRec, NoteProperty, WorkspaceState } from '../types';
import { contactsFingerprint, mergeFingerprint } from './contactsImport';
import { execute } from './executor';
import { call, inbox, note, Session, stateOf } from './executor.fixture';
import { OpError, type Args } from './types';

const detailsProp = (d: ContactDetails): NoteProperty =>
  ({ id: 'kesto-product-details', name: 'Record details', type: 'text', value: detailsJson(d) });
const uuid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
const talk = (n: number, extra: Partial<Interaction> = {}) =>
  interactionProperty({ id: uuid(n), date: '2026-03-01', channel: 'Call', note: `Call ${n}`, ...extra });

function refusal(state: WorkspaceState, op: string, args: Args): Pick<OpError, 'code' | 'message'> {
  try {
    execute(state, call(op, args));
  } catch (error) {
    if (error instanceof OpError) return { code: error.code, message: error.message };
    throw error;
  }
  throw new Error('the call was not refused');
}

const ideas = { ...inbox, id: 'folder:ideas', slug: 'ideas', title: 'Ideas', parent: inbox.id, dir: 'ideas', locked: false, role: undefined };

describe('contactsFingerprint', () => {
  it('is the JSON of the sorted (id, record JSON) pairs of the notes, and follows a changed record', () => {
    const b = note('note:b', 'Bo "B" \u2028 Čas');
    const a = note('note:a', 'Ana');
    const state = stateOf([inbox, b, a]);
    const plain = JSON.stringify([a, b].map((rec) => [rec.id, JSON.stringify(rec)]));
    expect(contactsFingerprint(state)).toBe(plain);
    const renamed = stateOf([inbox, { ...b, title: 'Bo' }, a]);
    expect(contactsFingerprint(renamed)).not.toBe(plain);
    expect(contactsFingerprint(stateOf([inbox, b, a]))).toBe(plain);
  });
});

describe('product.contacts.import', () => {
  const existing = note('note:ana', 'Ana', { body: { folder: inbox.id, properties: [detailsProp(emptyDetails())] } });
  const base = stateOf([inbox, ideas, existing], { 'note:ana': 'Hi' });
  const row = (n: number, extra: Args = {}) =>
    ({ id: `note:row-${n}`, title: `Bo ${n}`, body: `Email: bo${n}@example.com`, details: { ...emptyDetails(), email: `bo${n}@example.com` }, ...extra });

  it('creates every row in the folder as one undoable change', () => {
    const session = new Session(base);
    const result = session.run('product.contacts.import', {
      expected: contactsFingerprint(base), folder: 'folder:ideas', rows: [row(1), row(2, { title: 'Ana' })],
    });
    expect(result.toast).toEqual({ text: 'Imported 2 contacts', undo: true });
    const second = session.state.recs.get('note:row-2') as ItemRec;
    expect(second).toMatchObject({ title: 'Ana', slug: 'ana-2', body: { folder: 'folder:ideas' } });
    expect(second.body?.properties).toEqual([detailsProp({ ...emptyDetails(), email: 'bo2@example.com' })]);
    expect(session.state.bodies.get('note:row-1')).toBe('Email: bo1@example.com');
    session.run('undo', { txId: result.txId });
    expect([...session.state.recs.keys()]).toEqual([inbox.id, ideas.id, 'note:ana']);
  });

  it('gives rows with one title different slugs', () => {
    const { state } = execute(base, call('product.contacts.import', {
      expected: contactsFingerprint(base), rows: [row(1, { title: 'Cene' }), row(2, { title: 'Cene' })],
    }));
    expect(['note:row-1', 'note:row-2'].map((id) => state.recs.get(id)?.slug)).toEqual(['cene', 'cene-2']);
  });

  const changed = stateOf([inbox, ideas, { ...existing, title: 'Ana N' }], { 'note:ana': 'Hi' });
  const fresh = contactsFingerprint(base);
  it.each([
    ['contacts that changed since the review', changed, { expected: fresh, rows: [row(1)] }, 'conflict',
      'Your contacts changed during review. Cancel and choose the file again; nothing was imported.'],
    ['no rows', base, { expected: fresh, rows: [] }, 'invalid', 'Select 1–200 contacts with unique identities.'],
    ['201 rows', base, { expected: fresh, rows: Array.from({ length: 201 }, (_, i) => row(i)) }, 'invalid',
      'Select 1–200 contacts with unique identities.'],
    ['two rows with one id', base, { expected: fresh, rows: [row(1), row(1)] }, 'invalid',
      'Select 1–200 contacts with unique identities.'],
    ['rows that are not a list', base, { expected: fresh, rows: 'x' }, 'invalid', 'Select 1–200 contacts with unique identities.'],
    ['a row with bad details', base, { expected: fresh, rows: [row(1), row(2, { details: { ...emptyDetails(), birthday: '2023-02-29' } })] },
      'invalid', 'Enter a valid birthday'],
    ['a row whose id exists', base, { expected: fresh, rows: [row(1, { id: 'note:ana' })] }, 'invalid',
      'A contact identity already exists.'],
    ['a row without a title', base, { expected: fresh, rows: [row(1, { title: ' ' })] }, 'invalid',
      'Add a title of up to 200 characters'],
    ['a wiki folder', base, { expected: fresh, folder: 'person:me', rows: [row(1)] }, 'invalid', 'Choose a valid folder'],
  ])('refuses %s', (_name, state, args, code, message) => {
    expect(refusal(state, 'product.contacts.import', args)).toEqual({ code, message });
  });
});

describe('rovivi.contacts.merge', () => {
  const keepDetails = { ...emptyDetails(), email: 'ana@example.com', phone: '040 111 222' };
  const sourceDetails = { ...emptyDetails(), email: 'ana.novak@example.com', organisation: 'Lake club' };
  const keep = note('note:keep', 'Ana', { body: { folder: inbox.id, properties: [detailsProp(keepDetails), talk(1)] } });
  const source = note('note:source', 'Ana Novak', {
    body: { folder: inbox.id, properties: [talk(2), talk(1), { id: 'p1', name: 'Nick', type: 'text', value: 'An' }, detailsProp(sourceDetails)] },
  });
  const base = stateOf([inbox, keep, source], { 'note:keep': 'Keep text', 'note:source': 'Source text' });
  const allKeep = Object.fromEntries(Object.keys(emptyDetails()).map((k) => [k, 'keep']));
  const fields = { ...allKeep, email: 'source', organisation: 'source' };
  const args = (state = base, extra: Args = {}) =>
    ({ keep: 'note:keep', source: 'note:source', expected: mergeFingerprint(state, 'note:keep', 'note:source'), fields, ...extra });

  it('takes the chosen fields, both notes and the missing interactions, and archives the source', () => {
    const session = new Session(base);
    const result = session.run('rovivi.contacts.merge', args());
    const kept = session.state.recs.get('note:keep') as ItemRec;
    expect(kept.body?.properties).toEqual([
      talk(1),
      detailsProp({ ...keepDetails, email: 'ana.novak@example.com', organisation: 'Lake club' }),
      talk(2),
    ]);
    expect(session.state.bodies.get('note:keep')).toBe(
      'Keep text\n\n--- Merged notes from Ana Novak (note:source) ---\nSource text',
    );
    const archived = session.state.recs.get('note:source') as ItemRec;
    expect(archived.archived).toBe(result.at);
    expect(archived.body).toEqual(source.body);
    expect(result.toast).toEqual({ text: 'Contacts merged · Source retained in Archive', undo: true });

    session.run('undo', { txId: result.txId });
    expect((session.state.recs.get('note:keep') as ItemRec).body).toEqual(keep.body);
    expect(session.state.recs.get('note:source')?.archived).toBeNull();
    expect(session.state.bodies.get('note:keep')).toBe('Keep text');
  });

  it('keeps the text alone when the source has none', () => {
    const quiet = stateOf([inbox, keep, source], { 'note:keep': 'Keep text' });
    const { state } = execute(quiet, call('rovivi.contacts.merge', args(quiet)));
    expect(state.bodies.get('note:keep')).toBe('Keep text');
  });

  const clash = stateOf([inbox, keep, { ...source, body: { folder: inbox.id, properties: [talk(1, { note: 'Other' })] } }]);
  const crowded = stateOf([inbox,
    { ...keep, body: { folder: inbox.id, properties: Array.from({ length: 40 }, (_, i) => talk(i + 1)) } },
    { ...source, body: { folder: inbox.id, properties: Array.from({ length: 21 }, (_, i) => talk(i + 100)) } },
  ]);
  // 50 plain properties and 40 interactions on keep, 20 more interactions from the source.
  const plain = (n: number): NoteProperty => ({ id: `p${n}`, name: `P${n}`, type: 'text', value: 'x' });
  const busy = stateOf([inbox,
    { ...keep, body: { folder: inbox.id, properties: [detailsProp(keepDetails), ...Array.from({ length: 49 }, (_, i) => plain(i)),
      ...Array.from({ length: 40 }, (_, i) => talk(i + 1))] } },
    { ...source, body: { folder: inbox.id, properties: Array.from({ length: 20 }, (_, i) => talk(i + 100)) } },
  ]);
  const archivedSource = stateOf([inbox, keep, { ...source, archived: '2026-01-05T00:00:00' }]);
  it.each([
    ['the same contact twice', base, args(base, { source: 'note:keep' }), 'conflict', 'Contacts changed. Review this pair again.'],
    ['a pair that changed', base, args(base, { expected: mergeFingerprint(clash, 'note:keep', 'note:source') }), 'conflict',
      'Contacts changed. Review this pair again.'],
    ['an archived source', archivedSource, args(archivedSource), 'invalid', 'Choose two active contacts'],
    ['a missing field choice', base, args(base, { fields: { ...fields, tags: undefined } }), 'invalid', 'Review every contact field'],
    ['a choice that is neither side', base, args(base, { fields: { ...fields, tags: 'both' } }), 'invalid', 'Review every contact field'],
    ['an interaction both hold differently', clash, args(clash), 'invalid', 'Conflicting interaction identities; resolve them first'],
    ['more than 60 interactions together', crowded, args(crowded), 'invalid',
      'Merging these contacts would exceed 60 interactions on one contact. Remove some interactions first.'],
    ['more than 100 properties together', busy, args(busy), 'invalid',
      'Merging these contacts would exceed 100 properties on one contact. Remove some properties first.'],
  ])('refuses %s', (_name, state, callArgs, code, message) => {
    expect(refusal(state, 'rovivi.contacts.merge', callArgs)).toEqual({ code, message });
  });

  it('refuses combined notes over 400,000 characters', () => {
    const long = stateOf([inbox, keep, source], { 'note:keep': 'k'.repeat(200_000), 'note:source': 's'.repeat(200_000) });
    expect(refusal(long, 'rovivi.contacts.merge', args(long)))
      .toEqual({ code: 'invalid', message: 'Combined notes exceed 400,000 characters' });
  });
});
