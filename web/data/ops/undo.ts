// Undo and redo replay a recorded result against a state that may have moved
// on since. Every expectation is checked against the state before the replay:
// a value still as the recorded change left it is returned to where it came
// from; a value changed since is kept and counted as skipped.

import { deepEqual } from '../model/equal';
import { isObject } from '../objects';
import { fieldsOf, recordOf } from '../records/fields';
import { hasFacet } from '../records/item';
import type { Change, Rec, Reminder } from '../types';
import { OpError, defineOp, type OpContext, type OpResult } from './types';

type Fields = Record<string, unknown>;

// Facets merged one sub-key at a time.
const MERGED_OBJECTS = new Set(['task', 'time', 'body', 'links']);
const STAMPS = new Set(['updated', 'updatedBy']);

interface Merge {
  value: Fields;
  changed: boolean;
  skipped: number;
}

// Sets each key that differs between expected and target to target's value
// where the current value still equals expected's.
function mergeKeys(current: Fields, expected: Fields, target: Fields, ignore: ReadonlySet<string>): Merge {
  const value: Fields = { ...current };
  let changed = false;
  let skipped = 0;
  const keys = new Set([...Object.keys(expected), ...Object.keys(target)]);
  for (const key of keys) {
    if (ignore.has(key) || deepEqual(expected[key], target[key]) || deepEqual(current[key], target[key])) continue;
    if (!deepEqual(current[key], expected[key])) {
      skipped++;
      continue;
    }
    if (target[key] === undefined) delete value[key];
    else value[key] = target[key];
    changed = true;
  }
  return { value, changed, skipped };
}

const NO_KEYS: ReadonlySet<string> = new Set();

// Reminder lists merge entry by entry, matched by key.
function mergeReminders(current: Reminder[], expected: Reminder[], target: Reminder[]): Merge & { list: Reminder[] } {
  const byKey = (list: Reminder[]) => new Map(list.map((entry) => [entry.key, entry]));
  const now = byKey(current);
  const was = byKey(expected);
  const goal = byKey(target);
  const result = new Map(now);
  let changed = false;
  let skipped = 0;
  for (const key of new Set([...was.keys(), ...goal.keys()])) {
    const e = was.get(key);
    const t = goal.get(key);
    const c = now.get(key);
    if (deepEqual(e, t)) continue;
    if (t === undefined) {
      // The change added it: take it out again if it is still as added.
      if (c === undefined) continue;
      if (deepEqual(c, e)) {
        result.delete(key);
        changed = true;
      } else skipped++;
    } else if (e === undefined) {
      // The change removed it: bring it back unless one with its key is there again.
      if (c === undefined) {
        result.set(key, t);
        changed = true;
      } else if (!deepEqual(c, t)) skipped++;
    } else if (c === undefined) {
      skipped++;
    } else {
      const merged = mergeKeys(c, e, t, NO_KEYS);
      skipped += merged.skipped;
      if (merged.changed) {
        result.set(key, merged.value as Reminder);
        changed = true;
      }
    }
  }
  // Target's order first, then what is there now that target did not have.
  const list: Reminder[] = [];
  for (const key of goal.keys()) {
    const entry = result.get(key);
    if (entry) list.push(entry);
  }
  for (const [key, entry] of result) if (!goal.has(key)) list.push(entry);
  return { value: {}, list, changed, skipped };
}

const reminderList = (value: unknown): Reminder[] | undefined =>
  value === undefined ? [] : Array.isArray(value) ? (value as Reminder[]) : undefined;

