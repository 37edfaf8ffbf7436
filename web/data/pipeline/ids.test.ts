import { describe, expect, it } from 'vitest';
import { withIds } from './ids';

const OPID = '[0-9a-hjkmnp-tv-z]{26}';

describe('withIds', () => {
  it.each([
    ['page.create', ['id', 'boundFolderId'], { type: 'project' }, { id: `^project:${OPID}$`, boundFolderId: `^folder:${OPID}$` }],
    ['page.create', ['id', 'boundFolderId'], { type: 'person' }, { id: `^person:${OPID}$`, boundFolderId: null }],
    ['folder.create', ['id'], {}, { id: `^folder:${OPID}$` }],
    ['todo.add', ['id'], {}, { id: `^todo:${OPID}$` }],
    ['event.create', ['id'], {}, { id: `^event:${OPID}$` }],
    ['note.meeting', ['id'], {}, { id: `^note:${OPID}$` }],
    ['item.create', ['id'], {}, { id: `^${OPID}$` }],
    ['todo.toggle', ['nextId'], {}, { nextId: `^todo:${OPID}$` }],
    ['todo.add', ['id'], { id: 'todo:mine' }, { id: '^todo:mine$' }],
  ])('%s fills %j', (op, ids, args, expected) => {
    const out = withIds({ ids }, op, args);
    for (const [name, pattern] of Object.entries(expected)) {
      if (pattern === null) expect(out[name]).toBeUndefined();
      else expect(out[name]).toMatch(new RegExp(pattern));
    }
    expect(args).not.toHaveProperty('nextId');
  });
});
