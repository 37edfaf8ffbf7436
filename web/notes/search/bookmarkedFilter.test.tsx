// @vitest-environment happy-dom
import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { Sidebar, sidebarPanels } from '../../core/workspace/Sidebar';
import { sidebarPanel } from '../../core/workspace/store';
import { prefs } from '../../core/workspace/data';
import type { Bookmark } from '../../data/notebook/bookmarks';
import { appState, setState } from '../../data/state/app';
import { contact } from '../../data/state/fixtures';
import { buildState } from '../../data/state/workspace';
import type { FolderRec } from '../../data/types';
import { filesSearch, savedSearch } from '../bookmarks/savedSearch';
import { FilesPanel } from '../tree/FilesPanel';
import { bookmarkedFilter, installBookmarkedFilter } from './bookmarkedFilter';
import { bookmarkedNotes } from './sidebar';

const vault = {
  id: 'folder:notes-inbox', type: 'folder', slug: 'notes-inbox', title: 'Vault', aliases: [], archived: null, tree: 'notes', parent: null,
  dir: 'inbox', role: 'inbox', locked: true, created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual',
} as FolderRec;
const BOOKMARKS: Bookmark[] = [
  { id: 'b1', parent: null, label: '', kind: 'note', target: 'note:ana' },
  { id: 'b2', parent: null, label: '', kind: 'heading', target: 'note:bor', heading: 'h-work' },
  { id: 'b3', parent: null, label: '', kind: 'search', query: 'novak', pinned: false },
];

const host = document.createElement('div');
host.style.height = '600px';
document.body.append(host);

beforeAll(() => {
  sidebarPanels.set('files', FilesPanel);
  installBookmarkedFilter();
});

beforeEach(() => {
  prefs.value = {};
  bookmarkedFilter.value = false;
  sidebarPanel.value = 'files';
  setState(
    buildState(
      [vault, contact('note:ana', { title: 'Ana Novak' }), contact('note:bor', { title: 'Bor Novak' }), contact('note:cene', { title: 'Cene Novak' })],
      [],
      1,
    ),
  );
  appState.notebook.value = { bookmarks: BOOKMARKS };
  act(() => render(<Sidebar />, host));
});
afterEach(() => act(() => render(null, host)));

const found = () => host.querySelector('.notes-found')?.textContent ?? null;
const rows = () => [...host.querySelectorAll('[role=treeitem]')].map((row) => row.getAttribute('aria-label'));
const filterButton = () => host.querySelector<HTMLButtonElement>('button[aria-label="Bookmarked"]')!;
const clearButton = () => host.querySelector<HTMLButtonElement>('button[aria-label="Clear search file tree"]');
const input = () => host.querySelector<HTMLInputElement>('.sidebar-search input')!;

function type(text: string): void {
  act(() => {
    input().value = text;
    input().dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe('the Bookmarked filter of the Files panel', () => {
  it('keeps the contacts bookmarked as a note or by a heading, with an empty search too', () => {
    expect([found(), clearButton()]).toEqual([null, null]);
    act(() => filterButton().click());
    expect(filterButton().getAttribute('aria-pressed')).toBe('true');
    expect(found()).toBe('Bookmarked search · 2 notes found');
    expect(rows()).toEqual(['Vault', 'Ana Novak', 'Bor Novak']);
    type('bor');
    expect(found()).toBe('Bookmarked search · 1 note found');
    type('cene');
    expect(found()).toBe('Bookmarked search · 0 notes found');
    act(() => filterButton().click());
    expect(found()).toBe('1 note found');
  });

  it.each([
    ['the filter alone', '', true, { query: '', bookmarked: true }],
    ['a query with the filter', 'novak', true, { query: 'novak', bookmarked: true }],
    ['a query alone', 'novak', false, { query: 'novak', bookmarked: false }],
  ])('"Bookmark current search" saves %s', (_, query, on, saved) => {
    if (on) act(() => filterButton().click());
    type(query);
    expect(savedSearch.current()).toEqual(saved);
  });

  it('the clear button and Escape clear the text and turn the filter off', () => {
    act(() => filterButton().click());
    act(() => clearButton()!.click());
    expect([bookmarkedFilter.value, found(), clearButton()]).toEqual([false, null, null]);
    type('novak');
    act(() => filterButton().click());
    act(() => void input().dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true })));
    expect([input().value, bookmarkedFilter.value, filesSearch.value]).toEqual(['', false, { query: '', bookmarked: false }]);
  });

  it('opening a saved search restores its filter', () => {
    act(() => savedSearch.open({ query: '', bookmarked: true }));
    expect(found()).toBe('Bookmarked search · 2 notes found');
  });
});

it('bookmarked notes are the targets of note and heading bookmarks', () => {
  expect([...bookmarkedNotes(BOOKMARKS)]).toEqual(['note:ana', 'note:bor']);
});
