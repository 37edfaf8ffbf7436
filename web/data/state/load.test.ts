import { describe, expect, it } from 'vitest';
import type { FolderRec, PersonRec, Rec } from '../types';
import { contact, failure, smallDocument, withRecs } from './fixtures';
import { loadDocument, normaliseNotesRoot } from './load';
import { cleanPrefs, readPref } from './prefs';
import { newDocument } from './seed';

const folder = (slug: string, extra: Partial<FolderRec> = {}): FolderRec => ({
  id: `folder:${slug}`, type: 'folder', slug, title: slug, aliases: [], archived: null,
  created: '2025-01-01T00:00:00', createdBy: 'manual', updated: '2025-01-01T00:00:00', updatedBy: 'manual',
  tree: 'notes', parent: null, dir: slug, locked: false, ...extra,
});

const byId = (recs: readonly Rec[], id: string) => recs.find((rec) => rec.id === id) as FolderRec;

describe('preferences on load', () => {
  const hundred = Array.from({ length: 100 }, (_, i) => `note:${i}`);
  it.each([
    ['recent of 100 texts', { recent: hundred }, { recent: hundred }],
    ['recent of 101 texts', { recent: [...hundred, 'note:x'] }, {}],
    ['recent with a number', { recent: ['note:1', 2] }, {}],
    ['recent that is a text', { recent: 'note:1' }, {}],
    ['usage of counts', { usage: { 'todo.add': 3, 'page.create': 0.5 } }, { usage: { 'todo.add': 3, 'page.create': 0.5 } }],
    ['usage with a text count', { usage: { 'todo.add': '3' } }, {}],
    ['usage that is a list', { usage: [1] }, {}],
    ['usage that is null', { usage: null }, {}],
    ['other keys as they are', { theme: 'dark', panes: { left: [1, { a: null }] } }, { theme: 'dark', panes: { left: [1, { a: null }] } }],
  ])('keeps or drops %s', (_name, prefs, expected) => {
    const document = loadDocument({ ...smallDocument(), prefs });
    expect(document.prefs).toEqual(expected);
  });

  it('reads preferences over the defaults, by own keys only', () => {
    const prefs = cleanPrefs({ theme: 'dark' });
    expect([readPref(prefs, 'theme'), readPref(prefs, 'deviceName'), readPref(prefs, 'terminal')]).toEqual(['dark', 'mac', { open: false }]);
    expect([readPref(prefs, 'constructor'), readPref(prefs, 'toString'), readPref({}, '__proto__')]).toEqual([undefined, undefined, undefined]);
  });
});

describe('outside input cannot reach a prototype', () => {
  const text = JSON.stringify({ ...smallDocument(), prefs: {}, notebook: {} })
    .replace('"prefs":{}', '"prefs":{"__proto__":{"polluted":1},"panes":{"__proto__":{"polluted":2}},"usage":{"__proto__":5},"constructor":{"prototype":{"polluted":3}}}')
    .replace('"notebook":{}', '"notebook":{"__proto__":{"polluted":4}}');

  it('loads a document whose objects carry __proto__ and constructor keys without changing any prototype', () => {
    const document = loadDocument(JSON.parse(text));
    const probe: Record<string, unknown> = {};
    expect(probe.polluted).toBeUndefined();
    expect(Object.getPrototypeOf(document.prefs)).toBe(Object.prototype);
    expect(Object.keys(document.prefs)).toEqual(['panes', 'usage', 'constructor']);
    expect((document.prefs.panes as Record<string, unknown>).polluted).toBeUndefined();
    expect(Object.getPrototypeOf(document.prefs.usage)).toBe(Object.prototype);
    expect((document.prefs.constructor as { prototype: unknown }).prototype).toEqual({ polluted: 3 });
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
  });

  it("keeps a record's own __proto__ key as plain data", () => {
    const document = withRecs((recs) => recs.map((rec) => (rec.id === 'person:me' ? JSON.parse(JSON.stringify(rec).replace('"tags":[]', '"tags":[],"__proto__":{"isYou":false}')) : rec)));
    const loaded = loadDocument(JSON.parse(JSON.stringify(document)));
    expect(loaded.recs.find((rec): rec is PersonRec => rec.id === 'person:me' && rec.type === 'person')?.isYou).toBe(true);
  });
});

describe('normaliseNotesRoot', () => {
  it('makes the inbox the one root titled "Vault" and turns a daily folder into a plain one', () => {
    const recs = [
      folder('notes-inbox', { title: 'Inbox', role: 'inbox', locked: true }),
      folder('notes-ideas', { title: 'Ideas' }),
      folder('notes-daily', { role: 'daily', locked: true, parent: 'folder:notes-inbox' }),
      folder('wiki-topics', { tree: 'wiki' }),
      contact(),
    ];
    const result = normaliseNotesRoot(recs);
    expect(byId(result, 'folder:notes-inbox')).toEqual({ ...recs[0], title: 'Vault' });
    expect(byId(result, 'folder:notes-ideas')).toEqual({ ...recs[1], parent: 'folder:notes-inbox' });
    const daily = byId(result, 'folder:notes-daily');
    expect(daily.locked).toBe(false);
    expect('role' in daily).toBe(false);
    expect(daily.updated).toBe(recs[2]?.updated);
    // the wiki root and the contact are the same objects
    expect(result[3]).toBe(recs[3]);
    expect(result[4]).toBe(recs[4]);
    expect(recs[0]?.title).toBe('Inbox');
  });

  it.each([
    ['a sound tree', [folder('notes-inbox', { title: 'Vault', role: 'inbox' }), folder('a', { parent: 'folder:notes-inbox' })]],
    ['no inbox', [folder('a', { title: 'Inbox' }), folder('b', { role: 'daily' })]],
  ])('leaves %s untouched', (_name, recs) => {
    expect(normaliseNotesRoot(recs)).toBe(recs);
  });

  it('runs on load', () => {
    const document = withRecs((recs) => [...recs.map((rec) => (rec.id === 'folder:notes-inbox' ? { ...rec, title: 'Inbox' } : rec)), folder('notes-ideas', { title: 'Ideas' })]);
    const loaded = loadDocument(document);
    expect(byId(loaded.recs, 'folder:notes-inbox').title).toBe('Vault');
    expect(byId(loaded.recs, 'folder:notes-ideas').parent).toBe('folder:notes-inbox');
    expect(byId(document.recs, 'folder:notes-inbox').title).toBe('Inbox');
  });
});

