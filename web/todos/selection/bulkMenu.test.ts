// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { closeMenu, menu } from '../../core/overlays/menu';
import { selection } from '../views/pageState';
import { bulkMenuItems, openSelectionMenu } from './bulkRun';

const labels = () => menu.value?.items.map((i) => (i.separator ? '—' : i.label));
const at = { x: 10, y: 10 };

afterEach(() => {
  closeMenu(false);
  selection.value = { ids: [] };
});

describe('the menu of a selected row', () => {
  it('offers the bulk actions under "<n> todos selected" with Clear selection, not Select all', () => {
    selection.value = { ids: ['todo:a', 'todo:b'], anchor: 'todo:a' };
    expect(openSelectionMenu(at, 'todo:b', ['todo:a', 'todo:b', 'todo:c'])).toBe(true);
    expect([menu.value?.label, labels()]).toEqual(['2 todos selected', ['Done', 'Set day…', 'Status', 'Move to project…', '—', 'Clear selection', '—', 'Delete']]);
  });

  it.each([
    ['only that row is selected', ['todo:a']],
    ['the row is not among the selected', ['todo:b', 'todo:c']],
  ])('leaves the row its own menu when %s', (_, ids) => {
    selection.value = { ids };
    expect([openSelectionMenu(at, 'todo:a', ['todo:a', 'todo:b', 'todo:c']), menu.value]).toEqual([false, undefined]);
  });

  it('writes large counts with a thousands point, and the bar\'s menu keeps "Select all"', () => {
    const ids = Array.from({ length: 1200 }, (_, i) => `todo:${i}`);
    selection.value = { ids };
    openSelectionMenu(at, 'todo:5', ids);
    expect(menu.value?.label).toBe('1.200 todos selected');
    expect(menu.value?.items.filter((i) => i.hint).map((i) => i.hint)).toEqual(Array(5).fill('Select at most 1.000'));
    expect(bulkMenuItems(ids).map((i) => i.label)).toContain('Select all 1.200');
  });
});
