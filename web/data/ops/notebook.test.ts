import { describe, expect, it } from 'vitest';
import type { Attachment } from '../notebook/attachments';
import type { Bookmark } from '../notebook/bookmarks';
import type { Notebook } from '../notebook/check';
import type { FolderRec, WorkspaceState } from '../types';
import { execute } from './executor';
import { call, inbox, NOW, note, stateOf, todo } from './executor.fixture';
import { applyNotebookCall, templateName } from './notebook';
import { headingIds } from './notebookBookmarks';
import { OpError, type Args } from './types';

const ideas: FolderRec = { ...inbox, id: 'folder:ideas', slug: 'ideas', title: 'Ideas', parent: inbox.id, dir: 'ideas', locked: false, role: undefined };
const base = stateOf(
  [inbox, ideas, note('note:ana', 'Ana'), note('note:bo', 'Bo'), note('note:old', 'Old', { archived: '2026-01-02T00:00:00' }), todo('todo:t', 'T')],
  { 'note:ana': '# Ana\n\n## Family *ties*\n\n```\n# not a heading\n```\n\n## Family ties\n' },
);

const file = (id: string, extra: Partial<Attachment> = {}): Attachment =>
  ({ id, note: 'note:ana', name: 'a.txt', mime: 'text/plain', added: NOW, size: 3, data: 'AAAA', ...extra });

function apply(notebook: Partial<Notebook> | undefined, op: string, args: Args, state: WorkspaceState = base) {
  return applyNotebookCall(notebook, { op, args, at: NOW }, { state });
}

function refusal(run: () => unknown): Pick<OpError, 'code' | 'message'> {
  try {
    run();
  } catch (error) {
    if (error instanceof OpError) return { code: error.code, message: error.message };
    throw error;
  }
  throw new Error('the call was not refused');
}

describe('kesto.asset.put', () => {
  it('stamps the note and logs, without offering undo', () => {
    const { state, result } = execute(base, call('kesto.asset.put', { id: 'note:ana', asset: file('f1') }));
    expect(state.recs.get('note:ana')?.updated).toBe(NOW);
    expect(result.activity.map((a) => [a.verb, a.subject, a.text])).toEqual([['updated', 'note:ana', 'Updated attachments']]);
    expect(result.undoable).toBe(false);
  });

  it('appends, and moves a replaced attachment to the end', () => {
    const one = apply(undefined, 'kesto.asset.put', { id: 'note:ana', asset: file('f1') });
    const two = apply(one, 'kesto.asset.put', { id: 'note:ana', asset: file('f2') });
    const again = apply(two, 'kesto.asset.put', { id: 'note:ana', asset: file('f1', { name: 'b.txt' }) });
    expect(again?.attachments?.map((a) => [a.id, a.name])).toEqual([['f2', 'a.txt'], ['f1', 'b.txt']]);
    expect(again?.templates).toEqual([]);
  });

  it('refuses a note that does not exist, before anything else', () => {
    expect(refusal(() => execute(base, call('kesto.asset.put', { id: 'note:x', asset: file('f1') }))))
      .toEqual({ code: 'invalid', message: 'Note not found' });
  });

  const held = { attachments: [file('photo:note:ana', { mime: 'image/jpeg', data: '/9j/4A==', size: 4 }), file('f9', { note: 'note:bo' })] };
  it.each([
    ['a todo', { id: 'todo:t', asset: file('f1') }, 'invalid', 'Note not found'],
    ['a photo changed meanwhile', { id: 'note:ana', asset: file('photo:note:ana', { mime: 'image/jpeg' }), base: 'old' },
      'conflict', 'This photo changed in another window. Your draft is still here.'],
    ['a first photo when another exists', { id: 'note:ana', asset: file('photo:note:ana'), base: null },
      'conflict', 'This photo changed in another window. Your draft is still here.'],
    ['a size that is not the data', { id: 'note:ana', asset: file('f1', { size: 4 }) }, 'invalid',
      'Invalid attachment (maximum 8 MiB per file)'],
    ['a name with a slash', { id: 'note:ana', asset: file('f1', { name: 'a/b' }) }, 'invalid',
      'Invalid attachment (maximum 8 MiB per file)'],
    ['an id held by another note', { id: 'note:ana', asset: file('f9') }, 'invalid', 'Attachment belongs to another note'],
    ['an attachment of another note', { id: 'note:ana', asset: file('f1', { note: 'note:bo' }) }, 'invalid',
      'Attachment belongs to another note'],
  ])('refuses %s', (_name, args, code, message) => {
    expect(refusal(() => apply(held, 'kesto.asset.put', args))).toEqual({ code, message });
  });
});

