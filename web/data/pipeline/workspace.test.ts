import { beforeEach, describe, expect, it } from 'vitest';
import { blobHash } from '../model/hash';
import type { OpResult } from '../ops/types';
import type { WorkspaceState } from '../types';
import { JOURNAL_SIZE } from './backend';
import { definitions, documentOf, FakeVault, folder, note, rules, runTestOp } from './pipeline.fixture';
import { UndoStack } from './undoStack';
import { Workspace, type WorkspaceToast } from './workspace';

let vault: FakeVault;
let ws: Workspace;
let toasts: WorkspaceToast[];
let routes: string[];
let here: string;
let published: WorkspaceState[];

async function open(document = documentOf([folder('folder:notes-inbox', 'Vault'), note('note:a', 'Alpha')], [['note:a', 'hello']])) {
  vault = new FakeVault();
  toasts = [];
  routes = [];
  here = '#/notes';
  published = [];
  ws = new Workspace({
    rules,
    definitions,
    backend: { execute: runTestOp },
    ui: {
      toast: (toast) => toasts.push(toast),
      navigate: (route) => routes.push(route),
      route: () => here,
      track: (work) => work,
      blur: () => undefined,
    },
    app: {
      setState: (state) => published.push(state),
      setReady: () => undefined,
      setNow: () => undefined,
      setStatus: () => undefined,
      setError: () => undefined,
    },
    setInterval: () => 0,
    clearInterval: () => undefined,
  });
  await ws.start(document, vault);
}

const title = (id = 'note:a') => ws.state()!.recs.get(id)?.title;

beforeEach(() => open());

describe('dispatch and commit', () => {
  it('saves the change, publishes the state, offers undo in its toast', async () => {
    const result = await ws.dispatch('test.rename', { id: 'note:a', title: 'Beta' });
    expect(result?.undoable).toBe(true);
    expect(vault.last().recs[1]!.title).toBe('Beta');
    expect(vault.last().meta).toMatchObject({ writes: 1, rev: 1 });
    expect(vault.last().activity).toHaveLength(1);
    expect(published.at(-1)).toBe(ws.state());
    expect(toasts.at(-1)).toMatchObject({ text: 'Renamed Beta', tone: 'info' });
    expect(toasts.at(-1)?.undo).toBeTypeOf('function');
    expect(ws.undoStack.undoList).toEqual([result!.txId]);
  });

  it('writes nothing and keeps no undo entry for a call that changes nothing', async () => {
    await ws.dispatch('test.rename', { id: 'note:a', title: 'Alpha' });
    expect(vault.saved).toHaveLength(0);
    expect(ws.undoStack.undoList).toEqual([]);
  });

  it('writes a notebook operation that changes no record', async () => {
    await ws.dispatch('kesto.test.touch');
    expect(vault.saved).toHaveLength(1);
    expect(vault.last().meta.writes).toBe(1);
  });

  it.each([
    ['an unknown operation', 'nope', {}, 'Unknown action nope'],
    ['a refusal of the operation', 'test.fail', {}, 'Not allowed here.'],
    ['a stale text base', 'body.set', { id: 'note:a', body: 'new', base: blobHash('old') }, 'This note changed while you were editing. Your draft is still available.'],
    ['a record that fails its check', 'test.rename', { id: 'note:a', title: 'BAD' }, 'Invalid record: title: bad (note:a)'],
  ])('rejects %s with its message and writes nothing', async (_, op, args, message) => {
    const before = ws.state();
    expect(await ws.dispatch(op, args)).toBeUndefined();
    expect(toasts.at(-1)).toMatchObject({ text: message, tone: 'error' });
    expect(vault.saved).toHaveLength(0);
    expect(ws.state()).toBe(before);
  });

  it('keeps rule calls off the undo stack and out of the toasts', async () => {
    const result = await ws.dispatch('test.rename', { id: 'note:a', title: 'By rule' }, { rule: true });
    expect(result?.actor.who).toBe('rule');
    expect(vault.last().activity.at(-1)?.actor).toBe('rule');
    await ws.dispatch('test.fail', {}, { rule: true });
    expect(toasts).toEqual([]);
    expect(ws.undoStack.undoList).toEqual([]);
  });

  it('accepts a text save on the current base, also for a note without text', async () => {
    await ws.dispatch('body.set', { id: 'note:a', body: 'hello again', base: blobHash('hello') });
    await ws.dispatch('test.create', { id: 'note:b' });
    await ws.dispatch('body.set', { id: 'note:b', body: 'first', base: blobHash('') });
    expect(vault.last().bodies).toEqual([['note:a', 'hello again'], ['note:b', 'first']]);
  });

  it('keeps everything in memory when the store fails, and the next save builds on the last committed one', async () => {
    await ws.dispatch('test.rename', { id: 'note:a', title: 'One' });
    vault.failWith = 'Save failed. Check free space and export a backup.';
    const errors: string[] = [];
    expect(await ws.dispatch('test.rename', { id: 'note:a', title: 'Two' }, { onError: (e) => errors.push(e.message) })).toBeUndefined();
    expect(errors).toEqual(['Save failed. Check free space and export a backup.']);
    expect(title()).toBe('One');
    vault.failWith = null;
    await ws.dispatch('test.create', { id: 'note:c', title: 'Three' });
    expect(vault.last().recs.map((r) => r.title)).toEqual(['Vault', 'One', 'Three']);
    expect(vault.last().meta.writes).toBe(2);
  });

  it('runs calls one at a time in the order they were made', async () => {
    const titles = ['1', '2', '3', '4'];
    await Promise.all(titles.map((t) => ws.dispatch('test.rename', { id: 'note:a', title: t })));
    expect(vault.saved.map((json) => JSON.parse(json).recs[1].title)).toEqual(titles);
  });

  it('refuses every call after the workspace stopped', async () => {
    const backend = ws.backend!;
    ws.stop();
    const outcome = await backend.submit({ opId: 'x', op: 'test.rename', args: { id: 'note:a', title: 'Z' }, at: '2026-01-01T00:00:00', actor: { who: 'tovik', device: 'mac' } });
    expect(outcome).toMatchObject({ status: 'rejected', error: { code: 'locked', message: 'Vault is locked' } });
    expect(await ws.dispatch('test.rename', { id: 'note:a', title: 'Z' })).toBeUndefined();
    expect(toasts.at(-1)?.text).toBe('Vault is locked');
  });
});