describe('version-1 documents', () => {
  const item = (extra: Record<string, unknown> = {}) => ({ id: 'a1', done: false, title: 'Plan', updated: '2024-05-01T10:15:30', ...extra });
  const v1 = (...items: unknown[]) => ({ version: 1, items });

  it('converts items onto the seed with the older notes folders, under the one Vault root', () => {
    const document = loadDocument(v1(
      item(),
      item({ id: 'x2', title: 'Čevapčiči & Co.', body: 'text', date: '2024-05-01', folder: 'ideas', done: true }),
      item({ id: 'x3', title: '!!!' }),
      item({ id: 'y'.repeat(200), title: 'Long' }),
    ));
    const seed = newDocument();
    expect(document.recs.slice(0, seed.recs.length).map((rec) => rec.id)).toEqual(seed.recs.map((rec) => rec.id));
    const folders = document.recs.filter((rec) => rec.type === 'folder' && rec.slug.startsWith('notes-')) as FolderRec[];
    expect(folders.map((f) => [f.slug, f.title, f.dir, f.role ?? null, f.locked, f.parent])).toEqual([
      ['notes-inbox', 'Vault', 'inbox', 'inbox', true, null],
      ['notes-daily', 'Daily', 'daily', null, false, 'folder:notes-inbox'],
      ['notes-meetings', 'Meetings', 'meetings', 'meetings', false, 'folder:notes-inbox'],
      ['notes-ideas', 'Ideas', 'ideas', null, false, 'folder:notes-inbox'],
      ['notes-business', 'Business', 'business', null, false, 'folder:notes-inbox'],
      ['notes-places', 'Places', 'places', 'places', true, 'folder:notes-inbox'],
      ['notes-projects', 'Projects', 'projects', 'projects', true, 'folder:notes-inbox'],
      ['notes-corrections', 'Corrections', 'Corrections', 'corrections', true, 'folder:notes-inbox'],
    ]);
    const items = document.recs.filter((rec) => rec.type === 'item');
    expect(items[0]).toEqual({
      id: 'item:a1', type: 'item', slug: 'plan-a1', title: 'Plan', aliases: [], archived: null,
      created: '2024-05-01T10:15:30', createdBy: 'manual', updated: '2024-05-01T10:15:30', updatedBy: 'manual',
    });
    expect(items.map((rec) => rec.slug.length > 200 ? 'too long' : rec.slug.slice(0, 20))).toEqual(['plan-a1', 'cevapcici-co-x2', 'item-x3', 'long-yyyyyyyyyyyyyyy']);
    expect(document.bodies).toEqual([]);
    expect(document.meta).toEqual(newDocument().meta);
  });

  it.runIf(process.env.TZ === 'America/New_York')('writes an instant as the wall-clock time of the device', () => {
    const document = loadDocument(v1(item({ updated: '2024-05-01T10:00:00Z' })));
    expect(document.recs.at(-1)?.updated).toBe('2024-05-01T06:00:00');
  });

  const many = (n: number) => Array.from({ length: n }, (_, i) => item({ id: `i${i}` }));
  it.each([
    ['not an object', 'vault', 'Invalid vault'],
    ['version 3', { version: 3, items: [] }, 'Invalid vault'],
    ['no items', { version: 1 }, 'Invalid vault'],
    ['10,001 items', v1(...many(10_001)), 'Invalid vault'],
    ['an item that is not an object', v1(7), 'Invalid item'],
    ['an empty id', v1(item({ id: '' })), 'Invalid item'],
    ['a repeated id', v1(item(), item({ title: 'Other' })), 'Invalid item'],
    ['no done flag', v1(item({ done: undefined })), 'Invalid item'],
    ['an id with a space', v1(item({ id: 'a 1' })), 'Invalid item'],
    ['an id too long for a record id', v1(item({ id: 'y'.repeat(201) })), 'Invalid item'],
    ['a title that is a number', v1(item({ title: 5 })), 'Invalid field'],
    ['a body over 500,000 characters', v1(item({ body: 'x'.repeat(500_001) })), 'Invalid field'],
    ['a date of 1,001 characters', v1(item({ date: 'x'.repeat(1001) })), 'Invalid field'],
    ['a folder that is null', v1(item({ folder: null })), 'Invalid field'],
    ['a blank title', v1(item({ title: ' ' })), 'Invalid item'],
    ['no title', v1(item({ title: undefined })), 'Invalid item'],
    ['an updated time that is no date', v1(item({ updated: 'yesterday' })), 'Invalid item'],
  ])('refuses %s', (_name, document, message) => {
    expect(failure(() => loadDocument(document))).toBe(`DocumentError: ${message}`);
  });

  it('accepts 10,000 items and 1,000 characters of title', () => {
    expect(loadDocument(v1(...many(10_000))).recs.filter((rec) => rec.type === 'item')).toHaveLength(10_000);
    expect(failure(() => loadDocument(v1(item({ title: 'x'.repeat(1000) }))))).toBe('no failure');
  });
});
