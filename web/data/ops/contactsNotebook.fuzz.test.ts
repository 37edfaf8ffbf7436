// Junk arguments to the contact, note-tree and notebook operations: each is
// refused with one of the operations' own messages, never a runtime error.

import { expect, it } from 'vitest';
import { execute } from './executor';
import { call, inbox, note, person, stateOf } from './executor.fixture';
import { applyNotebookCall } from './notebook';
import { OpError, type Args } from './types';

const OPS = [
  'kesto.tree.place', 'notes.sidebar.bulk', 'note.daily', 'notes.property.set', 'rovivi.interaction.put',
  'rovivi.field.set', 'product.record.details', 'product.record.create', 'product.record.title', 'product.contacts.import',
  'rovivi.contacts.merge', 'kesto.asset.put', 'kesto.asset.remove', 'kesto.template.put', 'kesto.template.remove',
  'kesto.view.put', 'kesto.view.remove', 'kesto.bookmark.change', 'kesto.bookmark.batch',
];
const JUNK: unknown[] = [
  undefined, null, 0, -1, Number.NaN, '', 'x', 'note:a', 'person:me', 'folder:notes-inbox', [], [null], ['note:a'],
  {}, { id: 'x' }, true, 'put', 'move', 'remove', [{}], { op: 'put' }, { __proto__: { id: 'note:a' } },
];
const KEYS = [
  'id', 'key', 'base', 'property', 'entry', 'expected', 'value', 'details', 'title', 'body', 'folder', 'rows', 'keep',
  'source', 'fields', 'asset', 'assetId', 'template', 'view', 'op', 'bookmark', 'ids', 'action', 'parent', 'before',
  'after', 'date', 'photo', 'toast',
];
const RUNTIME = /Cannot read|is not a function|is not iterable|undefined|\[object /;

it('refuses junk arguments with the operations’ own messages', () => {
  let seed = 7;
  const pick = <T>(list: readonly T[]): T => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return list[seed % list.length]!;
  };
  const state = stateOf([inbox, note('note:a', 'A'), person('person:me', 'Me')]);
  const odd: string[] = [];
  for (let i = 0; i < 3000; i++) {
    const op = pick(OPS);
    const args: Args = {};
    for (let k = 0; k < 4; k++) args[pick(KEYS)] = pick(JUNK);
    const runs = [
      () => execute(state, call(op, args)),
      () => applyNotebookCall(undefined, { op, args, at: '2026-01-01T00:00:00' }, { state }),
    ];
    for (const run of runs) {
      try {
        run();
      } catch (error) {
        if (!(error instanceof OpError) || RUNTIME.test(error.message)) odd.push(`${op}: ${String(error)}`);
      }
    }
  }
  expect(odd).toEqual([]);
});
