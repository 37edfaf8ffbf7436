import { describe, expect, it } from 'vitest';
import type { FolderRec, ItemRec, Rec, WorkspaceState } from '../types';
import { definition } from './catalogue';
import { execute, type ExecuteOptions } from './executor';
import { call, inbox, note, person, Session, stateOf } from './executor.fixture';
import { memberFolder } from './folderRules';
import { defineOp, OpError, type AnyOpDef, type Args, type OpContext } from './types';

// Stand-ins for the page and folder operations these call, used only while
// the catalogue does not have them; they do what the tests rely on.
const stubs: Record<string, AnyOpDef> = {
  'page.move': defineOp({
    name: 'page.move', label: 'Move', mode: 'online', undoable: true, bulk: false, ids: [],
    exec(ctx: OpContext, args: Args) {
      for (const id of args.ids as string[]) {
        const rec = ctx.must(id);
        if (rec.type === 'folder') ctx.patch(id, { parent: args.folder });
        else ctx.patch(id, { body: { ...(rec as ItemRec).body!, folder: args.folder as string } });
      }
    },
  }),
  'page.archive': defineOp({
    name: 'page.archive', label: 'Archive', mode: 'offline', undoable: true, bulk: false, ids: [],
    exec: (ctx: OpContext, args: Args) => void ctx.patch(args.id as string, { archived: ctx.now }),
  }),
  delete: defineOp({
    name: 'delete', label: 'Delete', mode: 'online', undoable: true, bulk: true, ids: [],
    exec: (ctx: OpContext, args: Args) => ctx.remove(args.id as string),
  }),
  'folder.delete': defineOp({
    name: 'folder.delete', label: 'Delete folder', mode: 'online', undoable: true, bulk: false, ids: [],
    exec(ctx: OpContext, args: Args) {
      const folder = ctx.must(args.id as string, 'folder');
      for (const rec of [...ctx.state.recs.values()]) {
        if (memberFolder(rec) === folder.id) stubs['page.move']!.exec(ctx, { ids: [rec.id], folder: folder.parent });
      }
      ctx.remove(folder.id);
    },
  }),
};
const options: ExecuteOptions = { definitions: (name) => definition(name) ?? stubs[name] };

const folder = (id: string, title: string, parent: string | null, extra: Partial<FolderRec> = {}): FolderRec => ({
  ...inbox, id, slug: id.slice(7), title, parent, dir: id.slice(7), locked: false, role: undefined, ...extra,
});
const ideas = folder('folder:ideas', 'Ideas', inbox.id, { kestoOrder: ['note:c', 'note:a'] });
const work = folder('folder:work', 'Work', inbox.id);
const wiki = folder('folder:wiki', 'Topics', null, { tree: 'wiki' });
const a = note('note:a', 'Ana', { body: { folder: 'folder:ideas' }, updated: '2026-01-03T00:00:00' });
const b = note('note:b', 'Bo', { body: { folder: 'folder:ideas' }, updated: '2026-01-02T00:00:00' });
const c = note('note:c', 'Cene', { body: { folder: 'folder:ideas' }, updated: '2026-01-01T00:00:00' });
const d = note('note:d', 'Dan', { body: { folder: 'folder:work' } });
const base = stateOf([inbox, ideas, work, wiki, a, b, c, d, person('person:me', 'Me'),
  note('note:old', 'Old', { archived: '2026-01-05T00:00:00' }), folder('folder:gone', 'Gone', inbox.id, { archived: '2026-01-05T00:00:00' })]);

function run(op: string, args: Args, state: WorkspaceState = base) {
  return execute(state, call(op, args), options);
}

function refusal(op: string, args: Args, state: WorkspaceState = base): Pick<OpError, 'code' | 'message'> {
  try {
    run(op, args, state);
  } catch (error) {
    if (error instanceof OpError) return { code: error.code, message: error.message };
    throw error;
  }
  throw new Error('the call was not refused');
}

