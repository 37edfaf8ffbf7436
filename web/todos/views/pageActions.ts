// The todos page's actions for the shell's actions menu, and its page keys.

import { openMenu } from '../../core/overlays/menu';
import type { Action } from '../../core/registry/ui';
import { router } from '../../core/router';
import { LABEL_COLORS } from '../../data';
import { route } from '../../data/model/naming';
import { dispatch } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import type { GroupMode } from './groups';
import { openGroupMenu } from './groupMenu';
import { columnShown, hideColumn, showColumn } from './columnState';
import { focusQuickAdd, searchOpen } from './pageState';
import { recField, type TodoViewRef } from './views';

const capital = (text: string) => text[0]!.toUpperCase() + text.slice(1);
const at = () => ({ x: Math.round(window.innerWidth / 2) - 100, y: 120 });

export function viewActions(view: TodoViewRef, mode: GroupMode, board: boolean): Action[] {
  const actions: Action[] = [];
  const rec = view.rec;
  if (rec) {
    actions.push({ id: 'todos.rename', label: 'Rename', kind: 'menu', run: () => document.querySelector<HTMLInputElement>('.todos-title-input')?.select() });
    actions.push({
      id: 'todos.colour',
      label: 'Colour…',
      kind: 'menu',
      run: () =>
        openMenu(
          at(),
          LABEL_COLORS.map((color) => ({
            id: color,
            label: capital(color),
            checked: view.color === color,
            run: () => void dispatch('prop.set', { id: rec.id, key: 'color', value: color }, { quiet: true }),
          })),
          { label: 'Colour' },
        ),
    });
    if (view.kind === 'project') {
      actions.push({
        id: 'todos.status',
        label: 'Status…',
        kind: 'menu',
        run: () =>
          openMenu(
            at(),
            (['Active', 'Paused', 'Done'] as const).map((status) => ({
              id: status,
              label: status,
              checked: recField(rec, 'status') === status,
              run: () => void dispatch('prop.set', { id: rec.id, key: 'status', value: status }),
            })),
            { label: 'Status' },
          ),
      });
    }
    actions.push({ id: 'todos.open', label: view.kind === 'project' ? 'Open project' : 'Open place', kind: 'menu', run: () => router.go(route(rec, appState.state.peek())) });
  }
  if (view.kind !== 'done') actions.push({ id: 'todos.group', label: 'Group by…', kind: 'menu', run: () => openGroupMenu(at(), view, mode, board) });
  if (!appState.phone.peek()) {
    actions.push({ id: 'todos.nav', label: columnShown.peek() ? 'Hide views' : 'Show views', kind: 'menu', run: columnShown.peek() ? hideColumn : showColumn });
  }
  return actions;
}

const IN_OVERLAY = '[role="dialog"], [role="menu"], .sheet, .palette, .picker, .when-popover, .todo-row.expanded';

/** Page keys; returns whether the key was the page's. */
export function onPageKey(event: KeyboardEvent, view: TodoViewRef, mode: GroupMode, board: boolean, setLayout: (layout: 'list' | 'board') => void): boolean {
  const target = event.target as HTMLElement;
  if (event.ctrlKey || event.metaKey || event.altKey) return false;
  if (target.closest('input, textarea, select, [contenteditable="true"]') || target.closest(IN_OVERLAY)) return false;
  const inNav = !!target.closest('#todos-nav');
  const inRow = !!target.closest('[data-dnd-id]');
  switch (event.key) {
    case 'n':
      focusQuickAdd.value += 1;
      return true;
    case 'c':
      if (inNav) return false;
      focusQuickAdd.value += 1;
      return true;
    case '1':
      setLayout('list');
      return true;
    case '2':
      if (view.kind !== 'done') setLayout('board');
      return true;
    case 'j':
      if (inRow) return false;
      document.querySelector<HTMLElement>('.todo-listbox [data-dnd-id], .todo-board [data-dnd-id]')?.focus();
      return true;
    case 'V':
      if (board || view.kind === 'done') return false;
      openGroupMenu(at(), view, mode, false);
      return true;
    case 'e':
      if (inRow || !view.rec) return false;
      document.querySelector<HTMLInputElement>('.todos-title-input')?.select();
      return true;
    case 'f':
      document.querySelector<HTMLButtonElement>('.filter-bar .chip')?.click();
      return true;
    case '/':
      searchOpen.value = true;
      return true;
    default:
      return false;
  }
}
