import { describe, expect, it } from 'vitest';
import type { Bookmark } from '../../data/notebook/bookmarks';
import { inbox, NOW, note, stateOf } from '../../data/ops/executor.fixture';
import { applyNotebookCall } from '../../data/ops/notebook';
import { OpError, type Args } from '../../data/ops/types';
import { headingIds } from '../../data/ops/notebookBookmarks';
import { headingIdsOf, viewOf } from './display';
import { bookmarkDropAt } from './drop';
import { bookmarkRows, groupChoices, stepBookmark, type BookmarkRow, type RowOptions } from './rows';

const state = stateOf(
  [inbox, note('note:ana', 'Ana'), note('note:bo', 'Bo'), note('note:old', 'Old', { archived: '2026-01-02T00:00:00' })],
  { 'note:ana': '# Ana\n\n## Family\n\nGarden plans\n', 'note:bo': '# Bo\n\nPlays the cello\n' },
);
const TODAY = NOW.slice(0, 10);

const group = (id: string, label: string, parent: string | null = null): Bookmark => ({ id, parent, label, kind: 'group' });
const mark = (id: string, target: string, parent: string | null = null, label = ''): Bookmark => ({ id, parent, label, kind: 'note', target });
const heading = (id: string, target: string, headingId: string, parent: string | null = null): Bookmark =>
  ({ id, parent, label: '', kind: 'heading', target, heading: headingId });
const search = (id: string, query: string, parent: string | null = null): Bookmark => ({ id, parent, label: '', kind: 'search', query });

// g1 Friends { b1 Ana, g2 Music { b2 Bo } }, s1 "cello", h1 Family (in Ana)
const list: Bookmark[] = [group('g1', 'Friends'), mark('b1', 'note:ana', 'g1'), group('g2', 'Music', 'g1'), mark('b2', 'note:bo', 'g2'), search('s1', 'cello'), heading('h1', 'note:ana', 'h-family')];

const outline = (rows: readonly BookmarkRow[]) => rows.map((r) => `${r.depth} ${r.title}`);
const options = (extra: Partial<RowOptions> = {}): RowOptions => ({ sort: 'manual', collapsed: new Set(), query: '', today: TODAY, ...extra });

function apply(bookmarks: readonly Bookmark[], op: string, args: Args): Bookmark[] {
  return applyNotebookCall({ bookmarks: [...bookmarks] }, { op, args, at: NOW }, { state })?.bookmarks ?? [];
}

function refusal(run: () => unknown): string {
  try {
    run();
  } catch (error) {
    if (error instanceof OpError) return error.message;
    throw error;
  }
  return 'not refused';
}

describe('the panel rows', () => {
  it.each<[string, Partial<RowOptions>, string[]]>([
    ['custom order, depth first', {}, ['0 Friends', '1 Ana', '1 Music', '2 Bo', '0 cello', '0 Family']],
    ['title order: groups first, then titles', { sort: 'title' }, ['0 Friends', '1 Music', '2 Bo', '1 Ana', '0 cello', '0 Family']],
    ['a collapsed group hides what is inside', { collapsed: new Set(['g2']) }, ['0 Friends', '1 Ana', '1 Music', '0 cello', '0 Family']],
    ['a search keeps a match and its groups, all open', { query: 'PLAYS', collapsed: new Set(['g1', 'g2']) }, ['0 Friends', '1 Music', '2 Bo']],
    // Every group's hint is "Bookmark group", so "bo" finds them all and all they hold.
    ['a search matches the hint too', { query: 'bo' }, ['0 Friends', '1 Ana', '1 Music', '2 Bo']],
    ['a matching group brings everything inside it', { query: 'music' }, ['0 Friends', '1 Music', '2 Bo']],
    ['a search finds the text of the target contact', { query: 'garden' }, ['0 Friends', '1 Ana', '0 Family']],
    ['a search finds a saved search by its query', { query: 'cello' }, ['0 Friends', '1 Music', '2 Bo', '0 cello']],
    ['accents and case do not matter', { query: 'FÁMILY' }, ['0 Friends', '1 Ana', '0 Family']],
  ])('%s', (_, extra, expected) => {
    expect(outline(bookmarkRows(list, state, options(extra)))).toEqual(expected);
  });

  it.each<[string, Bookmark, Partial<ReturnType<typeof viewOf>>]>([
    ['a group counts its direct children', group('g1', 'Friends'), { title: 'Friends', hint: 'Bookmark group', meta: '2 bookmarks' }],
    ['a note shows its edit and folder', mark('b1', 'note:ana'), { title: 'Ana', available: true, hint: 'Contact', meta: '1 Jan · 00:00 · Vault' }],
    ['an archived note', mark('b9', 'note:old'), { title: 'Old', available: false, hint: 'Item is archived or removed' }],
    ['a removed note', mark('b9', 'note:gone'), { title: 'Removed item', available: false }],
    ['a heading that is there', heading('h1', 'note:ana', 'h-family'), { title: 'Family', available: true, hint: 'Heading in Ana' }],
    ['a renamed heading', heading('h1', 'note:ana', 'h-kids'), { title: 'Unavailable heading', available: false, hint: 'Heading no longer exists' }],
    ['a search without a query', { id: 's', parent: null, label: '', kind: 'search', query: '', bookmarked: true }, { title: 'Bookmarked contacts', meta: 'Saved search · Bookmarked contacts' }],
    ['a label wins over the target name', mark('b1', 'note:ana', null, 'My Ana'), { title: 'My Ana' }],
  ])('%s', (_, bookmark, expected) => {
    const children = list.filter((b) => b.parent === bookmark.id).length;
    expect(viewOf(bookmark, { ...state, recs: new Map([...state.recs]) }, TODAY, children)).toMatchObject(expected);
  });

  it('offers every group for a move but the moving one and those inside it', () => {
    expect(groupChoices(list, ['g1'], state, TODAY).map((r) => r.id)).toEqual([]);
    expect(groupChoices(list, ['g2'], state, TODAY).map((r) => r.id)).toEqual(['g1']);
    expect(groupChoices(list, ['b2'], state, TODAY).map((r) => r.id)).toEqual(['g1', 'g2']);
  });
});