const rec = <T extends Rec>(state: WorkspaceState, id: string) => state.recs.get(id) as T;

describe('kesto.tree.place', () => {
  it.each([
    ['before a sibling', { id: 'note:b', folder: 'folder:ideas', before: 'note:c' }, ['note:b', 'note:c', 'note:a']],
    ['after a sibling', { id: 'note:b', folder: 'folder:ideas', after: 'note:c' }, ['note:c', 'note:b', 'note:a']],
    ['at the end without an anchor', { id: 'note:c', folder: 'folder:ideas' }, ['note:a', 'note:b', 'note:c']],
  ])('re-orders a note in its own folder %s, leaving the folder unstamped', (_name, args, order) => {
    const { state, result } = run('kesto.tree.place', args);
    expect(rec<FolderRec>(state, 'folder:ideas').kestoOrder).toEqual(order);
    expect(rec(state, 'folder:ideas').updated).toBe(ideas.updated);
    expect(result.toast).toMatchObject({ text: `Reorganized ${rec(base, args.id)!.title}`, undo: true });
  });

  it('moves a note into another folder first and takes it out of the old order', () => {
    const session = new Session(base, options);
    const result = session.run('kesto.tree.place', { id: 'note:c', folder: 'folder:work', before: 'note:d' });
    expect(rec<ItemRec>(session.state, 'note:c').body?.folder).toBe('folder:work');
    expect(rec<FolderRec>(session.state, 'folder:work').kestoOrder).toEqual(['note:c', 'note:d']);
    expect(rec<FolderRec>(session.state, 'folder:ideas').kestoOrder).toEqual(['note:a']);
    expect(result.activity.at(-1)).toMatchObject({ verb: 'moved', subject: 'note:c', text: 'Placed Cene in Work' });
    session.run('undo', { txId: result.txId });
    expect(rec<ItemRec>(session.state, 'note:c').body).toEqual(c.body);
    expect(rec<FolderRec>(session.state, 'folder:ideas').kestoOrder).toEqual(ideas.kestoOrder);
    expect(rec<FolderRec>(session.state, 'folder:work').kestoOrder).toBeUndefined();
  });

  it.each([
    ['to where it stands', { id: 'note:c', folder: 'folder:ideas', before: 'note:a' }],
    ['after the sibling it already follows', { id: 'note:a', folder: 'folder:ideas', after: 'note:c' }],
  ])('commits nothing when a note is placed %s', (_name, args) => {
    const session = new Session(base, options);
    const result = session.run('kesto.tree.place', args);
    expect(result.changes).toEqual([]);
    expect(result.undoable).toBe(false);
    expect(session.state).toBe(base);
  });

  it('re-orders a folder inside its own parent ("Already here." is accepted)', () => {
    const { state, result } = run('kesto.tree.place', { id: 'folder:work', folder: inbox.id, before: 'folder:ideas' });
    expect(rec<FolderRec>(state, inbox.id).kestoOrder).toEqual(['folder:work', 'folder:ideas']);
    expect(result.activity.at(-1)?.text).toBe('Placed Work in Vault');
  });

  it.each([
    ['a missing record', { id: 'note:x', folder: 'folder:ideas' }, 'invalid', 'Pick a Notes folder'],
    ['a wiki destination', { id: 'note:a', folder: 'folder:wiki' }, 'invalid', 'Pick a Notes folder'],
    ['an archived destination', { id: 'note:a', folder: 'folder:gone' }, 'invalid', 'Pick a Notes folder'],
    ['a note as destination', { id: 'note:a', folder: 'note:b' }, 'invalid', 'Pick a Notes folder'],
    ['a person', { id: 'person:me', folder: 'folder:ideas' }, 'invalid', 'Only notes and folders can move'],
    ['the locked root', { id: inbox.id, folder: 'folder:ideas' }, 'locked', 'Captures land here.'],
    ['a folder into itself', { id: 'folder:ideas', folder: 'folder:ideas' }, 'invalid', "A folder can't move into itself."],
    ['an archived note', { id: 'note:old', folder: 'folder:ideas' }, 'invalid', 'Invalid placement'],
    ['both anchors', { id: 'note:a', folder: 'folder:ideas', before: 'note:b', after: 'note:c' }, 'invalid', 'Invalid placement'],
    ['an anchor that left', { id: 'note:a', folder: 'folder:ideas', before: 'note:d' }, 'conflict',
      'The destination changed. Try dragging again.'],
    ['the record as its own anchor', { id: 'note:a', folder: 'folder:ideas', after: 'note:a' }, 'conflict',
      'The destination changed. Try dragging again.'],
  ])('refuses %s', (_name, args, code, message) => {
    expect(refusal('kesto.tree.place', args)).toEqual({ code, message });
  });

  it('refuses a folder name taken in the destination as a duplicate title', () => {
    const twin = folder('folder:twin', 'IDEAS', 'folder:work');
    expect(refusal('kesto.tree.place', { id: 'folder:twin', folder: inbox.id }, stateOf([...base.recs.values(), twin])))
      .toEqual({ code: 'duplicate-title', message: 'A folder called Ideas exists here.' });
  });
});

