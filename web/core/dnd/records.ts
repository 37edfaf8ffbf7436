// What is dragged, in words and kinds.

import { title } from '../../data/model/naming';
import { hasFacet } from '../../data/records/item';
import type { Rec, WorkspaceState } from '../../data/types';
import type { TargetDefinition } from './types';

/** `todo` for items with a task facet, else the record's type. */
export function kindOf(rec: Rec): string {
  return rec.type === 'item' && hasFacet(rec, 'task') ? 'todo' : rec.type;
}

/** True when every id names a record of a kind the target takes. */
export function acceptsAll(definition: TargetDefinition, ids: readonly string[], state: WorkspaceState): boolean {
  return ids.every((id) => {
    const rec = state.recs.get(id);
    return rec !== undefined && definition.accepts.includes(kindOf(rec));
  });
}

/** "<title>" for one record, "<n> todos" when all are todos, else "<n> items". */
export function whatIsDragged(ids: readonly string[], state: WorkspaceState): string {
  if (ids.length === 1) return title(state.recs.get(ids[0]!));
  const allTodos = ids.every((id) => {
    const rec = state.recs.get(id);
    return rec !== undefined && kindOf(rec) === 'todo';
  });
  return `${ids.length} ${allTodos ? 'todos' : 'items'}`;
}