describe('moving by one place', () => {
  it.each<[string, string, -1 | 1, string[]]>([
    ['up before the previous sibling', 's1', -1, ['s1', 'g1', 'b1', 'g2', 'b2', 'h1']],
    // A group's entry moves; what it holds follows by its parent, wherever it is stored.
    ['down past the next sibling', 'g1', 1, ['b1', 'g2', 'b2', 's1', 'g1', 'h1']],
    ['down to the end of the group', 'b1', 1, ['g1', 'g2', 'b1', 'b2', 's1', 'h1']],
  ])('%s', (_, id, direction, expected) => {
    const step = stepBookmark(list, id, direction);
    if ('refused' in step) throw new Error(step.refused);
    expect(apply(list, 'kesto.bookmark.change', step.args).map((b) => b.id)).toEqual(expected);
  });

  it.each<[string, -1 | 1, string]>([
    ['g1', -1, 'Already first.'],
    ['h1', 1, 'Already last.'],
    ['b2', -1, 'Already first.'],
  ])('%s by %i is refused with %j', (id, direction, message) => {
    expect(stepBookmark(list, id, direction)).toEqual({ refused: message });
  });
});

describe('dropping a dragged bookmark', () => {
  const rows = bookmarkRows(list, state, options());
  const H = 40;
  const at = (dragged: string, index: number, within: number, x = 200) => bookmarkDropAt(list, state, rows, dragged, x, (index + within) * H, H);

  it.each<[string, string, number, number, number | undefined, Partial<{ caption: string; args: object }> | undefined]>([
    ['the middle of a group is inside it', 'h1', 2, 0.5, undefined, { caption: 'Inside Music', args: { op: 'move', id: 'h1', parent: 'g2' } }],
    ['the top of a row is before it', 'h1', 1, 0.1, undefined, { caption: 'Before Ana · Friends', args: { op: 'move', id: 'h1', parent: 'g1', before: 'b1' } }],
    ['the bottom of a row is before the next sibling', 'h1', 1, 0.9, undefined, { caption: 'After Ana · Friends', args: { op: 'move', id: 'h1', parent: 'g1', before: 'g2' } }],
    ['below everything is the end of the top level', 'b1', 9, 0.5, undefined, { caption: 'Inside Bookmarks', args: { op: 'move', id: 'b1', parent: null } }],
    ['left of the last row of a group climbs a level', 'h1', 3, 0.9, 10, { caption: 'After Music · Friends', args: { op: 'move', id: 'h1', parent: 'g1' } }],
    ['a group is never dropped inside itself', 'g1', 2, 0.5, undefined, undefined],
  ])('%s', (_, dragged, index, within, x, expected) => {
    const drop = at(dragged, index, within, x);
    if (expected === undefined) expect(drop).toBeUndefined();
    else expect(drop).toMatchObject(expected);
  });

  it('shows no place beside a bookmark of the same contact', () => {
    const twin = [...list, mark('b3', 'note:ana', 'g2')];
    const twinRows = bookmarkRows(twin, state, options());
    expect(twinRows[3]?.id).toBe('b2');
    expect(bookmarkDropAt(twin, state, twinRows, 'b1', 200, 3.1 * H, H)).toBeUndefined();
  });
});

describe('the rules the panel relies on', () => {
  // Reordering inside its own group compares a bookmark with its siblings, never with itself.
  it.each<[string, Args, string[]]>([
    ['a note moved within its own group', { op: 'move', id: 'b1', parent: 'g1' }, ['g1', 'g2', 'b1', 'b2', 's1', 'h1']],
    ['a group moved before its sibling', { op: 'move', id: 'h1', parent: null, before: 's1' }, ['g1', 'b1', 'g2', 'b2', 'h1', 's1']],
    ['a search moved to the end of its own level', { op: 'move', id: 's1', parent: null }, ['g1', 'b1', 'g2', 'b2', 'h1', 's1']],
  ])('%s is no duplicate of itself', (_, args, expected) => {
    expect(apply(list, 'kesto.bookmark.change', args).map((b) => b.id)).toEqual(expected);
  });

  it('leaves the whole list as it was when one change of a batch is refused', () => {
    // s1 could join g1, but a second bookmark of Ana there is refused: nothing moves.
    const withTwin = [...list, mark('b3', 'note:ana', 'g2')];
    const stored = { bookmarks: withTwin };
    expect(refusal(() => applyNotebookCall(stored, { op: 'kesto.bookmark.batch', args: { ids: ['s1', 'b3'], action: 'move', parent: 'g1' }, at: NOW }, { state })))
      .toBe('Already bookmarked in this group');
    expect(stored.bookmarks).toEqual(withTwin);
  });
});

describe('heading ids', () => {
  // The panel reads headings as the renderer draws them; the operation checks them with the data layer's reading.
  it.each([
    '# Ana\n\n## Family\n\n## Family\n',
    '## Family *ties* ##\n\n```\n# not a heading\n```\n',
    '## [[Bo|Boris]] and [site](https://x.org)\n### Čevapi & žganci\n',
    '#\n## \n###### deep\n',
  ])('agree for %j', (text) => {
    expect(headingIdsOf(text)).toEqual(headingIds(text));
  });
});
