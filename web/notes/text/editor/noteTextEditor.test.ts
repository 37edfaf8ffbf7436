import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { UnsavedWork } from '../../../core/drafts/unsavedWork';
import { blobHash } from '../../../data/model/hash';
import { buildState } from '../../../data/state/workspace';
import type { Rec, WorkspaceState } from '../../../data/types';
import { DraftRegistry } from './drafts';
import { BLUR_GRACE_MS, BOTH_SEPARATOR, NoteTextEditor, SAVE_DEBOUNCE_MS } from './noteTextEditor';
import type { NotePorts } from './ports';

const NOTE = 'note:ana';
const ana = { id: NOTE, type: 'item', slug: 'ana', title: 'Ana', aliases: [], archived: null, body: { folder: 'folder:x' } } as unknown as Rec;

/** A store of one note text that checks bases like the real backend. */
class FakeStore {
  state: WorkspaceState;
  sent: { body: string; base: string }[] = [];
  /** When set, the next save waits for this before answering. */
  hold: Promise<void> | null = null;
  refuse: string | null = null;
  constructor(text: string) {
    this.state = buildState([ana], [[NOTE, text]], 1);
  }
  text(): string {
    return this.state.bodies.get(NOTE) ?? '';
  }
  /** Another window wrote the text. */
  write(text: string): void {
    this.state = buildState([ana], [[NOTE, text]], this.state.rev + 1);
  }
  ports(channel = () => 'kesto-encrypted'): NotePorts {
    return {
      channel,
      state: () => this.state,
      dispatch: async (_op, args) => {
        const { body, base } = args as { body: string; base: string };
        this.sent.push({ body, base });
        if (this.hold) await this.hold;
        if (this.refuse !== null) return { ok: false, message: this.refuse };
        if (base !== blobHash(this.text())) return { ok: false, message: 'This note changed while you were editing. Your draft is still available.' };
        this.write(body);
        return { ok: true };
      },
    };
  }
}

