// Running a bulk action from the bar or a menu: its pick first, a
// confirmation for a dangerous action over hidden rows, then one change.

import { signal } from '@preact/signals';
import { confirm } from '../../core/overlays/confirm';
import { openMenu, type MenuItem } from '../../core/overlays/menu';
import { openPicker } from '../../core/overlays/pickers/store';
import { clock } from '../../data/clock';
import { formatNumber } from '../../data/parse';
import { dispatchMany } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import { STATUS_LABEL } from '../model';
import { selection } from '../views/pageState';
import { BULK_ACTIONS, planBulk, type BulkAction, type Picked } from './bulkActions';
import { all, clear, hidden, MAX_SELECTED, ordered } from './selection';
import { changeSelection } from './selectionActions';

/** The action running now; the others wait. */
export const running = signal<string | undefined>(undefined);

export function disabledReason(count: number): string | undefined {
  return count > MAX_SELECTED ? `Select at most ${formatNumber(MAX_SELECTED)}` : undefined;
}

function pick(action: BulkAction, anchor: HTMLElement | { x: number; y: number } | undefined): Promise<Picked | null> {
  return new Promise((resolve) => {
    const element = anchor instanceof HTMLElement ? anchor : undefined;
    if (action.pick === 'day') {
      openPicker({ kind: 'date', label: 'Set day', allowClear: true, ...(element ? { anchor: element } : {}), onpick: (day) => resolve({ day: day ?? null }) });
    } else if (action.pick === 'project') {
      openPicker({ kind: 'relation', to: ['project'], label: 'Move to project', allowClear: true, ...(element ? { anchor: element } : {}), onpick: (id) => resolve({ project: id ?? null }) });
    } else if (action.pick === 'status') {
      const items: MenuItem[] = (['todo', 'doing', 'waiting', 'done'] as const).map((status) => ({
        id: status,
        label: STATUS_LABEL[status],
        run: () => resolve({ status }),
      }));
      openMenu(anchor ?? { x: 200, y: 200 }, items, { label: 'Status' });
    } else resolve(undefined);
  });
}

/** Runs the action over the selection, in view order (visible: the ids the list shows). */
export async function runBulkAction(action: BulkAction, order: readonly string[], visible: readonly string[], anchor?: HTMLElement | { x: number; y: number }): Promise<void> {
  const sel = selection.peek();
  if (running.peek() || sel.ids.length === 0 || disabledReason(sel.ids.length)) return;
  const picked = action.pick ? await pick(action, anchor) : undefined;
  if (picked === null) return;
  const hiddenCount = hidden(sel, visible);
  const ids = ordered(sel, order);
  if (action.dangerous && hiddenCount > 0) {
    const label = action.label.replace(/…$/, '');
    const answer = await confirm({
      title: `${label} ${formatNumber(ids.length)} todos, including ${formatNumber(hiddenCount)} hidden by the filter?`,
      text: 'Undo brings them back.',
      confirm: `${label} ${formatNumber(ids.length)}`,
      danger: true,
    });
    if (!answer.ok) return;
  }
  const plan = planBulk(action.id, ids, appState.state.peek(), clock.iso(), picked);
  if (plan.steps.length === 0) return;
  running.value = action.id;
  try {
    const result = await dispatchMany(plan.steps, plan.label);
    if (result && (action.dangerous || appState.phone.peek())) changeSelection(clear(), visible);
  } finally {
    running.value = undefined;
  }
}

/**
 * The "More actions" menu (`forRow` false) and the menu of a row that is one of
 * several selected, which offers the same actions without "Select all".
 */
export function bulkMenuItems(order: readonly string[], visible: readonly string[] = order, forRow = false): MenuItem[] {
  const count = selection.peek().ids.length;
  const reason = disabledReason(count);
  const entry = (action: BulkAction): MenuItem => ({
    id: action.id,
    label: action.label,
    icon: action.icon,
    ...(action.shortcut ? { kbd: action.shortcut } : {}),
    ...(action.dangerous ? { danger: true } : {}),
    ...(reason ? { disabled: true, hint: reason } : {}),
    run: () => void runBulkAction(action, order, visible),
  });
  return [
    ...BULK_ACTIONS.filter((a) => !a.dangerous).map(entry),
    { separator: true },
    ...(forRow ? [] : [{ id: 'all', label: `Select all ${formatNumber(visible.length)}`, kbd: 'mod+a', run: () => changeSelection(all(visible), visible) }]),
    { id: 'clear', label: 'Clear selection', kbd: 'Esc', run: () => changeSelection(clear(), visible) },
    { separator: true },
    ...BULK_ACTIONS.filter((a) => a.dangerous).map(entry),
  ];
}

/** Opens "<n> todos selected" when the row is one of several selected; says whether it did. */
export function openSelectionMenu(at: HTMLElement | { x: number; y: number }, id: string, visible: readonly string[]): boolean {
  const ids = selection.peek().ids;
  if (ids.length < 2 || !ids.includes(id)) return false;
  openMenu(at, bulkMenuItems(visible, visible, true), { label: `${formatNumber(ids.length)} todos selected` });
  return true;
}
