// The group menu: "Group and sort" for lists, "Group by" for boards. A choice
// is stored for the view and written into the route.

import { openMenu, type MenuItem } from '../../core/overlays/menu';
import { router } from '../../core/router';
import { setRouteQuery } from '../filters/routeQuery';
import { GROUP_MODES, parseSort, SORTS, sortParam, type GroupMode } from './groups';
import { storeGroup } from './prefs';
import type { TodoViewRef } from './views';

export function chooseGroup(view: TodoViewRef, mode: GroupMode): void {
  storeGroup(view.key, mode);
  setRouteQuery({ g: mode }, { push: true });
}

export function openGroupMenu(anchor: HTMLElement | { x: number; y: number }, view: TodoViewRef, mode: GroupMode, board: boolean): void {
  if (board) {
    openMenu(anchor, [{ id: 'status', label: 'Status', checked: true, run: () => undefined }], { label: 'Group by' });
    return;
  }
  const sort = parseSort(router.loc.peek().query.get('s'));
  const items: MenuItem[] = [
    { group: 'Group', label: 'Group' },
    ...GROUP_MODES.map((g) => ({ id: `group-${g.mode}`, label: g.label, checked: g.mode === mode, run: () => chooseGroup(view, g.mode) })),
    { group: 'Sort', label: 'Sort' },
    ...SORTS.map((s) => ({
      id: `sort-${s.key}`,
      label: s.label,
      checked: s.key === sort.key,
      run: () => setRouteQuery({ s: sortParam({ key: s.key, descending: sort.descending }) }, { push: true }),
    })),
  ];
  if (sort.key !== 'manual') {
    items.push({
      id: 'direction',
      label: sort.descending ? 'Descending' : 'Ascending',
      run: () => setRouteQuery({ s: sortParam({ ...sort, descending: !sort.descending }) }, { push: true }),
    });
  }
  openMenu(anchor, items, { label: 'Group and sort' });
}
