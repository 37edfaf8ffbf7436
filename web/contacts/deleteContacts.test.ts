// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import type { ConfirmAnswer, ConfirmRequest } from '../core/overlays/confirm';
import { emptyDetails } from '../data/contact/details';
import { note, todo } from '../data/model/fixtures';
import { buildState } from '../data/state/workspace';
import type { Args } from '../data';
import { deleteContacts, linkedLine, type DeletePorts } from './deleteContacts';
import { CONTACT, openWindow, storeWithContact } from './panel/editors.fixture';

const ana = note('note:ana', 'Ana');
const bor = note('note:bor', 'Bor');
const call = todo('item:call', 'Call Ana', { links: { about: 'note:ana' } });
const synced = note('note:meet', 'Meeting', {
  time: { start: '2026-03-10T09:00:00', end: '2026-03-10T10:00:00', allDay: false, source: 'google' },
} as never);

function harness(answer: ConfirmAnswer, options: { path?: string; failRun?: string; failFlush?: string } = {}) {
  const log = {
    asked: [] as ConfirmRequest[],
    ran: [] as { steps: { op: string; args: Args }[]; label: string }[],
    refused: [] as string[],
    left: [] as string[],
  };
  const ports: DeletePorts = {
    state: () => buildState([ana, bor, call, synced], [], 1),
    flushBefore: async () => {
      if (options.failFlush) throw new Error(options.failFlush);
    },
    confirm: async (request) => {
      log.asked.push(request);
      return answer;
    },
    run: async (steps, label) => {
      log.ran.push({ steps: [...steps], label });
      return options.failRun ? { ok: false, message: options.failRun } : { ok: true };
    },
    refuse: (message) => void log.refused.push(message),
    path: () => options.path ?? '/notes',
    leave: (to) => void log.left.push(to),
  };
  return { ports, log };
}

const DELETE = { ok: true, value: '' } as const;
const ARCHIVE = { ok: false, alt: 'archive' } as const;
const CANCEL = { ok: false } as const;

describe('deleteContacts', () => {
  it.each([
    // ids, answer, asked (title and text, or none), ops run, result
    ['a contact nothing links to', ['note:bor'], CANCEL, null, ['delete'], 'deleted'],
    ['a contact a todo links to, confirmed', ['note:ana'], DELETE, ['Delete Ana?', 'Linked to 1 todo.'], ['delete'], 'deleted'],
    ['a linked contact, archived instead', ['note:ana'], ARCHIVE, ['Delete Ana?', 'Linked to 1 todo.'], ['page.archive'], 'archived'],
    ['a linked contact, cancelled', ['note:ana'], CANCEL, ['Delete Ana?', 'Linked to 1 todo.'], null, 'kept'],
    ['several contacts, always asked', ['note:bor', 'note:ana'], DELETE, ['Delete 2 contacts?', 'Linked to 1 todo.'], ['delete', 'delete'], 'deleted'],
    ['several contacts, cancelled', ['note:bor', 'note:ana'], CANCEL, ['Delete 2 contacts?', 'Linked to 1 todo.'], null, 'kept'],
  ] as const)('%s', async (_, ids, answer, asked, ops, result) => {
    const { ports, log } = harness(answer);
    expect(await deleteContacts(ids, ports)).toBe(result);
    expect(log.asked.map((request) => [request.title, request.text])).toEqual(asked ? [asked] : []);
    for (const request of log.asked) expect(request).toMatchObject({ confirm: 'Delete', danger: true });
    // One contact can be archived instead, one Undo away; several cannot come back with one Undo.
    expect(log.asked.map((request) => request.alt?.label)).toEqual(asked ? [ids.length === 1 ? 'Archive instead' : undefined] : []);
    expect(log.ran.map((run) => run.steps.map((step) => step.op))).toEqual(ops ? [ops] : []);
    expect(log.refused).toEqual([]);
  });

  it('deletes keeping notes, labels the change by its count, and leaves the deleted contact’s address', async () => {
    const { ports, log } = harness(DELETE, { path: '/notes/bor' });
    await deleteContacts(['note:ana', 'note:bor'], ports);
    expect(log.ran).toEqual([
      { steps: [{ op: 'delete', args: { id: 'note:ana', notes: 'keep' } }, { op: 'delete', args: { id: 'note:bor', notes: 'keep' } }], label: 'Deleted 2 contacts' },
    ]);
    expect(log.left).toEqual(['#/notes']);
  });

  it.each<[string, { ids: string[]; failFlush?: string; failRun?: string }, string]>([
    ['a record that cannot be deleted gives its reason and asks nothing', { ids: ['note:meet'] }, "Events from Google Calendar are changed there. Remove the todo or the note on its own."],
    ['a draft that cannot be saved stops before the question', { ids: ['note:bor'], failFlush: 'Give this contact a name' }, 'Give this contact a name'],
    ['a refused delete shows its message', { ids: ['note:bor'], failRun: 'Vault is locked' }, 'Vault is locked'],
  ])('%s', async (_, { ids, ...options }, message) => {
    const { ports, log } = harness(DELETE, options);
    expect(await deleteContacts(ids, ports)).toBe('kept');
    expect(log.refused).toEqual([message]);
    expect(log.left).toEqual([]);
    if (!options.failRun) expect(log.ran).toEqual([]);
  });

  it.each([
    [{ todos: 2, projects: 1, people: 3 }, 'Linked to 2 todos, 1 project and 3 people.'],
    [{ todos: 0, projects: 0, people: 1 }, 'Linked to 1 person.'],
    [{ todos: 1, projects: 2, people: 0 }, 'Linked to 1 todo and 2 projects.'],
    [{ todos: 0, projects: 0, people: 0 }, ''],
  ])('names what links here: %o', (counts, line) => {
    const many = (n: number) => Array.from({ length: n }, () => ana);
    expect(linkedLine({ todos: many(counts.todos), projects: many(counts.projects), people: many(counts.people) })).toBe(line);
  });
});

describe('several contacts deleted at once', () => {
  it('go as one undoable step: one Undo brings all back as they were', async () => {
    const window = await openWindow(await storeWithContact());
    expect(await window.ports.dispatch('product.record.create', { id: 'note:bor', title: 'Bor', details: emptyDetails(), body: '' })).toEqual({ ok: true });
    const before = [CONTACT, 'note:bor'].map((id) => window.state().recs.get(id));
    const steps = [CONTACT, 'note:bor'].map((id) => ({ op: 'delete', args: { id, notes: 'keep' } }));
    expect(await window.ws.dispatchMany(steps, 'Deleted 2 contacts', { quiet: true })).toBeTruthy();
    expect([CONTACT, 'note:bor'].map((id) => window.state().recs.has(id))).toEqual([false, false]);
    await window.ws.undo();
    expect([CONTACT, 'note:bor'].map((id) => window.state().recs.get(id))).toEqual(before);
    window.ws.stop();
  });
});
