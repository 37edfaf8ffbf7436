// Running a drop: the target's operations as one change, its result text as
// the toast with Undo. Shared by pointer drops and the "Move to…" menu.

import { env } from './env';
import type { DropContext, DropPosition, TargetDefinition } from './types';

export type DropOutcome =
  /** Nothing to do (the drop leaves everything where it is). */
  | { kind: 'nothing' }
  /** The change was made; `text` is the result text, possibly empty. */
  | { kind: 'done'; text: string }
  /** The operation runner refused or failed and has said why. */
  | { kind: 'failed' };

export function dropContext(): DropContext {
  return { state: env.state(), today: env.today(), now: env.now(), newId: () => env.newId() };
}

/** `label` (the hover label) names a change of several steps that has no result text of its own. */
export async function runDrop(definition: TargetDefinition, ids: readonly string[], position: DropPosition, label: string): Promise<DropOutcome> {
  const context = dropContext();
  const steps = definition.ops(ids, position, context);
  if (steps.length === 0) return { kind: 'nothing' };
  const text = definition.done(ids.length, position, context);
  if (steps.length > 1) {
    // A change of several steps always gets a toast, so that it can be undone.
    const result = await env.dispatchMany(steps, text || label || 'Moved');
    return result ? { kind: 'done', text } : { kind: 'failed' };
  }
  const [step] = steps;
  // With a result text of its own the operation's toast would say the same twice.
  const result = await env.dispatch(step!.op, step!.args, text !== '');
  if (!result) return { kind: 'failed' };
  if (text) env.toast(text, result.undoable ? result.txId : undefined);
  return { kind: 'done', text };
}
