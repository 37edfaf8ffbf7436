import { describe, expect, it } from 'vitest';
import { refusal } from '../testing/refusal';
import type { FolderRec, ItemRec, PlaceRec, Rec } from '../types';
import { Session, inbox, note, person, stateOf, todo, wikiTopics } from './executor.fixture';
import type { Args } from './types';

const SEEDED = '2026-01-01T00:00:00';
const stamps = { aliases: [], archived: null, created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual' };

function folder(slug: string, title: string, parent: string | null, extra: Partial<FolderRec> = {}): FolderRec {
  return {
    id: `folder:${slug}`, type: 'folder', slug, title, ...stamps, tree: 'notes', parent, dir: slug, locked: false, ...extra,
  };
}

const ideas = folder('ideas', 'Ideas', inbox.id);
const drafts = folder('drafts', 'Drafts', ideas.id);
const old = folder('old', 'Old', ideas.id);
const archive = folder('archive', 'Archive', inbox.id);
const archiveDrafts = folder('archive-drafts', 'Drafts', archive.id, { dir: 'drafts' });
const meetings = folder('meetings', 'Meetings', inbox.id, { locked: true, role: 'meetings' });
const cottage = {
  id: 'place:cottage', type: 'place', slug: 'cottage', title: 'Cottage', ...stamps, folder: 'folder:wiki-places',
  tag: 'cottage', kind: 'Other', address: '', color: 'gray', sharedMeters: false, utilitiesToTenant: false, units: [],
  readings: [], monthlyBills: [],
} as PlaceRec;
const bound = folder('cottage', 'Cottage', inbox.id, { bind: 'place:cottage' });
const plan = note('note:plan', 'Plan', { body: { folder: ideas.id } });

const world = (): Rec[] => [inbox, ideas, drafts, old, archive, archiveDrafts, meetings, cottage, bound, plan, wikiTopics];

const rec = (s: Session, id: string) => s.state.recs.get(id);

describe('folder.create', () => {
  it('creates a folder in the vault by default, with a dir of its own', () => {
    const s = new Session(stateOf(world()));
    const result = s.run('folder.create', { id: 'folder:new', tree: 'notes', title: '  Old   stuff ' });
    expect(rec(s, 'folder:new')).toMatchObject({
      slug: 'new', title: 'Old stuff', tree: 'notes', parent: inbox.id, dir: 'old-stuff', locked: false,
    });
    expect(result.toast).toEqual({ text: 'Created folder Old stuff', undo: true });
    expect(result.nav).toBe('#/notes/f/new');
    expect(result.activity).toMatchObject([{ verb: 'created', text: 'Created folder Old stuff' }]);
  });

  it('gives a second folder of the same slug a numbered dir', () => {
    const s = new Session(stateOf(world()));
    s.run('folder.create', { id: 'folder:x', tree: 'notes', parent: ideas.id, title: 'Drafts!' });
    expect(rec(s, 'folder:x')).toMatchObject({ parent: ideas.id, dir: 'drafts-2' });
  });

  it.each<[string, Args, string, string]>([
    ['another tree', { id: 'folder:x', tree: 'files', title: 'X' }, 'invalid', 'Pick Notes or Wiki'],
    ['a bad id', { id: 'note:x', tree: 'notes', title: 'X' }, 'invalid', 'Bad folder id'],
    ['a missing parent', { id: 'folder:x', tree: 'notes', parent: 'folder:none', title: 'X' }, 'not-found', 'Folder not found.'],
    ['a parent in the wiki', { id: 'folder:x', tree: 'notes', parent: wikiTopics.id, title: 'X' }, 'invalid', 'Folders stay in Notes.'],
    ['a blank name', { id: 'folder:x', tree: 'notes', title: '  ' }, 'invalid', "Name can't be empty."],
    ['a slash', { id: 'folder:x', tree: 'notes', title: 'a/b' }, 'invalid', "Folder names can't contain /."],
    ['a taken name', { id: 'folder:x', tree: 'notes', parent: ideas.id, title: 'drafts' }, 'duplicate-title', 'A folder called Drafts exists here.'],
    ['a name taken but for accents', { id: 'folder:x', tree: 'notes', title: 'Idéas' }, 'duplicate-title', 'A folder called Ideas exists here.'],
    ['a name over 200 characters', { id: 'folder:x', tree: 'notes', title: 'é'.repeat(201) }, 'invalid', 'Name is too long'],
  ])('refuses %s', (_label, args, code, message) => {
    expect(refusal(world(), 'folder.create', args)).toMatchObject({ code, message });
  });

  it('refuses a folder in the wiki', () => {
    expect(refusal(world(), 'folder.create', { id: 'folder:x', tree: 'wiki', parent: wikiTopics.id, title: 'X' })).toMatchObject({
      code: 'forbidden', message: 'Wiki text is written by the wiki agent. Write a note instead.',
    });
  });
});

describe('folder.rename', () => {
  it('renames and keeps the dir in step', () => {
    const s = new Session(stateOf(world()));
    const result = s.run('folder.rename', { id: ideas.id, title: 'Archive! ' });
    expect(rec(s, ideas.id)).toMatchObject({ title: 'Archive!', dir: 'archive-2' });
    expect(result.toast).toEqual({ text: 'Renamed to Archive!', undo: true });
    expect(result.activity).toMatchObject([{ verb: 'renamed', text: 'Renamed folder Ideas to Archive!' }]);
  });

  it('does nothing for the same name', () => {
    const s = new Session(stateOf(world()));
    expect(s.run('folder.rename', { id: ideas.id, title: ' Ideas ' }).changes).toEqual([]);
  });

  it.each<[string, Args, string, string]>([
    ['a missing folder', { id: 'folder:none', title: 'X' }, 'not-found', 'Folder not found.'],
    ['the vault', { id: inbox.id, title: 'X' }, 'locked', 'Captures land here.'],
    ['a bound folder', { id: bound.id, title: 'X' }, 'locked', 'Belongs to Cottage. Rename the place instead.'],
    ['a taken name', { id: drafts.id, title: 'OLD' }, 'duplicate-title', 'A folder called Old exists here.'],
    ['a name over 200 characters', { id: drafts.id, title: 'x'.repeat(201) }, 'invalid', 'Name is too long'],
  ])('refuses %s', (_label, args, code, message) => {
    expect(refusal(world(), 'folder.rename', args)).toMatchObject({ code, message, field: 'title' });
  });
});

describe('folder.delete', () => {
  it('moves the contents to the parent, giving sub-folders free dirs', () => {
    const s = new Session(stateOf([...world(), folder('drafts-in-vault', 'Drafts', inbox.id, { dir: 'drafts' })]));
    const result = s.run('folder.delete', { id: ideas.id });
    expect(rec(s, ideas.id)).toBeUndefined();
    expect(rec(s, drafts.id)).toMatchObject({ parent: inbox.id, dir: 'drafts-2' });
    expect(rec(s, old.id)).toMatchObject({ parent: inbox.id, dir: 'old' });
    expect((rec(s, plan.id) as ItemRec).body!.folder).toBe(inbox.id);
    expect(rec(s, plan.id)!.updated).toBe(SEEDED);
    expect(result.toast).toEqual({ text: 'Deleted folder Ideas', undo: true });
    expect(result.nav).toBe('#/notes/f/notes-inbox');
    expect(result.activity).toMatchObject([{ verb: 'deleted', text: 'Delete Ideas. Its 1 note and 2 folders move to Vault.' }]);
  });

  it('says so briefly for an empty folder', () => {
    const s = new Session(stateOf(world()));
    const result = s.run('folder.delete', { id: old.id });
    expect(result.activity).toMatchObject([{ text: 'Deleted folder Old' }]);
    expect(result.nav).toBe('#/notes/f/ideas');
  });

  it.each<[string, string, string]>([
    ['a missing folder', 'folder:none', 'Folder not found.'],
    ['a locked folder', meetings.id, 'Meeting notes land here.'],
    ['a bound folder', bound.id, 'Belongs to Cottage. Delete the place instead.'],
  ])('refuses %s', (_label, id, message) => {
    expect(refusal(world(), 'folder.delete', { id }).message).toBe(message);
  });

  it('moves archived notes and folders along with the rest', () => {
    const shelved = note('note:shelved', 'Shelved', { body: { folder: ideas.id }, archived: SEEDED });
    const attic = folder('attic', 'Attic', ideas.id, { archived: SEEDED });
    const s = new Session(stateOf([...world(), shelved, attic]));
    s.run('folder.delete', { id: ideas.id });
    expect((rec(s, shelved.id) as ItemRec).body?.folder).toBe(inbox.id);
    expect(rec(s, attic.id)).toMatchObject({ parent: inbox.id });
  });

  it('refuses a root folder whose notes would have nowhere to go', () => {
    const lone = folder('lone', 'Lone', null);
    expect(refusal([lone, note('note:a', 'A', { body: { folder: lone.id } })], 'folder.delete', { id: lone.id }).message)
      .toBe('No folder to move the pages to');
  });
});

describe('page.move', () => {
  it('moves notes and folders, skipping what is already there', () => {
    const s = new Session(stateOf([...world(), folder('olden', 'Olden days', archive.id, { dir: 'old' })]));
    const result = s.run('page.move', { ids: [plan.id, old.id, 'note:plan'], folder: archive.id });
    expect((rec(s, plan.id) as ItemRec).body!.folder).toBe(archive.id);
    expect(rec(s, plan.id)!.updated).toBe(SEEDED);
    expect(rec(s, old.id)).toMatchObject({ parent: archive.id, dir: 'old-2' });
    expect(result.toast).toEqual({ text: 'Moved 2 pages to Archive', undo: true });
    expect(result.activity).toMatchObject([
      { verb: 'moved', subject: plan.id, text: 'Moved Plan to Archive' },
      { verb: 'moved', subject: old.id, text: 'Moved Old to Archive' },
    ]);
    expect(s.run('page.move', { ids: plan.id, folder: archive.id }).changes).toEqual([]);
  });

  it('names a single record in its toast', () => {
    const s = new Session(stateOf(world()));
    expect(s.run('page.move', { ids: plan.id, folder: inbox.id }).toast!.text).toBe('Moved Plan to Vault');
  });

  it.each<[string, Args, string, string]>([
    ['a missing target', { ids: [plan.id], folder: 'folder:none' }, 'not-found', 'Folder not found.'],
    ['nothing', { ids: [], folder: archive.id }, 'invalid', 'Nothing to move'],
    ['a locked folder', { ids: [meetings.id], folder: archive.id }, 'locked', 'Meeting notes land here.'],
    ['a folder into itself', { ids: [ideas.id], folder: drafts.id }, 'invalid', "A folder can't move into itself."],
    ['a folder beside one of its name', { ids: [drafts.id], folder: archive.id }, 'duplicate-title', 'A folder called Drafts exists here.'],
    ['a folder into the wiki', { ids: [ideas.id], folder: wikiTopics.id }, 'invalid', 'Folders stay in Notes.'],
    ['a note into the wiki', { ids: [plan.id], folder: wikiTopics.id }, 'invalid', 'Notes stay in Notes.'],
    ['a person', { ids: ['person:p'], folder: archive.id }, 'invalid', 'Wiki pages stay in the Wiki.'],
    ['a todo', { ids: ['todo:t'], folder: archive.id }, 'invalid', 'Only pages and folders move between folders'],
    ['a folder', { ids: ['folder:notes-inbox'], folder: archive.id }, 'locked', 'Captures land here.'],
  ])('refuses %s', (_label, args, code, message) => {
    expect(refusal([...world(), person('person:p', 'P'), todo('todo:t', 'T')], 'page.move', args)).toMatchObject({ code, message });
  });
});
