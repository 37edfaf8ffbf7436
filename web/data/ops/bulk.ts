// Bulk calls: several steps run as one operation, so they form one undoable
// result. Every step is checked before the first one runs.

import { expand, resolveArgs, type Step } from './executorExpand';
import { definitionFor, runStep } from './executor';
import { OpError, defineOp, type AnyOpDef, type Args, type OpContext, type ReadContext } from './types';

const MAX_BULK_STEPS = 1000;

// Never steps of a bulk call, whatever their flags say.
const NOT_IN_BULK = new Set(['view.bulk', 'view.bulkOnline', 'body.set', 'undo', 'redo']);

function canRunInBulk(def: AnyOpDef): boolean {
  const roles = def.roles ?? ['desktop', 'cli'];
  return (
    def.bulk && !NOT_IN_BULK.has(def.name) && !def.protected && def.undoable &&
    roles.includes('desktop') && roles.includes('cli')
  );
}

/** The bulk's toast: the label without control characters, cut to 40. */
export function bulkToast(label: unknown): string {
  // eslint-disable-next-line no-control-regex
  const text = (typeof label === 'string' ? label : '').replace(/[\u0000-\u001f\u007f-\u009f]/g, '');
  // Counted in characters, so that the cut never splits a surrogate pair.
  const chars = [...text];
  return chars.length > 40 ? `${chars.slice(0, 39).join('')}…` : text;
}

interface Planned {
  step: Step;
  def: AnyOpDef;
}

/** Checks every step and returns them expanded, ready to run. */
function planBulk(ctx: ReadContext, bulkOp: string, args: Args): Planned[] {
  const steps = Array.isArray(args.steps) ? (args.steps as unknown[]) : [];
  if (steps.length === 0) throw new OpError('invalid', 'Nothing selected');
  if (steps.length > MAX_BULK_STEPS) throw new OpError('invalid', 'Select at most 1.000');
  const planned: Planned[] = [];
  let online = false;
  for (const raw of steps) {
    const call = (raw !== null && typeof raw === 'object' ? raw : {}) as { op?: unknown; args?: unknown };
    const def = typeof call.op === 'string' ? definitionFor(ctx, call.op) : undefined;
    if (!def) throw new OpError('invalid', `Unknown op ${String(call.op)}`);
    const stepArgs = call.args;
    if (stepArgs !== undefined && (stepArgs === null || typeof stepArgs !== 'object' || Array.isArray(stepArgs))) {
      throw new OpError('invalid', 'Op arguments must be an object');
    }
    const given = (stepArgs ?? {}) as Args;
    for (const key of def.ids) {
      if (given[key] === undefined || given[key] === null) throw new OpError('invalid', `${def.name} needs ${key}`);
    }
    for (const step of expand(ctx, def.name, resolveArgs(ctx, given))) {
      const stepDef = definitionFor(ctx, step.op);
      if (!stepDef) throw new OpError('invalid', `Unknown op ${step.op}`);
      if (!canRunInBulk(stepDef)) throw new OpError('forbidden', `${stepDef.label} can't run on several at once`);
      if (stepDef.mode === 'online') {
        if (bulkOp === 'view.bulk') throw new OpError('invalid', 'Use view.bulkOnline');
        online = true;
      }
      planned.push({ step, def: stepDef });
    }
  }
  if (bulkOp === 'view.bulkOnline' && !online) throw new OpError('invalid', 'Use view.bulk');
  return planned;
}

function runBulk(ctx: OpContext, plan: { planned: Planned[]; label: unknown }) {
  for (const { step, def } of plan.planned) runStep(ctx, def, step.args);
  const text = bulkToast(plan.label);
  return text ? { toast: { text, undo: true } } : undefined;
}

export const viewBulk = defineOp({
  name: 'view.bulk', label: 'Change several', mode: 'offline', undoable: true, bulk: false, ids: [],
  check: (ctx, args) => ({ planned: planBulk(ctx, 'view.bulk', args), label: args.label }),
  exec: runBulk,
});

export const viewBulkOnline = defineOp({
  name: 'view.bulkOnline', label: 'Change several', mode: 'online', undoable: true, bulk: false, ids: [],
  check: (ctx, args) => ({ planned: planBulk(ctx, 'view.bulkOnline', args), label: args.label }),
  exec: runBulk,
});
