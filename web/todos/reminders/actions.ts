// What a reminder banner's buttons do. Done marks a todo done outright: a
// toggle would reopen a todo that another window completed meanwhile.

import { clock } from '../../data/clock';
import { dispatch } from '../../data/pipeline';
import { hasFacet } from '../../data/records/item';
import type { WorkspaceState } from '../../data/types';
import { snoozeUntil, type SnoozeKey } from './presets';

export interface BannerTarget {
  id: string;
  key: string;
}

type Dispatch = typeof dispatch;

/** The call Done makes: a todo moves to done, any other record's entry is handled. */
export function doneCall(state: WorkspaceState, target: BannerTarget, now: string): { op: string; args: Record<string, unknown> } {
  const rec = state.recs.get(target.id);
  if (rec?.type === 'item' && hasFacet(rec, 'task')) return { op: 'todo.move', args: { id: target.id, status: 'done', at: now } };
  return { op: 'reminder.handle', args: { id: target.id, key: target.key, at: now } };
}

export async function markDone(state: WorkspaceState, target: BannerTarget, run: Dispatch = dispatch): Promise<boolean> {
  const call = doneCall(state, target, clock.iso());
  return (await run(call.op, call.args)) !== undefined;
}

export async function snooze(target: BannerTarget, key: SnoozeKey, run: Dispatch = dispatch): Promise<boolean> {
  const until = snoozeUntil(key, clock.iso());
  return (await run('reminder.snooze', { id: target.id, key: target.key, until })) !== undefined;
}