describe('notebook resources', () => {
  it('stores what the notebook hook makes of a call, and refuses a notebook that fails its check', async () => {
    const hooked = new Workspace({
      rules,
      definitions,
      backend: {
        execute: runTestOp,
        notebookUpdaters: [(notebook, { call }) => (call.op === 'kesto.test.touch' ? { views: [call.args.view], broken: call.args.view === 'bad' } : notebook)],
      },
      setInterval: () => 0,
      clearInterval: () => undefined,
    });
    await hooked.start(documentOf([note('note:a', 'Alpha')]), vault);
    await hooked.dispatch('test.rename', { id: 'note:a', title: 'Renamed' });
    expect(vault.last().notebook).toBeUndefined();
    await hooked.dispatch('kesto.test.touch', { view: 'v1' });
    expect(vault.last().notebook).toEqual({ views: ['v1'], broken: false });
    const errors: string[] = [];
    await hooked.dispatch('kesto.test.touch', { view: 'bad' }, { onError: (error) => errors.push(error.message) });
    expect(errors).toEqual(['Invalid notebook resources']);
    expect(vault.last().notebook).toEqual({ views: ['v1'], broken: false });
  });
});

describe('undo and redo', () => {
  it('undoes and redoes through the journal, and a new change empties the redo list', async () => {
    await ws.dispatch('test.rename', { id: 'note:a', title: 'One' });
    await ws.undo();
    expect(title()).toBe('Alpha');
    expect(toasts.at(-1)?.text).toBe('Undone: Renamed One');
    await ws.redo();
    expect(title()).toBe('One');
    await ws.undo();
    await ws.dispatch('test.rename', { id: 'note:a', title: 'Two' });
    expect(ws.undoStack.redoList).toEqual([]);
    await ws.redo();
    expect(toasts.at(-1)?.text).toBe('Nothing to redo');
  });

  it('undoing an older transaction from its toast takes the later ones along; redo replays the newest first', async () => {
    const first = await ws.dispatch('test.rename', { id: 'note:a', title: 'One' });
    await ws.dispatch('test.create', { id: 'note:b', title: 'B' });
    await ws.dispatch('test.create', { id: 'note:c', title: 'C' });
    await ws.undo(first!.txId);
    expect(ws.undoStack.undoList).toEqual([]);
    expect(ws.undoStack.redoList).toHaveLength(3);
    await ws.redo();
    expect(toasts.at(-1)?.text).toBe('Redone: Created');
    expect(ws.undoStack.redoList).toEqual([first!.txId, ws.undoStack.redoList[1]]);
  });

  it('puts the entry back when the undo could not be saved, but not when its journal entry is gone', async () => {
    const result = await ws.dispatch('test.rename', { id: 'note:a', title: 'One' });
    vault.failWith = 'Another window changed this vault. Lock and unlock to reload it.';
    await ws.undo();
    expect(ws.undoStack.undoList).toEqual([result!.txId]);
    expect(ws.undoStack.redoList).toEqual([]);
    expect(toasts.at(-1)).toMatchObject({ text: 'Another window changed this vault. Lock and unlock to reload it.', tone: 'error' });
    vault.failWith = null;

    // An entry whose journal record is gone leaves the undo list for good.
    ws.undoStack.push('01jtestgone000000000000000');
    await ws.undo();
    expect(toasts.at(-1)?.text).toBe('Undo is no longer available');
    expect(ws.undoStack.undoList).toEqual([result!.txId]);
    expect(ws.undoStack.redoList).toEqual(['01jtestgone000000000000000']);
  });

  it('forgets the oldest journal entry after 256 more undoable calls', async () => {
    const first = await ws.dispatch('test.rename', { id: 'note:a', title: 'First' });
    for (let i = 0; i < JOURNAL_SIZE; i++) await ws.dispatch('test.rename', { id: 'note:a', title: `T${i}` });
    expect(ws.undoStack.undoList).toHaveLength(100);
    expect(ws.backend!.journal(first!.txId)).toBeUndefined();
    await ws.undo(first!.txId);
    expect(toasts.at(-1)).toMatchObject({ text: 'Undo is no longer available', tone: 'error' });
    expect(title()).toBe(`T${JOURNAL_SIZE - 1}`);
  });

  it('puts a redo back when it could not be saved', async () => {
    const result = await ws.dispatch('test.rename', { id: 'note:a', title: 'One' });
    await ws.undo();
    vault.failWith = 'Save failed. Check free space and export a backup.';
    await ws.redo();
    expect(ws.undoStack.redoList).toEqual([result!.txId]);
  });

  it.each([
    ['the created note is open: its folder', '#/notes/b', '#/notes/f/notes-inbox'],
    ['elsewhere: the call had no other navigation', '#/todos', null],
  ])('navigates after undoing a creation when %s', async (_, route, expected) => {
    await ws.dispatch('test.create', { id: 'note:b', title: 'B' });
    here = route;
    await ws.undo();
    expect(ws.state()!.recs.has('note:b')).toBe(false);
    expect(routes.at(-1) ?? null).toBe(expected);
  });

  it('goes back to a deleted note when its deletion is undone', async () => {
    await ws.dispatch('test.delete', { id: 'note:a' });
    await ws.undo();
    expect(routes.at(-1)).toBe('#/notes/a');
    expect(vault.last().bodies).toEqual([['note:a', 'hello']]);
  });
});