/** A record merged field by field from expected towards target over its current value. */
function mergeRecord(current: Rec, expected: Rec, target: Rec): Merge {
  const [now, was, goal] = [fieldsOf(current), fieldsOf(expected), fieldsOf(target)];
  const value: Fields = { ...now };
  let changed = false;
  let skipped = 0;
  const keys = new Set([...Object.keys(was), ...Object.keys(goal)]);
  for (const key of keys) {
    if (STAMPS.has(key)) continue;
    const e = was[key];
    const t = goal[key];
    const c = now[key];
    // Nothing to return, or already where the replay would take it.
    if (deepEqual(e, t) || deepEqual(c, t)) continue;
    if (MERGED_OBJECTS.has(key) && isObject(c) && isObject(e) && isObject(t)) {
      const merged = mergeKeys(c, e, t, NO_KEYS);
      skipped += merged.skipped;
      if (merged.changed) {
        value[key] = merged.value;
        changed = true;
      }
      continue;
    }
    if (key === 'reminders') {
      const [cl, el, tl] = [reminderList(c), reminderList(e), reminderList(t)];
      if (cl && el && tl) {
        const merged = mergeReminders(cl, el, tl);
        skipped += merged.skipped;
        if (merged.changed) {
          if (merged.list.length > 0) value[key] = merged.list;
          else delete value[key];
          changed = true;
        }
        continue;
      }
    }
    if (!deepEqual(c, e)) {
      skipped++;
      continue;
    }
    if (t === undefined) delete value[key];
    else value[key] = t;
    changed = true;
  }
  return { value, changed, skipped };
}

const LIVING_FACETS = ['body', 'task', 'time', 'reminders'] as const;

// A replay must leave an item whole. With none of body, task, time and
// reminders left (a todo made of a note whose text was removed since), the
// facets it has now stay. With both a clock time and a task day (a plan undone
// after the todo was planned again), the half the replay would bring back
// yields to the half changed since. Either counts as kept.
function settleItem(current: Rec, merged: Merge): Merge {
  if (current.type !== 'item') return merged;
  const value: Fields = { ...merged.value };
  let skipped = merged.skipped;
  if (!LIVING_FACETS.some((facet) => hasFacet(recordOf(value), facet))) {
    for (const facet of LIVING_FACETS) {
      if (!hasFacet(current, facet)) continue;
      value[facet] = current[facet];
      skipped++;
    }
  }
  const holdsBoth = (fields: Fields) =>
    isObject(fields.time) && isObject(fields.task) && fields.task.day != null;
  if (!holdsBoth(value)) {
    return skipped === merged.skipped ? merged : { value, changed: !sameApartFromStamps(recordOf(value), current), skipped };
  }
  const task = value.task as Fields;
  const currentTask: Fields = isObject(current.task) ? current.task : {};
  if (!deepEqual(task.day, currentTask.day)) {
    // The time stays, and with it the duration it was planned with.
    const settled: Fields = { ...task };
    for (const key of ['day', 'duration']) {
      if (currentTask[key] === undefined) delete settled[key];
      else settled[key] = currentTask[key];
    }
    value.task = settled;
    skipped++;
  }
  if (holdsBoth(value) && !deepEqual(value.time, current.time)) {
    if (current.time === undefined) delete value.time;
    else value.time = current.time;
    skipped++;
  }
  return { value, changed: !sameApartFromStamps(recordOf(value), current), skipped };
}

// Stamps move with every replay too, so they do not tell whether the user changed a record.
function sameApartFromStamps(a: Rec, b: Rec): boolean {
  return deepEqual({ ...a, updated: '', updatedBy: '' }, { ...b, updated: '', updatedBy: '' });
}

type Plan =
  | { kind: 'put'; rec: Rec }
  | { kind: 'remove'; id: string }
  | { kind: 'body'; id: string; text: string | null };

/**
 * Plans the replay of recorded changes towards `before` (undo) or `after`
 * (redo), judged against the context's state before anything is written.
 */
