import { readFileSync, readdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { catalogue, definition, indexDefinitions } from './catalogue';
import type { AnyOpDef } from './types';

interface Flags {
  label: string;
  mode?: 'online';
  undoable?: false;
  bulk?: true;
  ids?: string[];
  protected?: true;
}

// Every operation of the edition with its label and flags, in catalogue order.
// Unless noted: offline, undoable, not a bulk step, no fresh ids.
const NOTEBOOK: Flags = { label: 'Update notebook', undoable: false };
const TABLE: readonly [string, Flags][] = [
  ['item.create', { label: 'Create', ids: ['id'] }],
  ['item.rename', { label: 'Rename' }],
  ['item.addFacet', { label: 'Add' }],
  ['item.removeFacet', { label: 'Remove' }],
  ['link.set', { label: 'Link' }],
  ['page.create', { label: 'Create', ids: ['id', 'boundFolderId'] }],
  ['prop.set', { label: 'Edit' }],
  ['page.rename', { label: 'Rename', mode: 'online' }],
  ['page.archive', { label: 'Archive' }],
  ['page.restore', { label: 'Restore' }],
  ['delete', { label: 'Delete', mode: 'online', bulk: true }],
  ['link', { label: 'Link' }],
  ['unlink', { label: 'Unlink' }],
  ['body.set', { label: 'Edit' }],
  ['undo', { label: 'Undo', undoable: false }],
  ['redo', { label: 'Redo', undoable: false }],
  ['folder.create', { label: 'New folder', ids: ['id'] }],
  ['folder.rename', { label: 'Rename', mode: 'online' }],
  ['folder.delete', { label: 'Delete folder', mode: 'online' }],
  ['page.move', { label: 'Move', mode: 'online' }],
  ['kesto.tree.place', { label: 'Reorganize' }],
  ['notes.sidebar.bulk', { label: 'Update sidebar selection' }],
  ['todo.add', { label: 'Add todo', ids: ['id'] }],
  ['todo.edit', { label: 'Edit' }],
  ['todo.toggle', { label: 'Done', bulk: true, ids: ['nextId'] }],
  ['todo.move', { label: 'Move', bulk: true, ids: ['nextId'] }],
  ['task.set', { label: 'Todo' }],
  ['task.clear', { label: 'Remove from Todos' }],
  ['todo.plan', { label: 'Plan', bulk: true }],
  ['todo.unplan', { label: 'Unplan', bulk: true }],
  ['todo.remind', { label: 'Remind' }],
  ['todo.snooze', { label: 'Snooze' }],
  ['event.create', { label: 'New event', ids: ['id'] }],
  ['event.edit', { label: 'Edit event' }],
  ['time.set', { label: 'Time' }],
  ['time.clear', { label: 'Remove time' }],
  ['note.daily', { label: "Today's note" }],
  ['note.meeting', { label: 'Meeting note', ids: ['id'] }],
  ['notes.property.set', { label: 'Edit note property' }],
  ['reminder.add', { label: 'Remind' }],
  ['reminder.remove', { label: 'Remove reminder' }],
  ['reminder.snooze', { label: 'Snooze' }],
  ['reminder.fire', { label: 'Reminder', undoable: false }],
  ['reminder.handle', { label: 'Done' }],
  ['reminder.accept', { label: 'Accept' }],
  ['rovivi.field.set', { label: 'Edit' }],
  ['product.record.details', { label: 'Update details' }],
  ['product.record.create', { label: 'Create record' }],
  ['product.record.title', { label: 'Rename record' }],
  ['product.contacts.import', { label: 'Import contacts' }],
  ['rovivi.contacts.merge', { label: 'Merge reviewed contacts' }],
  ['rovivi.interaction.put', { label: 'Save contact interaction' }],
  ['settings.set', { label: 'Change settings', mode: 'online', protected: true }],
  ['kesto.asset.put', NOTEBOOK],
  ['kesto.asset.remove', NOTEBOOK],
  ['kesto.template.put', NOTEBOOK],
  ['kesto.template.remove', NOTEBOOK],
  ['kesto.view.put', NOTEBOOK],
  ['kesto.view.remove', NOTEBOOK],
  ['kesto.bookmark.change', NOTEBOOK],
  ['kesto.bookmark.batch', NOTEBOOK],
  ['view.bulk', { label: 'Change several' }],
  ['view.bulkOnline', { label: 'Change several', mode: 'online' }],
];
const ORDER = new Map(TABLE.map(([name], index) => [name, index]));
const FLAGS = new Map(TABLE);

const registered = catalogue();

describe('the catalogue', () => {
  it.each(registered.map((def) => [def.name, def] as [string, AnyOpDef]))('%s has a label, its flags and a check or work', (name, def) => {
    expect(name).toMatch(/^[a-z]+(\.[a-zA-Z]+)*$/);
    expect(def.label.trim()).not.toBe('');
    expect(['offline', 'online']).toContain(def.mode);
    expect(typeof def.undoable).toBe('boolean');
    expect(typeof def.bulk).toBe('boolean');
    expect(Array.isArray(def.ids) && def.ids.every((id) => typeof id === 'string')).toBe(true);
    expect(typeof def.exec).toBe('function');
  });

  it.each(registered.map((def) => [def.name, def] as [string, AnyOpDef]))('%s carries the label and flags of its row', (name, def) => {
    const flags = FLAGS.get(name);
    expect(flags, `${name} is not an operation of this edition`).toBeDefined();
    expect({
      label: def.label, mode: def.mode, undoable: def.undoable, bulk: def.bulk, ids: [...def.ids],
      protected: def.protected ?? false,
    }).toEqual({
      label: flags!.label, mode: flags!.mode ?? 'offline', undoable: flags!.undoable ?? true, bulk: flags!.bulk ?? false,
      ids: flags!.ids ?? [], protected: flags!.protected ?? false,
    });
  });

  it('lists the operations in catalogue order, each once', () => {
    const positions = registered.map((def) => ORDER.get(def.name) ?? -1);
    expect(positions).toEqual([...positions].sort((a, b) => a - b));
    expect(new Set(registered.map((def) => def.name)).size).toBe(registered.length);
  });

  it('registers every operation of the edition', () => {
    expect(TABLE.map(([name]) => name).filter((name) => !definition(name))).toEqual([]);
  });

  it('answers definition(name) for what it registers and nothing else', () => {
    for (const def of registered) expect(definition(def.name)).toBe(def);
    expect(definition('no.such')).toBeUndefined();
  });

  it('has a test that calls every operation', () => {
    const dataDir = fileURLToPath(new URL('..', import.meta.url));
    const tests = readdirSync(dataDir, { recursive: true, encoding: 'utf8' })
      // This file names every operation in its table; that is no test of them.
      .filter((file) => file.endsWith('.test.ts') && !file.endsWith('catalogue.test.ts'))
      .map((file) => readFileSync(`${dataDir}/${file}`, 'utf8'))
      .join('\n');
    const untested = registered.map((def) => def.name).filter((name) => !tests.includes(`'${name}'`));
    expect(untested).toEqual([]);
  });

  it('stops on a name registered twice', () => {
    const def = registered[0]!;
    expect(() => indexDefinitions([def, def])).toThrow(`op ${def.name} defined twice`);
  });
});