describe('preferences and flush', () => {
  it('retries a failed preference write on the next flush', async () => {
    vault.failWith = 'Save failed. Check free space and export a backup.';
    ws.setPref('theme', 'dark');
    await ws.backend!.idle();
    expect(vault.saved).toHaveLength(0);
    vault.failWith = null;
    await ws.flush();
    expect(vault.last().prefs).toEqual({ theme: 'dark' });
  });

  it('waits for editor saves and reports one that failed', async () => {
    let finish!: () => void;
    ws.saves.track(new Promise<void>((done) => (finish = done)));
    const flushing = ws.flush();
    finish();
    await flushing;
    ws.saves.track(Promise.reject(new Error('nope')));
    await expect(ws.flush()).rejects.toThrow('An edit could not be saved. Return to your draft.');
  });

  it('runs registered draft saves in order before waiting for the queue', async () => {
    const order: string[] = [];
    ws.onFlush(async () => {
      order.push('draft');
      await ws.dispatch('test.rename', { id: 'note:a', title: 'Drafted' });
    });
    await ws.flush();
    order.push('done');
    expect(order).toEqual(['draft', 'done']);
    expect(vault.last().recs[1]!.title).toBe('Drafted');
  });
});

describe('UndoStack', () => {
  it('keeps the newest 100 and moves a taken range to the redo list in order', () => {
    const stack = new UndoStack();
    for (let i = 1; i <= 101; i++) stack.push(`t${i}`);
    expect(stack.undoList[0]).toBe('t2');
    expect(stack.takeTo('t99')).toEqual(['t101', 't100', 't99']);
    expect(stack.redoList).toEqual(['t99', 't100', 't101']);
    expect(stack.takeTo('missing')).toEqual([]);
    expect(stack.popRedo()).toBe('t101');
  });
});

export type { OpResult };