function planReplay(ctx: OpContext, changes: readonly Change[], direction: 'undo' | 'redo') {
  const plans: Plan[] = [];
  let skipped = 0;
  // Ids whose record or body must stay because something about them changed since.
  const kept = new Set<string>();
  const recPlans = new Map<string, Plan>();
  const bodyPlans = new Map<string, Plan>();

  for (const change of changes) {
    const expected = direction === 'undo' ? change.after : change.before;
    const target = direction === 'undo' ? change.before : change.after;
    if (change.kind === 'body') {
      const current = ctx.body(change.id);
      if (current === expected) bodyPlans.set(change.id, { kind: 'body', id: change.id, text: target as string | null });
      else if (current !== target) {
        skipped++;
        kept.add(change.id);
      }
      continue;
    }
    const current = ctx.get(change.id) ?? null;
    const expectedRec = expected as Rec | null;
    const targetRec = target as Rec | null;
    if (expectedRec === null) {
      // The change removed it (undo) or made it (redo): bring target back unless the id is taken again.
      if (current) {
        skipped++;
        kept.add(change.id);
      } else if (targetRec) recPlans.set(change.id, { kind: 'put', rec: targetRec });
    } else if (targetRec === null) {
      // The change made it (undo) or removed it (redo): take it away only if it is still as it was left.
      if (!current) continue;
      if (sameApartFromStamps(current, expectedRec)) recPlans.set(change.id, { kind: 'remove', id: change.id });
      else {
        skipped++;
        kept.add(change.id);
      }
    } else if (!current) {
      skipped++;
    } else {
      const merged = settleItem(current, mergeRecord(current, expectedRec, targetRec));
      skipped += merged.skipped;
      if (merged.changed) {
        recPlans.set(change.id, {
          kind: 'put',
          rec: recordOf({ ...merged.value, updated: ctx.now, updatedBy: ctx.who }),
        });
      }
    }
  }

  // A record and its body come and go together: a removal or a return is
  // dropped when the other half changed since, so no body outlives its
  // record and no record loses a body written after the recorded change.
  for (const [id, plan] of recPlans) {
    const bodyPlan = bodyPlans.get(id);
    if (plan.kind === 'remove' && (kept.has(id) || (!bodyPlan && ctx.body(id) !== null))) {
      recPlans.delete(id);
      bodyPlans.delete(id);
      if (!kept.has(id)) skipped++;
      kept.add(id);
    }
  }
  for (const [id, plan] of bodyPlans) {
    const recPlan = recPlans.get(id);
    if (kept.has(id) && !recPlan) bodyPlans.delete(id);
    // A body returning without its record (the id is taken again) stays out.
    else if (plan.kind === 'body' && plan.text !== null && !recPlan && !ctx.get(id)) bodyPlans.delete(id);
  }

  plans.push(...recPlans.values(), ...bodyPlans.values());
  return { plans, skipped };
}

function apply(ctx: OpContext, plans: readonly Plan[]): void {
  for (const plan of plans) {
    if (plan.kind === 'put') ctx.restore(plan.rec);
    else if (plan.kind === 'remove') ctx.remove(plan.id);
    else ctx.setBody(plan.id, plan.text);
  }
}

function recorded(ctx: OpContext, txId: unknown): OpResult {
  const result = typeof txId === 'string' ? ctx.env.journal(txId) : undefined;
  if (!result) throw new OpError('not-found', 'Undo is no longer available');
  return result;
}

const keptSuffix = (skipped: number): string =>
  skipped === 0 ? '' : ` · ${skipped} ${skipped === 1 ? 'field' : 'fields'} changed since; kept`;

export const undo = defineOp({
  name: 'undo', label: 'Undo', mode: 'offline', undoable: false, bulk: false, ids: [],
  exec(ctx, args) {
    const original = recorded(ctx, args.txId);
    const { plans, skipped } = planReplay(ctx, original.changes, 'undo');
    apply(ctx, plans);
    const what = original.toast?.text;
    const first = plans[0];
    ctx.log('undid', first ? ('rec' in first ? first.rec.id : first.id) : 'settings:main', `Undid ${what ?? original.op}`);
    const text = (what ? `Undone: ${what}` : 'Undone') + keptSuffix(skipped);
    return original.nav === undefined ? { toast: { text, undo: false } } : { toast: { text, undo: false }, nav: original.nav };
  },
});

export const redo = defineOp({
  name: 'redo', label: 'Redo', mode: 'offline', undoable: false, bulk: false, ids: [],
  exec(ctx, args) {
    const original = recorded(ctx, args.txId);
    const { plans } = planReplay(ctx, original.changes, 'redo');
    apply(ctx, plans);
    const what = original.toast?.text;
    const text = what ? `Redone: ${what}` : 'Redone';
    return original.nav === undefined ? { toast: { text, undo: false } } : { toast: { text, undo: false }, nav: original.nav };
  },
});
