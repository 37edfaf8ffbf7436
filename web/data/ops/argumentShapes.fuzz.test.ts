import { describe, expect, it } from 'vitest';
import { settingsDefaults } from '../records/settings';
import type { FolderRec, ItemRec, Rec } from '../types';
import { call, inbox, note, person, stateOf, todo, wikiTopics } from './executor.fixture';
import { execute } from './executor';
import { OpError, type Args } from './types';

// Arguments of every shape must end in a result or in an OpError that speaks
// to the user, never in a JavaScript failure passed through.
const SEEDED = '2026-01-01T00:00:00';
const stamps = { aliases: [], archived: null, created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual' };
const ideas: FolderRec = { ...inbox, id: 'folder:ideas', slug: 'ideas', title: 'Ideas', parent: inbox.id, dir: 'ideas', locked: false, role: undefined };
const settings = { id: 'settings:main', type: 'settings', slug: 'main', title: null, ...stamps, ...settingsDefaults() } as unknown as Rec;
const event: ItemRec = {
  id: 'event:e', type: 'item', slug: 'e', title: 'Lunch', ...stamps,
  time: { source: 'zumo', calendar: 'Personal', start: '2026-03-11T12:00:00', end: '2026-03-11T13:00:00', allDay: false },
};
const project = { id: 'project:p', type: 'project', slug: 'p', title: 'P', ...stamps, folder: 'folder:wiki-projects', tag: 'p', status: 'Active' } as Rec;
const state = stateOf([
  inbox, ideas, wikiTopics, settings, event, project,
  note('note:n', 'Plan', { body: { folder: ideas.id } }),
  todo('todo:t', 'Call', { day: '2026-03-11', repeat: 'daily' }, { reminders: [{ key: 'r1', offset: -10 }] }),
  person('person:a', 'Ana Kos', { reminders: [{ key: 'k', at: '2026-03-10T08:00:00' }] }),
], { 'note:n': '# Plan\n\n' });

const OPS: [string, string[]][] = [
  ['page.create', ['id', 'type', 'title', 'folder', 'slug', 'props', 'body', 'date', 'boundFolderId']],
  ['prop.set', ['id', 'key', 'value']],
  ['page.rename', ['id', 'title', 'addAlias']],
  ['page.archive', ['id']],
  ['page.restore', ['id']],
  ['folder.create', ['id', 'tree', 'parent', 'title']],
  ['folder.rename', ['id', 'title']],
  ['folder.delete', ['id']],
  ['page.move', ['ids', 'folder']],
  ['todo.add', ['id', 'text', 'defaults', 'fields']],
  ['todo.edit', ['id', 'text']],
  ['todo.toggle', ['id', 'at', 'nextId']],
  ['todo.move', ['id', 'rank', 'status', 'project', 'at', 'nextId']],
  ['task.set', ['id', 'day', 'deadline', 'repeat', 'duration']],
  ['task.clear', ['id']],
  ['todo.plan', ['id', 'day', 'time', 'duration']],
  ['todo.unplan', ['id']],
  ['todo.remind', ['id', 'reminder']],
  ['todo.snooze', ['id', 'until']],
  ['event.create', ['id', 'fields']],
  ['event.edit', ['id', 'fields']],
  ['time.set', ['id', 'start', 'end', 'allDay']],
  ['time.clear', ['id']],
  ['note.meeting', ['eventId', 'id']],
  ['reminder.add', ['id', 'key', 'entry']],
  ['reminder.remove', ['id', 'key']],
  ['reminder.snooze', ['id', 'key', 'until']],
  ['reminder.fire', ['id', 'key', 'at']],
  ['reminder.handle', ['id', 'key', 'at']],
  ['reminder.accept', ['id']],
  ['settings.set', ['path', 'value']],
];

const VALUES: unknown[] = [
  undefined, null, 0, -1, 1.5, NaN, '', ' ', 'x', 'note:n', 'todo:t', 'event:e', 'person:a', 'project:p', 'folder:ideas',
  'folder:new', 'note:new', 'todo:new', '2026-03-12', '2026-03-12T10:00', '25:00', 'notes', 'wiki', 'person', 'note', 'k', 'r1',
  'title', 'rate', 'role', 'paymentTerms', 'categories', true, [], ['note:n'], [1, null], {}, { at: 1 }, { offset: 'x' },
  { title: 5, start: [], end: {} }, { day: 5, people: 'x', reminder: 3, context: 9 }, { event: 1 },
  { title: 'x', start: '2026-03-12', allDay: true, context: {}, attendees: [{}] }, { text: 'x', project: [], status: {} },
  { title: 'x', start: '2026-03-12T10:00', end: '2026-03-12T11:00', location: 5, description: [] },
];

function pick(seed: { value: number }): unknown {
  seed.value = (seed.value * 1103515245 + 12345) % 2147483648;
  return VALUES[seed.value % VALUES.length];
}

describe('every operation on arguments of any shape', () => {
  it.each(OPS)('%s answers with a result or a plain refusal', (op, keys) => {
    const seed = { value: op.length * 7919 };
    for (let n = 0; n < 300; n++) {
      const args: Args = {};
      for (const key of keys) {
        const value = pick(seed);
        if (value !== undefined) args[key] = value;
      }
      try {
        execute(state, call(op, args));
      } catch (error) {
        expect(error).toBeInstanceOf(OpError);
        const message = (error as OpError).message;
        expect(message, `${op} ${JSON.stringify(args)}`).not.toMatch(/undefined|null|NaN|\[object|is not a function|is not iterable|Cannot |reading '/);
      }
    }
  });
});
