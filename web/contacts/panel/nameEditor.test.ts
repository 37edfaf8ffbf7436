import { afterEach, describe, expect, it, vi } from 'vitest';
import { buildState } from '../../data/state/workspace';
import type { Rec, WorkspaceState } from '../../data/types';
import { UnsavedWork } from '../../core/drafts/unsavedWork';
import type { EditorPorts, Outcome } from '../ports';
import { SAVED } from './draftEditor';
import { ContactNameEditor, NAME_DRAFT_TITLE } from './nameEditor';

const ana = {
  id: 'note:ana', type: 'item', slug: 'ana', title: 'Ana', aliases: [], archived: null,
  created: '2026-01-01T00:00:00', createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual',
  body: { folder: 'folder:notes-inbox' },
} as unknown as Rec;

/** A workspace that applies title saves, or refuses them with a given message. */
function fakePorts(refuse: Record<string, string> = {}) {
  let state: WorkspaceState = buildState([ana], [['note:ana', 'Met at the lake']], 1);
  const calls: [string, Record<string, unknown>][] = [];
  const ports: EditorPorts = {
    async dispatch(op, args): Promise<Outcome> {
      calls.push([op, args]);
      await Promise.resolve();
      if (op in refuse) return { ok: false, message: refuse[op]! };
      const rec = state.recs.get('note:ana')!;
      if (op === 'product.record.title') state = buildState([{ ...rec, title: String(args.title) } as Rec], [...state.bodies], 2);
      return { ok: true };
    },
    state: () => state,
  };
  return { ports, calls, state: () => state };
}

afterEach(() => vi.useRealTimers());

describe('contact name autosave', () => {
  it('saves a name typed and left within the pause once, trimmed, and shows the trimmed name', async () => {
    vi.useFakeTimers();
    const { ports, calls } = fakePorts();
    const editor = new ContactNameEditor('note:ana', ports);
    editor.input('  Ana Novak ');
    editor.blur();
    await vi.advanceTimersByTimeAsync(1000);
    await editor.settled();
    expect(calls).toEqual([['product.record.title', { id: 'note:ana', base: 'Ana', title: 'Ana Novak' }]]);
    expect(editor.name.value).toBe('Ana Novak');
    expect(editor.status.value).toBe(SAVED);
  });

  it.each([
    ['a blank name', {}, '   ', 'Give this contact a name', []],
    ['a title changed in another window', { 'product.record.title': 'This title changed in another window. Your draft is still here.' },
      'Anka', 'This title changed in another window. Your draft is still here.', ['product.record.title']],
    ['a refused save without a message', { 'product.record.title': '' }, 'Anka', 'Could not save this contact', ['product.record.title']],
  ])('keeps the draft on %s', async (_name, refuse, typed, message, ops) => {
    const { ports, calls, state } = fakePorts(refuse as Record<string, string>);
    const registry = new UnsavedWork(() => () => undefined);
    const editor = new ContactNameEditor('note:ana', ports, registry);
    editor.input(typed);
    await expect(editor.save()).rejects.toThrow();
    expect(calls.map(([op]) => op)).toEqual(ops);
    expect(editor.error.value).toContain(message);
    expect(editor.error.value).toMatch(/Your draft is still here\.$/);
    expect(state().recs.get('note:ana')!.title).toBe('Ana');
    editor.close();
    expect(registry.recoverable.value.map((entry) => entry.title)).toEqual([NAME_DRAFT_TITLE]);
  });

  it('drops a refusal once the name is typed back to the stored one', async () => {
    const { ports, calls } = fakePorts();
    const editor = new ContactNameEditor('note:ana', ports);
    editor.input(' ');
    await expect(editor.save()).rejects.toThrow('Give this contact a name');
    editor.input('Ana');
    await editor.save();
    expect([editor.error.value, editor.status.value, calls]).toEqual(['', SAVED, []]);
  });

  it('takes changes from elsewhere while clean, and Discard drops a draft for them', async () => {
    const { ports } = fakePorts();
    const editor = new ContactNameEditor('note:ana', ports);
    const other = new ContactNameEditor('note:ana', ports);
    other.input('Ana K.');
    await other.save();
    editor.sync(ports.state());
    expect(editor.name.value).toBe('Ana K.');
    editor.input('Ana Kos');
    editor.discard();
    expect(editor.name.value).toBe('Ana K.');
    expect(editor.dirty()).toBe(false);
  });
});

describe('Escape in the name cancels its edit', () => {
  it.each<[string, string | undefined, boolean]>([
    ['an edited name goes back, and nothing saves', 'Anna', true],
    ['an unedited name leaves Escape to others', undefined, false],
  ])('%s', async (_name, typed, cancelled) => {
    vi.useFakeTimers();
    const { ports, calls } = fakePorts();
    const registry = new UnsavedWork(() => () => undefined);
    const editor = new ContactNameEditor('note:ana', ports, registry);
    if (typed !== undefined) editor.input(typed);
    expect(editor.cancelName()).toBe(cancelled);
    expect(editor.name.value).toBe('Ana');
    await vi.advanceTimersByTimeAsync(1000);
    await editor.settled();
    expect(calls).toEqual([]);
    expect([editor.status.value, editor.error.value]).toEqual(['', '']);
    expect(registry.entries.value.map((entry) => entry.dirty())).toEqual([false]);
  });
});
