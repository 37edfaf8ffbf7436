// The list's row menu "Todo" (context menu or "."): when, status, project,
// snooze, select, moves within the group, the calendar day and delete.

import { openMenu, type MenuItem } from '../../core/overlays/menu';
import { openPicker } from '../../core/overlays/pickers/store';
import { router } from '../../core/router';
import { dispatch } from '../../data/pipeline';
import { clock } from '../../data/clock';
import type { TaskStatus, TodoView } from '../../data/types';
import { STATUS_LABEL, statusOf } from '../model';
import { SNOOZE_PRESETS } from '../reminders/presets';
import { deleteTodo, snoozeTodo } from '../todoActions';
import { openWhen } from '../when/whenStore';
import { toggle } from '../selection/selection';
import { changeSelection } from '../selection/selectionActions';
import type { ListGroup } from './groups';
import { selection } from './pageState';
import { rankForMove, type RankMove } from './rankMoves';

const MOVES: readonly [RankMove, string][] = [
  ['up', 'Move up'],
  ['down', 'Move down'],
  ['top', 'Move to top'],
  ['bottom', 'Move to bottom'],
];

export function listRowMenuItems(anchor: HTMLElement, todo: TodoView, group: ListGroup | undefined, order: readonly string[]): MenuItem[] {
  const status = statusOf(todo);
  const items: MenuItem[] = [
    { id: 'when', label: 'When…', kbd: 'w', run: () => openWhen(todo.id, anchor) },
    { group: 'Status', label: 'Status' },
    ...(Object.keys(STATUS_LABEL) as TaskStatus[]).map((s) => ({
      id: `status-${s}`,
      label: STATUS_LABEL[s],
      checked: s === status,
      run: () => void dispatch('todo.move', { id: todo.id, status: s, at: clock.iso() }),
    })),
    { separator: true },
    {
      id: 'project',
      label: 'Project…',
      run: () =>
        openPicker({ kind: 'relation', to: ['project'], label: 'Project', allowClear: true, anchor, onpick: (id) => void dispatch('todo.move', { id: todo.id, project: id ?? null }) }),
    },
  ];
  if (!todo.done) {
    items.push({
      id: 'snooze',
      label: 'Snooze…',
      kbd: 'h',
      run: () =>
        openMenu(
          anchor,
          SNOOZE_PRESETS.filter((p) => p.key === 'tomorrow' || p.key === 'next-week').map((p) => ({ id: p.key, label: p.label, run: () => void snoozeTodo(todo, p.key) })),
          { label: 'Snooze' },
        ),
    });
  }
  items.push({ id: 'select', label: 'Select', kbd: 'x', run: () => changeSelection(toggle(selection.peek(), todo.id), order) });
  if (group) {
    for (const [move, label] of MOVES) {
      const rank = rankForMove(group.todos, todo.id, move);
      if (rank) items.push({ id: `move-${move}`, label, run: () => void dispatch('todo.move', { id: todo.id, rank }) });
    }
  }
  if (todo.day) items.push({ id: 'calendar', label: 'Open in calendar', run: () => router.go(`#/calendar/day/${todo.day}`) });
  items.push({ separator: true }, { id: 'delete', label: 'Delete', kbd: 'mod+backspace', danger: true, run: () => void deleteTodo(todo) });
  return items;
}
