import { describe, expect, it } from 'vitest';
import type { FolderRec, PlaceRec, Rec } from '../types';
import { inbox, note, NOW, stateOf } from './executor.fixture';
import {
  childrenInCustomOrder, deleteCheck, folderMoveCheck, folderRuleError, nameCheck, pageMoveCheck, renameCheck,
} from './folderRules';

const folder = (id: string, title: string, parent: string | null, extra: Partial<FolderRec> = {}): FolderRec => ({
  ...inbox, id, slug: id.slice(7), title, parent, dir: id.slice(7), locked: false, role: undefined, ...extra,
});
const ideas = folder('folder:ideas', 'Ideas', inbox.id);
const sub = folder('folder:sub', 'Sub', 'folder:ideas');
const lake = folder('folder:lake', 'Lake', inbox.id, { bind: 'place:lake' });
const people = folder('folder:wiki-people', 'Rovivi', null, { tree: 'wiki', locked: true, role: 'people' });
const orgs = folder('folder:wiki-orgs', 'Organizations', 'folder:wiki-people', { tree: 'wiki', locked: true, role: 'orgs' });
const topics = folder('folder:wiki-topics', 'Topics', null, { tree: 'wiki', role: 'topics' });
const place = { id: 'place:lake', type: 'place', slug: 'lake', title: 'Lake Bled', aliases: [], archived: null, created: NOW,
  createdBy: 'm', updated: NOW, updatedBy: 'm', folder: 'folder:wiki-places', tag: 'lake' } as unknown as PlaceRec;
const state = stateOf([inbox, ideas, sub, lake, people, orgs, topics, place]);

describe('folder rule checks', () => {
  it.each([
    ['rename of a missing folder', renameCheck(state, 'note:x'), 'Folder not found.'],
    ['rename of the locked inbox', renameCheck(state, inbox.id), 'Captures land here.'],
    ['rename of a locked folder without a role', renameCheck(stateOf([folder('folder:l', 'L', null, { locked: true })]), 'folder:l'),
      'This folder is locked.'],
    ['rename of a bound folder', renameCheck(state, lake.id), 'Belongs to Lake Bled. Rename the place instead.'],
    ['delete of a bound folder', deleteCheck(state, lake.id), 'Belongs to Lake Bled. Delete the place instead.'],
    ['rename of a free folder', renameCheck(state, ideas.id), undefined],
    ['move of a bound folder', folderMoveCheck(state, lake.id, ideas.id), 'Belongs to Lake Bled. It moves with it.'],
    ['move to nowhere', folderMoveCheck(state, ideas.id, null), 'Folders live inside Notes or Wiki.'],
    ['move into a note', folderMoveCheck(state, ideas.id, 'note:x'), 'Target folder not found.'],
    ['move into the wiki', folderMoveCheck(state, ideas.id, topics.id), 'Folders stay in Notes.'],
    ['move into a descendant', folderMoveCheck(state, ideas.id, sub.id), "A folder can't move into itself."],
    ['move into itself', folderMoveCheck(state, ideas.id, ideas.id), "A folder can't move into itself."],
    ['move into its parent', folderMoveCheck(state, sub.id, ideas.id), 'Already here.'],
    ['move next to a namesake', folderMoveCheck(stateOf([inbox, ideas, folder('folder:s2', 'SUB', inbox.id), sub]), sub.id, inbox.id),
      'A folder called SUB exists here.'],
    ['an empty name', nameCheck(state, inbox.id, '  '), "Name can't be empty."],
    ['a name with a slash', nameCheck(state, inbox.id, 'a/b'), "Folder names can't contain /."],
    ['a name that differs by accents and case', nameCheck(state, inbox.id, 'ÍDEAS'), 'A folder called Ideas exists here.'],
    ['a folder keeping its own name', nameCheck(state, inbox.id, 'Ideas', ideas.id), undefined],
    ['a note into the wiki', pageMoveCheck(state, 'note', topics.id), 'Notes stay in Notes.'],
    ['a note into any notes folder', pageMoveCheck(state, 'note', sub.id), undefined],
    ['a topic into the notes', pageMoveCheck(state, 'topic', ideas.id), 'Wiki pages stay in the Wiki.'],
    ['a topic below the people', pageMoveCheck(state, 'topic', orgs.id), 'Wiki pages go in Business, Places, Topics or your own folders.'],
    ['a person into topics', pageMoveCheck(state, 'person', topics.id), 'Rovivi live in Rovivi.'],
    ['a person below its home', pageMoveCheck(state, 'person', orgs.id), undefined],
    ['a place without its home folder', pageMoveCheck(state, 'place', topics.id), 'Home folder missing.'],
    ['a name over 200 characters', nameCheck(state, inbox.id, 'a'.repeat(201)), 'Name is too long'],
    ['a name of 200 characters', nameCheck(state, inbox.id, 'a'.repeat(200)), undefined],
  ])('%s', (_name, result, expected) => {
    expect(result).toBe(expected);
  });

  it.each([
    ['Captures land here.', inbox.id, 'locked'],
    ['A folder called Ideas exists here.', undefined, 'duplicate-title'],
    ['Already here.', ideas.id, 'invalid'],
  ])('refuses "%s" with its code', (message, id, code) => {
    expect(folderRuleError(state, message, id).code).toBe(code);
  });
});

describe('childrenInCustomOrder', () => {
  const older = note('note:older', 'Older', { updated: '2026-01-01T00:00:00' });
  const newer = note('note:newer', 'Newer', { updated: '2026-02-01T00:00:00' });
  const gone = note('note:gone', 'Gone', { archived: NOW });
  const ids = (recs: Rec[]) => recs.map((r) => r.id);

  it('lists folders by title, then notes newest first, then applies the stored order', () => {
    const zed = folder('folder:zed', 'Zed', inbox.id);
    const plain = stateOf([inbox, zed, ideas, older, newer, gone]);
    expect(ids(childrenInCustomOrder(plain, inbox.id))).toEqual(['folder:ideas', 'folder:zed', 'note:newer', 'note:older']);
    const ordered = stateOf([{ ...inbox, kestoOrder: ['note:older', 'note:vanished', 'folder:zed'] }, zed, ideas, older, newer]);
    expect(ids(childrenInCustomOrder(ordered, inbox.id))).toEqual(['note:older', 'folder:zed', 'folder:ideas', 'note:newer']);
  });
});

describe('folder walks over a damaged tree', () => {
  // Two folders that name each other as parent, as a bad import could leave them.
  const x = folder('folder:x', 'X', 'folder:y');
  const y = folder('folder:y', 'Y', 'folder:x');
  const loop = folder('folder:wx', 'WX', 'folder:wy', { tree: 'wiki' });
  const back = folder('folder:wy', 'WY', 'folder:wx', { tree: 'wiki' });
  const looped = stateOf([inbox, ideas, x, y, loop, back]);

  it.each([
    ['a folder into a folder of the loop', () => folderMoveCheck(looped, ideas.id, x.id), undefined],
    ['a loop folder into its partner', () => folderMoveCheck(looped, x.id, y.id), "A folder can't move into itself."],
    ['a topic into a wiki loop', () => pageMoveCheck(looped, 'topic', loop.id), undefined],
    ['a person into a wiki loop', () => pageMoveCheck(looped, 'person', loop.id), 'Home folder missing.'],
  ])('answer for %s instead of looping', (_name, check, expected) => {
    expect(check()).toBe(expected);
  });
});

