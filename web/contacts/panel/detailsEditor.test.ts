import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { readDetails } from '../../data/contact/details';
import { CONTACT, openWindow, storeWithContact, type SharedStore } from './editors.fixture';
import { DetailsEditor } from './detailsEditor';
import { SAVED, UNSAVED } from './draftEditor';
import { autosavePending } from './autosave';

let store: SharedStore;

beforeEach(async () => {
  store = await storeWithContact();
});

afterEach(() => {
  vi.useRealTimers();
});

const stored = (state: ReturnType<Awaited<ReturnType<typeof openWindow>>['state']>) => {
  const read = readDetails(state.recs.get(CONTACT)!);
  if (!read.ok) throw new Error(read.message);
  return read.details;
};

describe('details autosave', () => {
  it('saves once after typing and leaving the field within the pause', async () => {
    vi.useFakeTimers();
    const win = await openWindow(store);
    const editor = new DetailsEditor(CONTACT, win.ports, win.registry, 'Ana');
    editor.input('phone', '+386 1');
    editor.input('phone', '+386 1 234');
    expect(editor.status.value).toBe(UNSAVED);
    editor.blur();
    await vi.advanceTimersByTimeAsync(1000);
    await editor.settled();
    expect(win.calls).toEqual(['product.record.details']);
    expect(stored(win.state()).phone).toBe('+386 1 234');
    expect(editor.status.value).toBe(SAVED);
  });

  it('saves after 700 ms of quiet, not before', async () => {
    vi.useFakeTimers();
    const win = await openWindow(store);
    const editor = new DetailsEditor(CONTACT, win.ports);
    editor.input('group', 'Family');
    await vi.advanceTimersByTimeAsync(650);
    editor.input('group', 'Family, close');
    await vi.advanceTimersByTimeAsync(650);
    expect(win.calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(100);
    await editor.settled();
    expect(win.calls).toEqual(['product.record.details']);
    expect(stored(win.state()).group).toBe('Family, close');
  });

  it.each([
    ['an impossible day', 'birthday', '2023-02-29', 'Enter a valid birthday'],
    ['a follow-up that is no date', 'followUp', 'tomorrow', 'Enter a valid follow up'],
    ['an over-long field', 'address', 'x'.repeat(301), 'Address must be at most 300 characters'],
  ] as const)('refuses %s with its message and keeps the draft', async (_name, key, value, message) => {
    const win = await openWindow(store);
    const editor = new DetailsEditor(CONTACT, win.ports);
    editor.input(key, value);
    await expect(editor.save()).rejects.toThrow(message);
    expect(editor.error.value).toBe(`${message} Your draft is still here.`);
    expect(editor.draft.value[key]).toBe(value);
    expect(win.calls).toEqual([]);
    expect(stored(win.state()).birthday).toBe('1990-04-02');
  });

  it('counts as a save still to come from the first keystroke until the save ends, whatever its outcome', async () => {
    vi.useFakeTimers();
    const win = await openWindow(store);
    const editor = new DetailsEditor(CONTACT, win.ports);
    expect(autosavePending()).toBe(false);
    editor.input('phone', '+386 51 5');
    expect(autosavePending()).toBe(true);
    const saving = editor.save();
    expect(autosavePending()).toBe(true);
    await saving;
    expect(autosavePending()).toBe(false);
    // A refused draft has no save to come: it waits for the user, not for a timer.
    editor.input('birthday', '2023-02-29');
    await expect(editor.save()).rejects.toThrow('Enter a valid birthday');
    expect(autosavePending()).toBe(false);
    editor.input('phone', '+386 51 555');
    editor.close();
    expect(autosavePending()).toBe(false);
  });

  it('accepts a cleared date', async () => {
    const win = await openWindow(store);
    const editor = new DetailsEditor(CONTACT, win.ports);
    editor.input('birthday', '');
    await editor.save();
    expect(stored(win.state()).birthday).toBe('');
  });

  it('keeps a dirty draft when another window saved first, and Discard takes theirs', async () => {
    const mine = await openWindow(store);
    const theirs = await openWindow(store);
    const editor = new DetailsEditor(CONTACT, mine.ports, mine.registry, 'Ana');
    const other = new DetailsEditor(CONTACT, theirs.ports);
    other.input('email', 'ana@elsewhere.org');
    await other.save();

    editor.input('phone', '040 123 456');
    await expect(editor.save()).rejects.toThrow('These details changed in another window. Your draft is still here.');
    expect(editor.error.value).toBe('These details changed in another window. Your draft is still here.');
    expect(editor.draft.value).toMatchObject({ phone: '040 123 456', email: 'ana@example.com' });
    expect(stored(mine.state())).toMatchObject({ email: 'ana@elsewhere.org', phone: '' });
    // A flush reports the same failure and stops.
    await expect(mine.ws.flush()).rejects.toThrow('These details changed in another window.');

    editor.discard();
    expect(editor.draft.value).toMatchObject({ phone: '', email: 'ana@elsewhere.org' });
    expect(editor.error.value).toBe('');
    await mine.ws.flush();
  });

  it('follows changes from elsewhere while clean', async () => {
    const mine = await openWindow(store);
    const editor = new DetailsEditor(CONTACT, mine.ports);
    const theirs = await openWindow(store);
    const other = new DetailsEditor(CONTACT, theirs.ports);
    other.input('tags', 'ski, lake');
    await other.save();
    // This window adopts the other's write on its next coordinated run.
    await mine.ports.dispatch('product.record.title', { id: CONTACT, base: 'x', title: 'y' });
    editor.sync(mine.state());
    expect(editor.draft.value.tags).toBe('ski, lake');
    editor.input('group', 'Friends');
    await editor.save();
    expect(stored(mine.state())).toMatchObject({ tags: 'ski, lake', group: 'Friends' });
  });

  it('drops the entry of a panel closed while its last save was still running', async () => {
    const win = await openWindow(store);
    const editor = new DetailsEditor(CONTACT, win.ports, win.registry, 'Ana');
    editor.input('organisation', 'Lakeside');
    editor.blur();
    editor.close();
    await editor.settled();
    await Promise.resolve();
    expect(win.registry.entries.value).toEqual([]);
    expect(stored(win.state()).organisation).toBe('Lakeside');
  });

  it('leaves a dirty draft of a closed panel under unsaved work until it is saved', async () => {
    const win = await openWindow(store);
    const editor = new DetailsEditor(CONTACT, win.ports, win.registry, 'Ana');
    editor.input('organisation', 'Lakeside');
    editor.close();
    expect(win.registry.recoverable.value.map((entry) => entry.title)).toEqual(['Details for Ana']);
    await win.registry.save(win.registry.recoverable.value[0]!.id);
    expect(win.registry.entries.value).toEqual([]);
    expect(stored(win.state()).organisation).toBe('Lakeside');
  });
});