describe('kesto.asset.remove', () => {
  const held = { attachments: [file('f1'), file('f9', { note: 'note:bo' })] };

  it('drops the attachment when the base still holds', () => {
    expect(apply(held, 'kesto.asset.remove', { id: 'note:ana', assetId: 'f1', base: 'AAAA' })?.attachments)
      .toEqual([file('f9', { note: 'note:bo' })]);
  });

  it.each([
    ['a stale base', { id: 'note:ana', assetId: 'f1', base: 'BBBB' }, 'conflict',
      'This photo changed in another window. Your draft is still here.'],
    ['a missing attachment', { id: 'note:ana', assetId: 'f2' }, 'invalid', 'Attachment not found'],
    ['an attachment of another note', { id: 'note:ana', assetId: 'f9' }, 'invalid', 'Attachment not found'],
  ])('refuses %s', (_name, args, code, message) => {
    expect(refusal(() => apply(held, 'kesto.asset.remove', args))).toEqual({ code, message });
  });
});

const template = { id: 't1', name: 'Visit', body: '# Visit\n' };
const view = { id: 'v1', name: 'Ski', query: 'ski', folder: '', pinned: false, sort: 'title' as const };

describe('kesto.template.put', () => {
  it('changes no record and is not undoable', () => {
    const { state, result } = execute(base, call('kesto.template.put', { template }));
    expect(state).toBe(base);
    expect(result).toMatchObject({ changes: [], undoable: false, activity: [] });
  });

  it('replaces a template in place and appends a new one', () => {
    const two = apply(apply(undefined, 'kesto.template.put', { template }), 'kesto.template.put', { template: { ...template, id: 't2' } });
    const renamed = apply(two, 'kesto.template.put', { template: { ...template, name: 'Call' } });
    expect(renamed?.templates?.map((t) => [t.id, t.name])).toEqual([['t1', 'Call'], ['t2', 'Visit']]);
  });

  it.each([
    ['a blank name', { ...template, name: ' ' }],
    ['a name over 100', { ...template, name: 'n'.repeat(101) }],
    ['a bad id', { ...template, id: 'a b' }],
  ])('refuses %s', (_name, bad) => {
    expect(refusal(() => apply(undefined, 'kesto.template.put', { template: bad }))).toEqual({ code: 'invalid', message: 'Invalid template' });
  });

  it.each([
    ['the typed name, trimmed', '  Visit ', 'Ana', 'Visit'],
    ['the note title without a typed name', '', 'Ana Novak', 'Ana Novak'],
    ['"Template" without either', ' ', '  ', 'Template'],
    ['a long note title cut to 100', '', `${'x'.repeat(99)} tail of a title up to 200`, 'x'.repeat(99)],
    ['a cut that would split an emoji', '', `${'x'.repeat(99)}😀`, 'x'.repeat(99)],
  ])('stores a template named from %s', (_name, typed, title, expected) => {
    const name = templateName(typed, title);
    expect(name).toBe(expected);
    expect(apply(undefined, 'kesto.template.put', { template: { id: 't1', name, body: '' } })?.templates?.[0]?.name).toBe(expected);
  });
});

describe('kesto.template.remove', () => {
  it('removes by id; an unknown id changes nothing', () => {
    const two = apply({ templates: [template, { ...template, id: 't2' }] }, 'kesto.template.remove', { id: 't1' });
    expect(two?.templates?.map((t) => t.id)).toEqual(['t2']);
    expect(apply(two, 'kesto.template.remove', { id: 'nope' })?.templates).toEqual(two?.templates);
  });
});

describe('kesto.view.put', () => {
  it('replaces or appends by id', () => {
    const one = apply(undefined, 'kesto.view.put', { view });
    expect(apply(one, 'kesto.view.put', { view: { ...view, name: 'Skiing' } })?.views).toEqual([{ ...view, name: 'Skiing' }]);
    expect(apply(one, 'kesto.view.put', { view: { ...view, id: 'v2' } })?.views?.map((v) => v.id)).toEqual(['v1', 'v2']);
  });

  it('refuses a view with an unknown sort', () => {
    expect(refusal(() => apply(undefined, 'kesto.view.put', { view: { ...view, sort: 'rank' } })))
      .toEqual({ code: 'invalid', message: 'Invalid saved view' });
  });
});

describe('kesto.view.remove', () => {
  it('removes by id', () => {
    expect(apply({ views: [view] }, 'kesto.view.remove', { id: 'v1' })?.views).toEqual([]);
  });
});

const group = (id: string, label: string, parent: string | null = null): Bookmark => ({ id, parent, label, kind: 'group' });
const mark = (id: string, target: string, parent: string | null = null): Bookmark => ({ id, parent, label: '', kind: 'note', target });