function setup(text = 'stored') {
  const store = new FakeStore(text);
  const registry = new UnsavedWork(() => () => undefined);
  const drafts = new DraftRegistry(store.ports(), registry);
  const open = () => new NoteTextEditor(NOTE, store.ports(), drafts);
  return { store, registry, drafts, open, editor: open() };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('note text editor', () => {
  it('saves 500 ms after the last keystroke with the base it started from', async () => {
    const { store, editor } = setup();
    editor.edit();
    editor.input('stored a');
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS - 1);
    editor.input('stored ab');
    await vi.advanceTimersByTimeAsync(SAVE_DEBOUNCE_MS);
    expect(store.sent).toEqual([{ body: 'stored ab', base: blobHash('stored') }]);
  });

  it('typing then closing within the pause still saves', async () => {
    const { store, editor, drafts } = setup();
    editor.edit();
    editor.input('quick');
    editor.dispose();
    await vi.runAllTimersAsync();
    expect(store.text()).toBe('quick');
    expect(drafts.busy()).toBe(false);
  });

  it('finishes after focus stays away, not when it comes back', async () => {
    const { editor } = setup();
    editor.edit();
    editor.blurred();
    editor.focused();
    await vi.advanceTimersByTimeAsync(BLUR_GRACE_MS * 2);
    expect(editor.mode.value).toBe('editing');
    editor.blurred();
    await vi.advanceTimersByTimeAsync(BLUR_GRACE_MS);
    expect(editor.mode.value).toBe('read');
  });

  it('a second view of the same text takes over; the first stops saving', async () => {
    const { store, editor, open } = setup();
    editor.edit();
    editor.input('first view');
    const second = open();
    second.edit();
    expect(editor.mode.value).toBe('read');
    expect(second.recovered.value).toBe(true);
    await vi.runAllTimersAsync();
    expect(store.sent).toEqual([]);
    expect(await second.finish()).toBe(true);
    expect(store.text()).toBe('first view');
  });

  it('adopts a change from elsewhere silently while the draft is clean', () => {
    const { store, editor } = setup();
    editor.edit();
    store.write('theirs');
    editor.sync(store.state);
    expect(editor.buffer.value?.body.value).toBe('theirs');
    expect(editor.conflict.value).toBeNull();
  });

  it('"Use theirs" also moves the sent text and base, so the next save is accepted', async () => {
    const { store, editor } = setup();
    editor.edit();
    editor.input('mine');
    store.write('theirs');
    editor.sync(store.state);
    expect(editor.conflict.value).toBe('theirs');
    editor.useTheirs();
    const buffer = editor.buffer.value!;
    expect([buffer.body.value, buffer.sent, buffer.base]).toEqual(['theirs', 'theirs', blobHash('theirs')]);
    editor.input('theirs and more');
    expect(await editor.finish()).toBe(true);
    expect(store.text()).toBe('theirs and more');
  });

  it('"Show both" keeps both texts and saves against theirs', async () => {
    const { store, editor } = setup();
    editor.edit();
    editor.input('mine');
    store.write('theirs');
    editor.sync(store.state);
    editor.showBoth();
    expect(await editor.finish()).toBe(true);
    expect(store.text()).toBe('mine' + BOTH_SEPARATOR + 'theirs');
  });

  it('a refused save because of a change elsewhere shows the bar and keeps the draft', async () => {
    const { store, editor } = setup();
    editor.edit();
    editor.input('mine');
    // The other window's write arrives without a state update reaching this editor first.
    store.write('theirs');
    expect(await editor.finish()).toBe(false);
    expect(editor.conflict.value).toBe('theirs');
    expect(editor.buffer.value?.body.value).toBe('mine');
    expect(editor.buffer.value?.error.value).toMatch(/changed while you were editing/);
  });

  it('claiming a recovered draft whose base is stale shows the bar', async () => {
    const { store, editor, open } = setup();
    store.refuse = 'Disk full';
    editor.edit();
    editor.input('mine');
    expect(await editor.finish()).toBe(false);
    editor.dispose();
    await vi.runAllTimersAsync();
    store.refuse = null;
    store.write('theirs');
    const again = open();
    again.edit();
    expect(again.recovered.value).toBe(true);
    expect(again.conflict.value).toBe('theirs');
  });

  it('the bar ignores its choices while a save is in flight', async () => {
    const { store, editor } = setup();
    editor.edit();
    editor.input('mine');
    let release!: () => void;
    store.hold = new Promise((done) => (release = done));
    const saving = editor.save(true);
    await vi.advanceTimersByTimeAsync(0);
    store.state = buildState([ana], [[NOTE, 'theirs']], 9);
    editor.sync(store.state);
    editor.useTheirs();
    // Ignored while sending: the draft is still the text in flight.
    expect(editor.buffer.value?.body.value).toBe('mine');
    store.hold = null;
    release();
    await saving;
    expect(editor.conflict.value).toBe('theirs');
  });

  it('a failed save stays listed as unsaved work after the editor closes', async () => {
    const { store, editor, registry } = setup();
    store.refuse = 'Disk full';
    editor.edit();
    editor.input('keep me');
    await editor.finish();
    editor.dispose();
    await vi.runAllTimersAsync();
    expect(registry.recoverable.value.map((entry) => entry.title)).toEqual(['Note text']);
    store.refuse = null;
    await registry.save(registry.recoverable.value[0]!.id);
    expect(store.text()).toBe('keep me');
    expect(registry.entries.value).toEqual([]);
  });

  it('does not save once the storage changed under it', async () => {
    const store = new FakeStore('stored');
    let channel = 'kesto-encrypted';
    const drafts = new DraftRegistry(store.ports(() => channel), new UnsavedWork(() => () => undefined));
    const editor = new NoteTextEditor(NOTE, store.ports(() => channel), drafts);
    editor.edit();
    editor.input('mine');
    channel = '';
    await vi.runAllTimersAsync();
    expect(store.sent).toEqual([]);
  });
});
