// The board card's menu "Card": the statuses to move to, then Select, Move to…,
// the moves within the column, When…, Open, Done or Reopen, and Delete.

import type { MenuItem } from '../../core/overlays/menu';
import type { TaskStatus, TodoView } from '../../data/types';
import { STATUS_LABEL } from '../model';
import type { BoardColumn } from './groups';
import { rankForMove, type RankMove } from './rankMoves';

export interface CardMenuActions {
  status(status: TaskStatus): void;
  select(): void;
  moveTo(): void;
  /** Puts the card at the given rank within its column. */
  rank(rank: string): void;
  when(): void;
  open(): void;
  toggle(): void;
  remove(): void;
}

const STATUSES: readonly TaskStatus[] = ['todo', 'doing', 'waiting', 'done'];

const MOVES: readonly [RankMove, string][] = [
  ['up', 'Move up'],
  ['down', 'Move down'],
  ['top', 'Move to top'],
  ['bottom', 'Move to bottom'],
];

export function cardMenuItems(todo: TodoView, column: BoardColumn, act: CardMenuActions): MenuItem[] {
  const items: MenuItem[] = [
    { group: 'Move to', label: 'Move to' },
    ...STATUSES.map((status) => ({ id: `status-${status}`, label: STATUS_LABEL[status], checked: status === column.status, run: () => act.status(status) })),
    { separator: true },
    { id: 'select', label: 'Select', kbd: 'x', run: act.select },
    { id: 'move-to', label: 'Move to…', kbd: 'm', run: act.moveTo },
  ];
  // The Done column is in done order, not rank order.
  if (column.status !== 'done') {
    for (const [move, label] of MOVES) {
      const rank = rankForMove(column.todos, todo.id, move);
      if (rank) items.push({ id: `move-${move}`, label, run: () => act.rank(rank) });
    }
  }
  items.push(
    { id: 'when', label: 'When…', kbd: 'w', run: act.when },
    { id: 'open', label: 'Open', kbd: 'Enter', run: act.open },
    { id: 'toggle', label: todo.done ? 'Reopen' : 'Done', kbd: 'd', run: act.toggle },
    { separator: true },
    { id: 'delete', label: 'Delete', kbd: 'mod+backspace', danger: true, run: act.remove },
  );
  return items;
}
