// The lifecycle the three contact editors share, run on each of them: a refused
// save keeps the draft and says so, a closed panel leaves the draft under
// unsaved work, and discarding it there puts the stored value back.
import { describe, expect, it } from 'vitest';
import { UnsavedWork } from '../../core/drafts/unsavedWork';
import type { EditorPorts } from '../ports';
import { DetailsEditor } from './detailsEditor';
import type { DraftEditor } from './draftEditor';
import { CONTACT, openWindow, storeWithContact } from './editors.fixture';
import { InteractionEditor } from './interactionEditor';
import { ContactNameEditor } from './nameEditor';

const REFUSAL = 'The vault is busy.';

interface Case {
  make(ports: EditorPorts, registry: UnsavedWork): DraftEditor;
  type(editor: DraftEditor): void;
  shown(editor: DraftEditor): unknown;
  stored: unknown;
}

const cases: Record<string, Case> = {
  name: {
    make: (ports, registry) => new ContactNameEditor(CONTACT, ports, registry),
    type: (editor) => (editor as ContactNameEditor).input('Ana Novak'),
    shown: (editor) => (editor as ContactNameEditor).name.value,
    stored: 'Ana',
  },
  details: {
    make: (ports, registry) => new DetailsEditor(CONTACT, ports, registry, 'Ana'),
    type: (editor) => (editor as DetailsEditor).input('phone', '040 111 222'),
    shown: (editor) => (editor as DetailsEditor).draft.value.phone,
    stored: '',
  },
  interaction: {
    make: (ports, registry) => new InteractionEditor(CONTACT, ports, registry, () => '2026-03-01'),
    type: (editor) => (editor as InteractionEditor).set({ note: 'Coffee by the river' }),
    shown: (editor) => (editor as InteractionEditor).draft.value.note,
    stored: '',
  },
};

describe.each(Object.entries(cases))('the %s editor', (_name, { make, type, shown, stored }) => {
  it('keeps a refused draft, waits under unsaved work once closed, and Discard there puts the stored value back', async () => {
    const window = await openWindow(await storeWithContact());
    const refusing: EditorPorts = { dispatch: async () => ({ ok: false, message: REFUSAL }), state: window.ports.state };
    const registry = new UnsavedWork(() => () => undefined);
    const editor = make(refusing, registry);
    type(editor);
    const typed = shown(editor);
    await expect(editor.save()).rejects.toThrow(REFUSAL);
    expect(editor.error.value).toBe(`${REFUSAL} Your draft is still here.`);
    expect(shown(editor)).toBe(typed);

    editor.close();
    expect(registry.recoverable.value).toHaveLength(1);
    registry.discard(registry.recoverable.value[0]!.id);
    expect(registry.recoverable.value).toEqual([]);
    expect([shown(editor), editor.error.value, editor.status.value]).toEqual([stored, '', '']);
    window.ws.stop();
  });
});
