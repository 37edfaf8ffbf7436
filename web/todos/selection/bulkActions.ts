// The bulk actions of the todos page: for the selected todos (in view order)
// the operations of one change and its result text.

import { shortName } from '../../data/model/naming';
import { todoView } from '../../data/model/views';
import type { Args } from '../../data/ops/types';
import type { TaskStatus, WorkspaceState } from '../../data/types';
import { STATUS_LABEL } from '../model';

export type BulkPick = 'day' | 'project' | 'status';
export type BulkId = 'done' | 'day' | 'status' | 'project' | 'delete';

export interface BulkAction {
  id: BulkId;
  label: string;
  icon: string;
  shortcut?: string;
  dangerous?: boolean;
  pick?: BulkPick;
}

export const BULK_ACTIONS: readonly BulkAction[] = [
  { id: 'done', label: 'Done', icon: 'check', shortcut: 'd' },
  { id: 'day', label: 'Set day…', icon: 'calendar', pick: 'day' },
  { id: 'status', label: 'Status', icon: 'circle-dashed', pick: 'status' },
  { id: 'project', label: 'Move to project…', icon: 'folder', pick: 'project' },
  { id: 'delete', label: 'Delete', icon: 'trash', dangerous: true },
];

export interface BulkPlan {
  steps: { op: string; args: Args }[];
  label: string;
}

/** What was picked: a day (null clears it), a status, or a project id (null for none). */
export type Picked = { day: string | null } | { status: TaskStatus } | { project: string | null } | undefined;

const todos = (n: number) => `${n} ${n === 1 ? 'todo' : 'todos'}`;
const cut32 = (text: string) => [...text].slice(0, 32).join('');

/** The operations of an action over the ids; empty steps when there is nothing to do. */
export function planBulk(action: BulkId, ids: readonly string[], state: WorkspaceState, now: string, picked?: Picked): BulkPlan {
  const views = ids.map((id) => todoView(state.recs.get(id))).filter((t) => t !== null);
  switch (action) {
    case 'done': {
      const allDone = views.every((t) => t.done);
      const chosen = allDone ? views : views.filter((t) => !t.done);
      return {
        steps: chosen.map((t) => ({ op: 'todo.toggle', args: { id: t.id, at: now } })),
        label: allDone ? `Reopened ${todos(chosen.length)}` : `Done · ${todos(chosen.length)}`,
      };
    }
    case 'day': {
      const day = picked && 'day' in picked ? picked.day : null;
      return {
        steps: views.map((t) => (day ? { op: 'todo.plan', args: { id: t.id, day } } : { op: 'todo.unplan', args: { id: t.id } })),
        label: `${day ? 'Planned' : 'Unplanned'} ${todos(views.length)}`,
      };
    }
    case 'status': {
      const status = picked && 'status' in picked ? picked.status : 'todo';
      return {
        steps: views.map((t) => ({ op: 'todo.move', args: { id: t.id, status, at: now } })),
        label: cut32(`Moved ${todos(views.length)} to ${STATUS_LABEL[status]}`),
      };
    }
    case 'project': {
      const project = picked && 'project' in picked ? picked.project : null;
      const rec = project ? state.recs.get(project) : undefined;
      return {
        steps: views.map((t) => ({ op: 'todo.move', args: { id: t.id, project } })),
        label: cut32(`Moved ${todos(views.length)} to ${rec ? shortName(rec) : 'No project'}`),
      };
    }
    case 'delete':
      return { steps: views.map((t) => ({ op: 'delete', args: { id: t.id } })), label: `Deleted ${todos(views.length)}` };
  }
}
