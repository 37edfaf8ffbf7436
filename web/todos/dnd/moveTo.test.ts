// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { inbox, NOW, note, stateOf, todo } from '../../data/ops/executor.fixture';
import type { ProjectRec } from '../../data/types';
import { moveToItems, moveToTitle, registerTargets } from '../../core/dnd';
import { setDndEnv } from '../../core/dnd/env';
import { appState } from '../../data/state/app';
import { TODO_TARGETS, TODO_TARGET_IDS } from './targets';

const stamps = { aliases: [], archived: null, created: NOW, createdBy: 'manual', updated: NOW, updatedBy: 'manual' };
const project = (id: string, title: string, status: ProjectRec['status']): ProjectRec => ({
  id, type: 'project', slug: id.slice(8), title, ...stamps, folder: 'folder:wiki-projects', tag: id.slice(8), status,
});
const state = stateOf([
  inbox,
  project('project:zoo', 'Zoo', 'Active'), project('project:attic', 'Attic', 'Paused'), project('project:old', 'Old', 'Done'),
  project('project:barn', 'Barn', 'Active'),
  todo('todo:a', 'Water the plants on the balcony before the trip', {}, { links: { project: 'project:barn' } }),
  todo('todo:b', 'Beta', { day: NOW.slice(0, 10) }),
  note('item:n', 'A note'),
]);

beforeEach(() => {
  registerTargets(TODO_TARGETS);
  appState.now.value = NOW;
  setDndEnv({ state: () => state });
});
afterEach(() => setDndEnv());

const rows = (ids: string[], targets = TODO_TARGET_IDS) =>
  moveToItems(ids, targets, state).map((item) => (item.group ? `[${item.group}]` : `${item.label}${item.disabled ? ` ⊘ ${item.hint}` : ''}`));

describe('Move to…', () => {
  it.each<[string[], string]>([
    [['todo:a'], 'Move Water the plants on the balcony… to…'],
    [['todo:a', 'todo:b'], 'Move 2 todos to…'],
    [['todo:a', 'item:n'], 'Move 2 items to…'],
  ])('is titled for %j', (ids, title) => {
    expect(moveToTitle(ids, state)).toBe(title);
  });

  it('offers the groups, columns and views, disabling what is refused with the reason', () => {
    expect(rows(['todo:a'])).toEqual([
      '[Projects]', 'No project', 'Barn ⊘ Already there', 'Zoo', 'Attic',
      '[Status]', 'To do ⊘ Already there', 'Doing', 'Waiting', 'Done',
      '[When]', 'No date ⊘ Already there', 'Today',
    ]);
  });

  it('says there is nothing to move to when no target offers a place', () => {
    expect(rows(['item:n'])).toEqual(['No match. ⊘ Nothing to move to']);
    expect(rows(['todo:a'], [])).toEqual(['No match. ⊘ Nothing to move to']);
  });
});
