// Moving a todo within its group: the rank that puts it one place up or down,
// or at the top or bottom, between the neighbours at the new place.

import { keyBetween } from '../../data/ops/ranks';
import type { TodoView } from '../../data/types';
import { rankKey } from './groups';

export type RankMove = 'up' | 'down' | 'top' | 'bottom';

/** The new rank, or undefined when the todo cannot move that way. */
export function rankForMove(group: readonly TodoView[], id: string, move: RankMove): string | undefined {
  const at = group.findIndex((t) => t.id === id);
  if (at < 0) return undefined;
  const others = group.filter((t) => t.id !== id);
  const target = move === 'up' ? at - 1 : move === 'down' ? at + 1 : move === 'top' ? 0 : others.length;
  if (target < 0 || target > others.length || (target === at && (move === 'up' || move === 'down'))) return undefined;
  if ((move === 'top' && at === 0) || (move === 'bottom' && at === group.length - 1)) return undefined;
  const before = others[target - 1];
  const after = others[target];
  try {
    return keyBetween(before ? rankKey(before) : undefined, after ? rankKey(after) : undefined);
  } catch {
    return undefined;
  }
}