function bookmarks(list: Bookmark[], op: string, args: Args, state = base): string[] {
  const next = apply({ bookmarks: list }, op, args, state)?.bookmarks ?? [];
  return next.map((b) => `${b.id}<${b.parent ?? ''}`);
}

describe('kesto.bookmark.change', () => {
  const list = [group('g1', 'Family'), mark('b1', 'note:ana', 'g1'), mark('b2', 'note:bo'), group('g2', 'Work')];

  it.each([
    ['puts a new bookmark last', { op: 'put', bookmark: { ...mark('b3', 'folder:ideas'), kind: 'folder' } }, ['g1<', 'b1<g1', 'b2<', 'g2<', 'b3<']],
    ['renames one in place', { op: 'put', bookmark: { ...mark('b2', 'note:bo'), label: 'Bo!' } }, ['g1<', 'b1<g1', 'b2<', 'g2<']],
    ['lifts the children of a removed group to its place', { op: 'remove', id: 'g1' }, ['b1<', 'b2<', 'g2<']],
    ['moves into a group, after its last child', { op: 'move', id: 'b2', parent: 'g1' }, ['g1<', 'b1<g1', 'b2<g1', 'g2<']],
    ['moves before a sibling', { op: 'move', id: 'g2', parent: null, before: 'g1' }, ['g2<', 'g1<', 'b1<g1', 'b2<']],
    ['moves to the end of the top level', { op: 'move', id: 'b1', parent: null }, ['g1<', 'b2<', 'g2<', 'b1<']],
  ])('%s', (_name, args, expected) => {
    expect(bookmarks(list, 'kesto.bookmark.change', args)).toEqual(expected);
  });

  it('accepts a heading bookmark whose heading exists, counting repeats', () => {
    expect(headingIds(base.bodies.get('note:ana')!)).toEqual(['h-ana', 'h-family-ties', 'h-family-ties-2']);
    const heading: Bookmark = { id: 'h1', parent: null, label: '', kind: 'heading', target: 'note:ana', heading: 'h-family-ties-2' };
    expect(bookmarks([], 'kesto.bookmark.change', { op: 'put', bookmark: heading })).toEqual(['h1<']);
  });

  it.each([
    ['a closing run of #', '## Plans ##', ['h-plans']],
    ['no space after #', '#tag line', []],
    ['four spaces of indent', '    # code', []],
    ['accents and symbols', '# Čas & co.', ['h-cas-co']],
    ['only markers', '# **', ['h-section']],
    ['a wiki link with a label', '# Call [[note:ana|Ana N]]', ['h-call-ana-n']],
    ['a tilde fence', '~~~\n# in code\n~~~\n# After', ['h-after']],
  ])('reads heading ids: %s', (_name, text, ids) => {
    expect(headingIds(text)).toEqual(ids);
  });

  it('drops a lifted child that the parent already holds', () => {
    expect(bookmarks([mark('b0', 'note:ana'), ...list], 'kesto.bookmark.change', { op: 'remove', id: 'g1' }))
      .toEqual(['b0<', 'b2<', 'g2<']);
  });

  const deep = Array.from({ length: 13 }, (_, i) => group(`d${i}`, `D${i}`, i === 0 ? null : `d${i - 1}`));
  const heading = (id: string): Bookmark => ({ id: 'h1', parent: null, label: '', kind: 'heading', target: 'note:ana', heading: id });
  it.each([
    ['a bookmark of an archived note', list, { op: 'put', bookmark: mark('b3', 'note:old') }, 'Item is archived or removed'],
    ['a folder bookmark of a note', list, { op: 'put', bookmark: { ...mark('b3', 'note:ana'), kind: 'folder' } },
      'Item is archived or removed'],
    ['a heading that is gone', list, { op: 'put', bookmark: heading('h-gone') }, 'Heading no longer exists'],
    ['a heading in a todo', list, { op: 'put', bookmark: { ...heading('h-x'), target: 'todo:t' } }, 'Contact is archived or removed'],
    ['a kind change', list, { op: 'put', bookmark: { ...group('b2', 'Bo') } }, 'Bookmark type cannot change'],
    ['the same note twice in a group, after the availability check', list,
      { op: 'put', bookmark: mark('b3', 'note:ana', 'g1') }, 'Already bookmarked in this group'],
    ['an unknown field', list, { op: 'put', bookmark: { ...mark('b3', 'note:bo'), pinned: true } }, 'Invalid bookmark field'],
    ['a search without a query or filter', list,
      { op: 'put', bookmark: { id: 's1', parent: null, label: '', kind: 'search', query: ' ', bookmarked: false } },
      'Enter a search before bookmarking it'],
    ['a group inside 13 groups', deep, { op: 'put', bookmark: group('d13', 'D13', 'd12') },
      'Bookmark groups cannot contain themselves or exceed 12 levels'],
    ['removing a missing bookmark', list, { op: 'remove', id: 'nope' }, 'Bookmark not found'],
    ['removing a group whose group is named like a sibling', [group('g1', 'Family'), group('g3', 'work', 'g1'), group('g2', 'Work')],
      { op: 'remove', id: 'g1' }, 'Rename the group “work” before removing this one'],
    ['moving before itself', list, { op: 'move', id: 'b2', parent: null, before: 'b2' }, 'Choose another position'],
    ['moving next to a same bookmark', [...list, mark('b4', 'note:bo', 'g2')], { op: 'move', id: 'b2', parent: 'g2' },
      'Already bookmarked in this group'],
    ['moving before a bookmark of another group', list, { op: 'move', id: 'b2', parent: 'g2', before: 'b1' },
      'The bookmark destination changed'],
    ['moving a group into itself', list, { op: 'move', id: 'g1', parent: 'g1' },
      'Bookmark groups cannot contain themselves or exceed 12 levels'],
    ['moving into a bookmark that is no group', list, { op: 'move', id: 'b1', parent: 'b2' },
      'Bookmark groups cannot contain themselves or exceed 12 levels'],
  ])('refuses %s', (_name, start, args, message) => {
    expect(refusal(() => apply({ bookmarks: start }, 'kesto.bookmark.change', args))).toEqual({ code: 'invalid', message });
  });

  it('accepts a bookmark 12 groups deep', () => {
    expect(bookmarks(deep.slice(0, 12), 'kesto.bookmark.change', { op: 'put', bookmark: mark('b9', 'note:ana', 'd11') }))
      .toHaveLength(13);
  });
});

