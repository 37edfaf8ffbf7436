// What dropping todos onto a key means: the refusal, the hover label, the
// operations (with new ranks when the drop lands among rows) and the result text.
// Pure: state, today and the moment come in as arguments.

import { addDays, weekdayDate } from '../../data/clock';
import { todoView } from '../../data/model/views';
import { placeRanks, rankOf } from '../../data/ops/ranks';
import type { ItemRec, TodoView, WorkspaceState } from '../../data/types';
import { shortText } from '../../core/overlays/toasts';
import type { DropPosition, DropStep } from '../../core/dnd';
import { STATUS_LABEL } from '../model';
import { matchesKey, type DropKey } from './dropKeys';

export const ALREADY_THERE = 'Already there';
export const TAKES_NO_DROPS = 'This group takes no drops';
export const PROJECT_GONE = 'That project no longer exists';

function todosOf(ids: readonly string[], state: WorkspaceState): TodoView[] {
  return ids.flatMap((id) => todoView(state.recs.get(id)) ?? []);
}

const hasPlace = (position: DropPosition) => position.before !== undefined || position.after !== undefined;

function projectTitle(project: string, state: WorkspaceState): string | undefined {
  if (project === '') return 'No project';
  const rec = state.recs.get(project);
  return rec?.type === 'project' ? (typeof rec.title === 'string' && rec.title ? rec.title : rec.slug) : undefined;
}

/** "Today", "Tomorrow" or the short weekday and date. */
export function dayLabel(day: string, today: string): string {
  if (day === today) return 'Today';
  if (day === addDays(today, 1)) return 'Tomorrow';
  return weekdayDate(day, today);
}

/** The reason the drop is refused, or undefined. */
export function dropRefusal(ids: readonly string[], key: DropKey, position: DropPosition, state: WorkspaceState): string | undefined {
  if (key.kind === 'none') return TAKES_NO_DROPS;
  if (key.kind === 'project' && projectTitle(key.project, state) === undefined) return PROJECT_GONE;
  const todos = todosOf(ids, state);
  if (!hasPlace(position) && todos.every((todo) => matchesKey(todo, key))) return ALREADY_THERE;
  return undefined;
}

/** The ghost's text while hovering; empty when every todo already matches. */
export function hoverLabel(ids: readonly string[], key: DropKey, state: WorkspaceState, today: string, dayText?: string): string {
  if (todosOf(ids, state).every((todo) => matchesKey(todo, key))) return '';
  switch (key.kind) {
    case 'day': return `Plan for ${dayText ?? weekdayDate(key.day, today)}`;
    case 'nodate': return 'No date';
    case 'done': return 'Done';
    case 'status': return `Move to ${STATUS_LABEL[key.status]}`;
    case 'project': return `Move to ${projectTitle(key.project, state) ?? 'No project'}`;
    default: return '';
  }
}

/** New ranks by id when the drop lands among rows; empty otherwise. */
function ranksFor(ids: readonly string[], position: DropPosition, state: WorkspaceState): Map<string, string> {
  if (!hasPlace(position)) return new Map();
  const ranked = (id: string) => {
    const rec = state.recs.get(id) as ItemRec | undefined;
    return rec ? [{ id, rank: rankOf(rec) }] : [];
  };
  const order = (position.order ?? [position.after, position.before].flatMap((id) => (id === undefined ? [] : [id])))
    .filter((id) => !ids.includes(id))
    .flatMap(ranked);
  return placeRanks({ order, moving: ids.flatMap(ranked), after: position.after, before: position.before });
}

/** One call per dragged todo that changes, plus the rank changes of a re-spaced group. */
export function dropSteps(ids: readonly string[], key: DropKey, position: DropPosition, state: WorkspaceState, now: string): DropStep[] {
  if (key.kind === 'none') return [];
  const ranks = ranksFor(ids, position, state);
  const steps: DropStep[] = [];
  for (const todo of todosOf(ids, state)) {
    const rank = ranks.get(todo.id);
    const placed = rank === undefined ? {} : { rank };
    const matches = matchesKey(todo, key);
    if (!matches && key.kind === 'status') steps.push({ op: 'todo.move', args: { id: todo.id, status: key.status, at: now, ...placed } });
    else if (!matches && key.kind === 'done') steps.push({ op: 'todo.move', args: { id: todo.id, status: 'done', at: now, ...placed } });
    else if (!matches && key.kind === 'project') {
      steps.push({ op: 'todo.move', args: { id: todo.id, project: key.project === '' ? null : key.project, ...placed } });
    } else if (!matches && key.kind === 'day') steps.push({ op: 'todo.plan', args: { id: todo.id, day: key.day, ...placed } });
    else if (!matches && key.kind === 'nodate') steps.push({ op: 'todo.unplan', args: { id: todo.id, ...placed } });
    else if (rank !== undefined) steps.push({ op: 'todo.move', args: { id: todo.id, rank } });
  }
  // A re-spaced group: its other todos keep their order under fresh ranks, in the same change.
  for (const [id, rank] of ranks) if (!ids.includes(id)) steps.push({ op: 'todo.move', args: { id, rank } });
  return steps;
}

/** The result text of a drop of several todos; a single todo shows its operation's own toast. */
export function resultText(count: number, key: DropKey, state: WorkspaceState, today: string): string {
  if (count < 2) return '';
  const todos = `${count} todos`;
  switch (key.kind) {
    case 'done': return `Done · ${todos}`;
    case 'nodate': return `Unplanned ${todos}`;
    case 'day': return `Planned ${todos} · ${dayLabel(key.day, today)}`;
    case 'status': return `Moved ${todos} to ${shortText(STATUS_LABEL[key.status], 32)}`;
    case 'project': return `Moved ${todos} to ${shortText(projectTitle(key.project, state) ?? 'No project', 32)}`;
    default: return `Moved ${todos}`;
  }
}
