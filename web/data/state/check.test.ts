import { describe, expect, it } from 'vitest';
import type { FolderRec, Rec } from '../types';
import { checkDocument } from './check';
import { contact, failure, INTERACTION, interactionProperty, smallDocument, UUID, withRecs } from './fixtures';
import { newDocument } from './seed';

const withContact = (extra: Record<string, unknown>) =>
  withRecs((recs) => [...recs.slice(0, -1), contact('note:1', extra)]);
const withProperties = (properties: unknown[]) =>
  withContact({ body: { folder: 'folder:notes-inbox', properties } });
const details = (value: string) => ({ id: 'kesto-product-details', name: 'Record details', type: 'text', value });
const DETAILS = { email: '', phone: '', organisation: '', group: '', birthday: '', lastContact: '', followUp: '', address: '', tags: '' };

describe('checkDocument', () => {
  it('passes the seed, whose people folder has the role "people"', () => {
    const seed = newDocument();
    expect(checkDocument(seed)).toBe(seed);
    const people = seed.recs.find((rec) => rec.id === 'folder:wiki-people') as FolderRec;
    expect(people.role).toBe('people');
  });

  it('passes the older role name "rovivi" of the people folder', () => {
    const document = withRecs((recs) =>
      recs.map((rec) => (rec.id === 'folder:wiki-people' ? { ...rec, role: 'rovivi' } : rec)),
    );
    expect(() => checkDocument(document)).not.toThrow();
  });

  it('passes a contact with details, interactions and further properties', () => {
    const properties = [
      { id: 'p1', name: 'Tags', type: 'text', value: 'ski, family' },
      { id: 'p2', name: 'Met', type: 'date', value: '2024-02-29' },
      interactionProperty(INTERACTION),
      details(JSON.stringify({ ...DETAILS, birthday: '1990-05-17' })),
    ];
    expect(() => checkDocument(withProperties(properties))).not.toThrow();
    expect(() => checkDocument(withProperties([details('')]))).not.toThrow();
  });

  // In the order the rules run; each row breaks one rule (or two, where the earlier must win).
  const sixtyOne = Array.from({ length: 61 }, (_, i) => {
    const id = `${UUID.slice(0, -3)}${String(i).padStart(3, '0')}`;
    return interactionProperty({ ...INTERACTION, id }, `contact-interaction-${id}`);
  });
  it.each([
    ['not an object', [], 'Invalid Zumo vault'],
    ['version 1', { ...smallDocument(), version: 1 }, 'Invalid Zumo vault'],
    ['20,001 records', { ...smallDocument(), recs: Array(20_001).fill({}) }, 'Invalid Zumo vault'],
    ['bodies that are not a list', { ...smallDocument(), bodies: {} }, 'Invalid Zumo vault'],
    ['no activity', { ...smallDocument(), activity: undefined }, 'Invalid Zumo vault'],
    ['schema version 3', { ...smallDocument(), meta: { ...smallDocument().meta, schemaVersion: 3 } }, 'Invalid Zumo vault'],
    ['preferences that are a list', { ...smallDocument(), prefs: [] }, 'Invalid Zumo vault'],
    ['a record that is not an object', withRecs((recs) => [...recs, 'note:2']), 'Invalid record'],
    ['a record without an id', withRecs((recs) => [...recs, { ...contact(), id: undefined }]), 'Invalid record'],
    ['a duplicate id', withRecs((recs) => [...recs, contact()]), 'Invalid record'],
    ['a type that is not a text', withRecs((recs) => [...recs, { ...contact('note:2'), type: 1 }]), 'Invalid record'],
    ['no slug', withRecs((recs) => [...recs, { ...contact('note:2'), slug: undefined }]), 'Invalid record'],
    [
      'a folder order with a repeated id',
      withRecs((recs) => recs.map((rec) => (rec.type === 'folder' ? { ...rec, kestoOrder: ['note:1', 'note:1'] } : rec))),
      'Invalid folder order',
    ],
    ['an interaction that is not text', withProperties([{ ...interactionProperty(INTERACTION), type: 'number', value: 1 }]), 'Invalid contact interaction'],
    ['an interaction that is not JSON', withProperties([{ ...interactionProperty(INTERACTION), value: '{' }]), 'Invalid contact interaction'],
    ['an interaction with a further key', withProperties([interactionProperty({ ...INTERACTION, mood: 'good' })]), 'Invalid contact interaction'],
    ['an interaction stored under another id', withProperties([interactionProperty(INTERACTION, 'contact-interaction-x')]), 'Interaction identity mismatch'],
    ['an interaction on 30 February', withProperties([interactionProperty({ ...INTERACTION, date: '2026-02-30' })]), 'Choose a valid date'],
    ['an interaction without a note', withProperties([interactionProperty({ ...INTERACTION, note: '  ' })]), 'Describe the interaction'],
    ['61 interactions', withProperties(sixtyOne), 'Keep up to 60 interactions per contact.'],
    // a bad interaction is found before the property list's own limit
    ['101 properties and a bad interaction', withProperties([...sixtyOne, ...Array.from({ length: 40 }, (_, i) => ({ id: `p${i}`, name: `P${i}`, type: 'checkbox', value: true }))]), 'Keep up to 60 interactions per contact.'],
    ['101 properties', withProperties(Array.from({ length: 101 }, (_, i) => ({ id: `p${i}`, name: `P${i}`, type: 'checkbox', value: true }))), 'A note can have up to 100 properties'],
    ['two properties named alike', withProperties([{ id: 'a', name: 'Tags', type: 'text', value: '' }, { id: 'b', name: ' TAGS', type: 'text', value: '' }]), 'Give each property a unique name, up to 80 characters'],
    ['a number property that is a text', withProperties([{ id: 'a', name: 'Age', type: 'number', value: '3' }]), 'Enter a valid property value'],
    ['details that are not JSON', withProperties([details('{"email"')]), 'Invalid record details'],
    ['details stored as a number', withProperties([{ ...details(''), type: 'number', value: 3 }]), 'Invalid record details'],
    ['details with an unknown key', withProperties([details(JSON.stringify({ ...DETAILS, nickname: 'An' }))]), 'Unknown record detail'],
    ['details with a long phone', withProperties([details(JSON.stringify({ ...DETAILS, phone: '1'.repeat(301) }))]), 'Phone must be at most 300 characters'],
    ['details with a birthday that does not exist', withProperties([details(JSON.stringify({ ...DETAILS, birthday: '2023-02-29' }))]), 'Enter a valid birthday'],
    ['a record of an unknown type', withRecs((recs) => [...recs, { ...contact('invoice:1'), type: 'invoice' }]), 'Invalid record: unknown type invoice'],
    ['a body for an unknown id', { ...smallDocument(), bodies: [['note:2', 'text']] }, 'Invalid body'],
    ['two bodies for one id', { ...smallDocument(), bodies: [['note:1', 'a'], ['note:1', 'b']] }, 'Invalid body'],
    ['a body entry of three elements', { ...smallDocument(), bodies: [['note:1', 'a', 'b']] }, 'Invalid body'],
    ['a body that is not a text', { ...smallDocument(), bodies: [['note:1', 5]] }, 'Invalid body'],
    ['a body over 500,000 characters', { ...smallDocument(), bodies: [['note:1', 'x'.repeat(500_001)]] }, 'Invalid body'],
    ['a bad record and a bad body', { ...withRecs((recs) => [...recs, 7]), bodies: [['x:1', 1]] }, 'Invalid record'],
    ['notebook resources that are a list', { ...smallDocument(), notebook: [] }, 'Invalid notebook resources'],
    ['a bookmark group without a name', { ...smallDocument(), notebook: { bookmarks: [{ id: 'g', parent: null, label: '', kind: 'group' }] } }, 'Name the bookmark group'],
    ['a bad body and bad resources', { ...smallDocument(), bodies: [['x:1', '']], notebook: [] }, 'Invalid body'],
  ])('refuses %s', (_name, document, message) => {
    expect(failure(() => checkDocument(document))).toBe(`DocumentError: ${message}`);
  });

  it('names up to three field problems of a record, by path', () => {
    const broken = { ...contact('folder:x'), type: 'folder', tree: 'desk', parent: 5, dir: '', locked: 'no' } as unknown as Rec;
    const message = failure(() => checkDocument(withRecs((recs) => [...recs, broken])));
    expect(message).toMatch(/^DocumentError: Invalid record: /);
    const problems = message.slice('DocumentError: Invalid record: '.length).split('; ');
    expect(problems).toHaveLength(3);
    expect(problems.map((problem) => problem.split(': ')[0])).toEqual(['tree', 'parent', 'dir']);
  });

  it('checks the new records of a document whose other records passed before, and a refused record every time', () => {
    const document = smallDocument();
    checkDocument(document);
    const broken = contact('note:2', { title: '' });
    const next = { ...document, recs: [...document.recs, broken] };
    expect(failure(() => checkDocument(next))).toMatch(/^DocumentError: Invalid record: title: /);
    expect(failure(() => checkDocument(next))).toMatch(/^DocumentError: Invalid record: title: /);
    expect(failure(() => checkDocument({ ...document, recs: [...document.recs, document.recs[0]] }))).toBe('DocumentError: Invalid record');
  });

  it('accepts 500,000 characters of body and an empty body', () => {
    const document = withRecs((recs) => [...recs, contact('note:2')]);
    expect(() => checkDocument({ ...document, bodies: [['note:1', 'x'.repeat(500_000)], ['note:2', '']] })).not.toThrow();
  });
});