describe('notes.sidebar.bulk', () => {
  it('moves a folder together with a note inside it as the folder alone', () => {
    const { state, result } = run('notes.sidebar.bulk', { ids: ['note:a', 'folder:ideas', 'note:d', 'note:d'], action: 'move', folder: 'folder:work' });
    expect(rec<FolderRec>(state, 'folder:ideas').parent).toBe('folder:work');
    expect(rec<ItemRec>(state, 'note:a').body?.folder).toBe('folder:ideas');
    expect(result.toast).toEqual({ text: 'Moved 3 selected items', undo: true });
  });

  it('archives each note as one undoable change', () => {
    const session = new Session(base, options);
    const result = session.run('notes.sidebar.bulk', { ids: ['note:a', 'note:b'], action: 'archive' });
    expect(result.toast).toEqual({ text: 'Archived 2 selected items', undo: true });
    expect([rec(session.state, 'note:a').archived, rec(session.state, 'note:b').archived]).toEqual([result.at, result.at]);
    session.run('undo', { txId: result.txId });
    expect(rec(session.state, 'note:a').archived).toBeNull();
  });

  it('deletes folders with folder.delete and notes with delete', () => {
    const { state, result } = run('notes.sidebar.bulk', { ids: ['folder:ideas', 'note:b', 'note:d'], action: 'delete' });
    expect(['folder:ideas', 'note:b', 'note:d'].map((id) => state.recs.has(id))).toEqual([false, false, false]);
    expect(rec<ItemRec>(state, 'note:a').body?.folder).toBe(inbox.id);
    expect(result.toast?.text).toBe('Deleted 3 selected items');
  });

  it.each([
    ['no ids', { ids: [], action: 'move' }, 'Select between 1 and 1000 entries'],
    ['1001 ids', { ids: Array.from({ length: 1001 }, (_, i) => `note:${i}`), action: 'delete' }, 'Select between 1 and 1000 entries'],
    ['an unknown action', { ids: ['note:a'], action: 'copy' }, 'Select between 1 and 1000 entries'],
    ['a wiki folder', { ids: ['note:a', 'folder:wiki'], action: 'delete' }, 'Only Notes folders can be selected'],
    ['a missing record', { ids: ['note:zzz'], action: 'delete' }, 'Only notes and folders can be selected'],
    ['a folder to archive', { ids: ['note:a', 'folder:work'], action: 'archive' }, 'Select notes without folders to archive'],
  ])('refuses %s', (_name, args, message) => {
    expect(refusal('notes.sidebar.bulk', args)).toEqual({ code: 'invalid', message });
  });
});