describe('kesto.bookmark.batch', () => {
  const list = [group('g1', 'Family'), mark('b1', 'note:ana', 'g1'), mark('b2', 'note:bo'), group('g2', 'Work')];

  it('moves a group with one of its children as the group alone', () => {
    expect(bookmarks(list, 'kesto.bookmark.batch', { ids: ['b1', 'g1'], action: 'move', parent: 'g2' }))
      .toEqual(['b1<g1', 'b2<', 'g2<', 'g1<g2']);
  });

  it('removes a group and its child, and a group alone keeps its children', () => {
    expect(bookmarks(list, 'kesto.bookmark.batch', { ids: ['g1', 'b1'], action: 'remove' })).toEqual(['b2<', 'g2<']);
    expect(bookmarks(list, 'kesto.bookmark.batch', { ids: ['g1'], action: 'remove' })).toEqual(['b1<', 'b2<', 'g2<']);
  });

  it.each([
    ['no ids', { ids: [], action: 'remove' }, 'Select between 1 and 500 bookmarks'],
    ['an unknown action', { ids: ['b1'], action: 'copy' }, 'Select between 1 and 500 bookmarks'],
    ['501 ids', { ids: Array.from({ length: 501 }, (_, i) => `x${i}`), action: 'remove' }, 'Select between 1 and 500 bookmarks'],
    ['a missing bookmark', { ids: ['b1', 'gone'], action: 'remove' }, 'A selected bookmark no longer exists'],
    ['a parent that is no group', { ids: ['b1'], action: 'move', parent: 'b2' }, 'Choose a bookmark group'],
  ])('refuses %s', (_name, args, message) => {
    expect(refusal(() => apply({ bookmarks: list }, 'kesto.bookmark.batch', args))).toEqual({ code: 'invalid', message });
  });
});

describe('applyNotebookCall for other calls', () => {
  it('adds the photo of a contact created with one', () => {
    const after = apply(undefined, 'product.record.create', { id: 'note:ana', photo: 'data:image/jpeg;base64,/9j/4A==' });
    expect(after?.attachments).toEqual([{
      id: 'photo:note:ana', note: 'note:ana', name: 'Profile photo.jpg', mime: 'image/jpeg', data: '/9j/4A==', size: 4, added: NOW,
    }]);
  });

  it('leaves the resources alone for other calls', () => {
    const stored = { templates: [] };
    expect(apply(stored, 'product.record.create', { id: 'note:ana' })).toBe(stored);
    expect(apply(stored, 'kesto.tree.place', { id: 'note:ana' })).toBe(stored);
  });

  it('refuses any other notebook operation', () => {
    expect(refusal(() => apply(undefined, 'kesto.asset.rename', {}))).toEqual({ code: 'invalid', message: 'Unknown notebook operation' });
  });
});
