// The executor: runs one operation call against a state and returns the next
// state with the result, or raises an OpError and leaves the state as it was.

import { applyChanges } from '../state/workspace';
import type { OpCall, WorkspaceState } from '../types';
import { definition } from './catalogue';
import { WorkingLayer, actorName } from './executorContext';
import { expand, resolveArgs } from './executorExpand';
import { checkIdentityNumbers, checkItems, checkWiki } from './executorGuards';
import {
  NOTHING, OpError, type AnyOpDef, type Args, type OpContext, type ReadContext, type OpOutcome, type OpResult,
} from './types';

export interface ExecuteOptions {
  /** Earlier undoable results by transaction id, for undo and redo. */
  journal?: (txId: string) => OpResult | undefined;
  /** Where operations are looked up; the catalogue unless a test brings its own. */
  definitions?: (name: string) => AnyOpDef | undefined;
}

/** Anything thrown inside an operation reaches the caller as an OpError. */
export function asOpError(error: unknown): OpError {
  if (error instanceof OpError) return error;
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return new OpError('invalid', message || 'Could not save');
}

/** The definition of an operation as the running call sees it. */
export function definitionFor(ctx: ReadContext, name: string): AnyOpDef | undefined {
  return ctx instanceof WorkingLayer ? ctx.definitions(name) : definition(name);
}

function lookup(ctx: ReadContext, op: unknown): AnyOpDef {
  const def = typeof op === 'string' ? definitionFor(ctx, op) : undefined;
  if (!def) throw new OpError('invalid', `Unknown op ${String(op)}`);
  return def;
}

function argsObject(args: unknown): Args {
  if (args === undefined) return {};
  if (args === null || typeof args !== 'object' || Array.isArray(args)) {
    throw new OpError('invalid', 'Op arguments must be an object');
  }
  return args as Args;
}

/** Runs one definition's check and work on the context; "nothing to do" skips the work. */
export function runStep(ctx: OpContext, def: AnyOpDef, args: Args): OpOutcome | undefined {
  const plan = def.check ? def.check(ctx, args) : args;
  if (plan === NOTHING) return undefined;
  return def.exec(ctx, plan) ?? undefined;
}

// Resolves, expands and runs a call; the outcome is the last one a step returned.
function runCall(ctx: WorkingLayer, op: string, rawArgs: unknown): OpOutcome | undefined {
  lookup(ctx, op);
  const args = resolveArgs(ctx, argsObject(rawArgs));
  let outcome: OpOutcome | undefined;
  for (const step of expand(ctx, op, args)) {
    const result = runStep(ctx, lookup(ctx, step.op), step.args);
    if (result) outcome = result;
  }
  return outcome;
}

/**
 * Runs another operation inside the current one, on the same context: its
 * changes and activity join the outer operation's, and the outer checks
 * cover them. Returns its outcome for composites that want its feedback.
 */
export function executeNested(ctx: OpContext, call: { op: string; args?: unknown }): OpOutcome | undefined {
  if (!(ctx instanceof WorkingLayer)) throw new Error('executeNested needs an operation context');
  return runCall(ctx, call.op, call.args);
}

/**
 * Runs a call: the next state (the same object when nothing changed) and the
 * result with its changes, activity, toast and navigation. Raises OpError.
 */
export function execute(
  state: WorkspaceState,
  call: OpCall,
  options: ExecuteOptions = {},
): { state: WorkspaceState; result: OpResult } {
  try {
    const env = { now: call.at, actor: call.actor, journal: options.journal ?? (() => undefined) };
    const ctx = new WorkingLayer(state, env, runCall, options.definitions ?? definition);
    const def = lookup(ctx, call.op);
    argsObject(call.args);
    const outcome = runCall(ctx, call.op, call.args);
    const changes = ctx.changes();
    checkItems(changes);
    checkIdentityNumbers(changes);
    checkWiki(changes);

    const undoable = def.undoable && changes.length > 0;
    const who = actorName(call.actor);
    const result: OpResult = {
      txId: call.opId,
      op: call.op,
      actor: call.actor,
      at: call.at,
      changes,
      undoable,
      // Named fields rather than a spread: a bulk call logs a thousand entries.
      activity: ctx.activity.map(({ verb, subject, text }) => ({ verb, subject, text, tx: call.opId, at: call.at, actor: who })),
    };
    if (outcome?.toast) result.toast = { ...outcome.toast, undo: outcome.toast.undo && undoable };
    if (outcome?.nav !== undefined) result.nav = outcome.nav;
    return { state: changes.length > 0 ? applyChanges(state, changes) : state, result };
  } catch (error) {
    throw asOpError(error);
  }
}
