// Drop keys: what a drop onto a todo group, column or view entry does.

import { displayStatus } from '../../data/model/views';
import type { TodoView } from '../../data/types';

export type DropStatus = 'todo' | 'doing' | 'waiting';

export type DropKey =
  | { kind: 'status'; status: DropStatus }
  | { kind: 'done' }
  /** project '' = no project */
  | { kind: 'project'; project: string }
  | { kind: 'day'; day: string }
  | { kind: 'nodate' }
  /** A group that only reorders. */
  | { kind: 'keep'; group: string }
  /** A group that takes no drops. */
  | { kind: 'none'; group: string };

const STATUSES: readonly string[] = ['todo', 'doing', 'waiting'];

/** The drop key a container names, or undefined for text that is none. */
export function parseDropKey(key: string): DropKey | undefined {
  if (key === 'done') return { kind: 'done' };
  if (key === 'nodate') return { kind: 'nodate' };
  const colon = key.indexOf(':');
  if (colon < 0) return undefined;
  const head = key.slice(0, colon);
  const rest = key.slice(colon + 1);
  switch (head) {
    case 'status': return STATUSES.includes(rest) ? { kind: 'status', status: rest as DropStatus } : undefined;
    case 'project': return { kind: 'project', project: rest };
    case 'day': return /^\d{4}-\d{2}-\d{2}$/.test(rest) ? { kind: 'day', day: rest } : undefined;
    case 'keep': return { kind: 'keep', group: rest };
    case 'none': return { kind: 'none', group: rest };
    default: return undefined;
  }
}

/** What a view entry of the views column does with a drop: Today plans, Anytime unplans, a project moves. */
export function navDropKey(viewKey: string, today: string): DropKey | undefined {
  if (viewKey === 'today') return { kind: 'day', day: today };
  if (viewKey === 'anytime') return { kind: 'nodate' };
  if (viewKey.startsWith('p:') && viewKey.length > 2) return { kind: 'project', project: viewKey.slice(2) };
  return undefined;
}

/** True when the todo already is what the key would make it. */
export function matchesKey(todo: TodoView, key: DropKey): boolean {
  switch (key.kind) {
    case 'status': return !todo.done && displayStatus(todo) === key.status;
    case 'done': return !!todo.done;
    case 'project': return (todo.project ?? '') === key.project;
    case 'day': return todo.day === key.day;
    case 'nodate': return !todo.day;
    case 'keep': return true;
    case 'none': return false;
  }
}
