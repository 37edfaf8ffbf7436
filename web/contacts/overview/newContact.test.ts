import { describe, expect, it } from 'vitest';
import { buildState } from '../../data/state/workspace';
import type { Rec } from '../../data/types';
import { UnsavedWork } from '../../core/drafts/unsavedWork';
import type { EditorPorts, Outcome } from '../ports';
import { NewContactDraft } from './newContact';

function setup(folder: string | null = null, refuse?: string) {
  const calls: Record<string, unknown>[] = [];
  const routes: string[] = [];
  let state = buildState([], [], 0);
  const ports: EditorPorts = {
    async dispatch(_op, args): Promise<Outcome> {
      calls.push(args);
      if (refuse !== undefined) return { ok: false, message: refuse };
      const rec = { id: args.id, type: 'item', slug: 'made', title: args.title, body: { folder: args.folder } } as unknown as Rec;
      state = buildState([rec], [], 1);
      return { ok: true };
    },
    state: () => state,
  };
  const registry = new UnsavedWork(() => () => undefined);
  const draft = new NewContactDraft(ports, registry, () => folder, (to) => routes.push(to));
  return { draft, calls, routes, registry };
}

describe('the new-contact draft', () => {
  it.each([
    ['the request folder first', 'folder:work', { folder: 'folder:friends' }, 'folder:friends'],
    ['then the overview folder', 'folder:work', {}, 'folder:work'],
    ['else the inbox', null, {}, 'folder:notes-inbox'],
  ])('creates the contact in %s, trimmed, and opens it', async (_name, overview, request, folder) => {
    const { draft, calls, routes, registry } = setup(overview);
    draft.show(request);
    draft.set('title', '  Ana  ');
    draft.setDetail('email', 'ana@example.com');
    await draft.submit();
    expect(calls).toMatchObject([{ title: 'Ana', folder, body: '', details: { email: 'ana@example.com' } }]);
    expect(String(calls[0]!.id)).toMatch(/^note:[0-9a-f-]{36}$/);
    expect(routes).toEqual(['#/notes/made']);
    expect(draft.open.value).toBe(false);
    expect(registry.entries.value).toEqual([]);
  });

  it.each<[string, { notes?: string; title?: string; birthday?: string }, string]>([
    ['only notes', { notes: 'Met at the lake' }, 'Give this contact a title'],
    ['an impossible birthday', { title: 'Ana', birthday: '2023-02-29' }, 'Enter a valid birthday'],
  ])('refuses a draft with %s and keeps it', async (_name, fields, message) => {
    const { draft, calls } = setup();
    draft.show();
    if (fields.notes) draft.set('notes', fields.notes);
    if (fields.title) draft.set('title', fields.title);
    if (fields.birthday) draft.setDetail('birthday', fields.birthday);
    await expect(draft.submit()).rejects.toThrow(message);
    expect(draft.error.value).toBe(message);
    expect(calls).toEqual([]);
    expect(draft.open.value).toBe(true);
  });

  it('shows a refusal, with a fallback for one without words, and keeps the panel', async () => {
    const { draft } = setup(null, '');
    draft.show();
    draft.set('title', 'Ana');
    await expect(draft.submit()).rejects.toThrow('Could not create this record');
    expect(draft.title.value).toBe('Ana');
  });

  it('does nothing for an empty draft, and waits while a save runs', async () => {
    const { draft, calls } = setup();
    draft.show();
    await draft.submit();
    expect(calls).toEqual([]);
    draft.set('title', 'Ana');
    draft.saving.value = true;
    await expect(draft.submit()).rejects.toThrow('Wait for the current save');
  });

  it('waits under unsaved work when the overview closes with a dirty draft', async () => {
    const { draft, registry, calls } = setup();
    draft.show();
    draft.set('title', 'Ana');
    draft.detach();
    expect(registry.recoverable.value.map((entry) => entry.title)).toEqual(['New contact']);
    await registry.save(registry.recoverable.value[0]!.id);
    expect(calls).toHaveLength(1);
    expect(registry.entries.value).toEqual([]);
  });
});
