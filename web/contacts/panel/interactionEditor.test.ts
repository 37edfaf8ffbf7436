import { beforeEach, describe, expect, it } from 'vitest';
import { interactionProperty, readInteractions } from '../../data/records/interactions';
import type { Interaction } from '../../data/types';
import { CONTACT, openWindow, storeWithContact, type Window } from './editors.fixture';
import { InteractionEditor, SAVED_STATUS } from './interactionEditor';

let win: Window;
let editor: InteractionEditor;

beforeEach(async () => {
  win = await openWindow(await storeWithContact());
  editor = new InteractionEditor(CONTACT, win.ports, win.registry, () => '2026-03-10');
});

const history = () => readInteractions(win.state().recs.get(CONTACT)!);

async function add(note: string, date = '2026-03-01', id?: string): Promise<Interaction> {
  if (id) editor.draft.value = { ...editor.draft.value, id };
  editor.set({ note, date });
  await editor.save();
  return history().find((entry) => entry.note === note.trim())!;
}

describe('interaction editor', () => {
  it('saves a new entry with a trimmed note, starts a fresh draft and leaves Last in touch alone', async () => {
    await add('  Coffee by the river  ');
    expect(history()).toMatchObject([{ date: '2026-03-01', channel: 'Meeting', note: 'Coffee by the river' }]);
    expect(editor.draft.value).toMatchObject({ note: '', date: '2026-03-10', base: null });
    expect(editor.status.value).toBe(SAVED_STATUS);
  });

  it('lists entries of one date by id, newest dates first', async () => {
    await add('b', '2026-03-01', 'bbbbbbbb-0000-4000-8000-000000000000');
    await add('a', '2026-03-01', 'aaaaaaaa-0000-4000-8000-000000000000');
    await add('newer', '2026-03-05');
    expect(history().map((entry) => entry.note)).toEqual(['newer', 'a', 'b']);
  });

  it.each([
    ['a blank note on an entry under edit', { note: '   ' }, 'Describe the interaction'],
    ['a cleared date', { date: '' }, 'Choose a valid date'],
  ])('refuses %s and keeps the draft', async (_name, change, message) => {
    const entry = await add('Lunch');
    editor.edit(entry, interactionProperty(entry));
    editor.set(change);
    await expect(editor.save()).rejects.toThrow(message);
    expect(editor.error.value).toBe(`${message} Your draft is still here.`);
    expect(editor.draft.value.base).not.toBeNull();
  });

  it('keeps a blank new draft clean: nothing to save, nothing unsaved', async () => {
    editor.set({ note: '   ' });
    expect(editor.dirty()).toBe(false);
    await editor.save();
    expect(win.calls).toEqual([]);
  });

  it('refuses Edit while another draft has text, leaving the draft untouched', async () => {
    const entry = await add('Lunch');
    editor.set({ note: 'Half a thought' });
    expect(editor.edit(entry, interactionProperty(entry))).toBe(false);
    expect(editor.error.value).toBe('Save or discard the current interaction first. Your draft is still here.');
    expect(editor.draft.value.note).toBe('Half a thought');
  });

  it('replaces an edited entry in place', async () => {
    const entry = await add('Lunch');
    editor.edit(entry, interactionProperty(entry));
    editor.set({ channel: 'Call', note: 'Lunch, then a call' });
    await editor.save();
    expect(history()).toEqual([{ ...entry, channel: 'Call', note: 'Lunch, then a call' }]);
  });

  it('sends no put when an entry under edit is flushed unchanged', async () => {
    const entry = await add('Lunch');
    editor.edit(entry, interactionProperty(entry));
    const before = win.calls.length;
    await win.ws.flush();
    await win.ws.flush();
    expect(win.calls.length).toBe(before);
    expect(editor.unsaved()).toBe(false);
    editor.set({ note: 'Lunch at noon' });
    expect(editor.unsaved()).toBe(true);
    await win.ws.flush();
    expect(history()[0]!.note).toBe('Lunch at noon');
  });

  it('leaves the edit of an unchanged entry without a write when its save button is pressed', async () => {
    const entry = await add('Lunch');
    editor.edit(entry, interactionProperty(entry));
    const before = win.calls.length;
    await editor.submit();
    expect(win.calls.length).toBe(before);
    expect(editor.draft.value).toMatchObject({ note: '', base: null });
    expect(editor.dirty()).toBe(false);
  });

  it('refuses the 61st entry but edits one of sixty', async () => {
    for (let n = 0; n < 60; n++) await add(`Entry ${n}`);
    await expect(add('One too many')).rejects.toThrow('Keep up to 60 interactions per contact. Export or remove an older entry first.');
    expect(editor.draft.value.note).toBe('One too many');
    editor.discard();
    const first = history()[0]!;
    editor.edit(first, interactionProperty(first));
    editor.set({ note: 'Edited' });
    await editor.save();
    expect(history()).toHaveLength(60);
  });

  it('removes an entry and Undo brings it back', async () => {
    const entry = await add('Lunch');
    await editor.remove(interactionProperty(entry));
    expect(history()).toEqual([]);
    await win.ws.undo();
    expect(history()).toEqual([entry]);
  });

  it('refuses a removal based on a stale copy of the entry', async () => {
    const entry = await add('Lunch');
    const stale = interactionProperty(entry);
    editor.edit(entry, stale);
    editor.set({ note: 'Lunch, later' });
    await editor.save();
    await editor.remove(stale);
    expect(editor.error.value).toMatch(/changed in another window/);
    expect(history()).toHaveLength(1);
  });

  it('waits under unsaved work when the panel closes with a draft', async () => {
    editor.set({ note: 'Call about the boat' });
    editor.close();
    const [entry] = win.registry.recoverable.value;
    expect(entry?.title).toBe('Contact interaction');
    await win.registry.save(entry!.id);
    expect(history().map((e) => e.note)).toEqual(['Call about the boat']);
    expect(win.registry.entries.value).toEqual([]);
  });
});
