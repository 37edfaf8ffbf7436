// A todo's "when": day, time with its duration, reminder and repeat. Applying
// a new one turns the difference into operations, issued in order.

import type { Args, OpError } from '../data';
import type { Day, Repeat, TodoView } from '../data/types';

export type Reminder = { at: string } | { offset: number };

export interface WhenValue {
  day?: Day;
  time?: string;
  duration?: number;
  reminder?: Reminder;
  repeat?: Repeat;
}

export interface Step {
  op: string;
  args: Args;
  quiet?: boolean;
}

/** Keeps only what a when-value may hold: a time only with a day, a duration only with a time. */
export function cleanWhen(value: WhenValue): WhenValue {
  const out: WhenValue = {};
  if (value.day) out.day = value.day;
  if (value.day && value.time) {
    out.time = value.time;
    out.duration = value.duration ?? 30;
  }
  if (value.reminder) out.reminder = value.reminder;
  if (value.repeat) out.repeat = value.repeat;
  return out;
}

/** The when-value a todo has now. */
export function whenOf(todo: TodoView): WhenValue {
  return cleanWhen({ day: todo.day, time: todo.time, duration: todo.duration, reminder: todo.reminder, repeat: todo.repeat });
}

/** Both absent, both absolute at the same minute, or both relative with the same offset. */
export function sameReminder(a: Reminder | undefined, b: Reminder | undefined): boolean {
  if (!a || !b) return !a && !b;
  if ('at' in a) return 'at' in b && a.at.slice(0, 16) === b.at.slice(0, 16);
  return 'offset' in b && a.offset === b.offset;
}

/** The operations that take `before` to `next`, in the order they must run. */
export function whenSteps(id: string, before: WhenValue, nextValue: WhenValue): Step[] {
  const next = cleanWhen(nextValue);
  const steps: Step[] = [];
  const timed = before.time !== undefined || next.time !== undefined;
  const planChanged =
    before.day !== next.day || before.time !== next.time || (timed && (before.duration ?? 30) !== (next.duration ?? 30));
  if (next.day && planChanged) {
    const args: Args = { id, day: next.day, time: next.time ?? null };
    if (next.time && next.duration !== undefined && next.duration !== before.duration) args.duration = next.duration;
    steps.push({ op: 'todo.plan', args });
  } else if (!next.day && (before.day || before.time)) {
    steps.push({ op: 'todo.unplan', args: { id } });
  }
  if (!sameReminder(before.reminder, next.reminder)) {
    steps.push({ op: 'todo.remind', args: { id, reminder: next.reminder ?? null }, quiet: steps.length > 0 });
  }
  if (before.repeat !== next.repeat) {
    steps.push({ op: 'prop.set', args: { id, key: 'repeat', value: next.repeat ?? null }, quiet: true });
  }
  return steps;
}

export type Dispatcher = (op: string, args: Args, options: { quiet?: boolean; onError: (error: OpError) => void }) =>
  Promise<unknown>;

/**
 * Applies a when-value to a todo: the steps are worked out once, against the todo as it was
 * before the first of them, and run one after another; the first refusal stops the rest and is
 * handed to `refused` (which shows it). Resolves to whether every step went through.
 */
export async function applyWhen(
  dispatch: Dispatcher, todo: TodoView, next: WhenValue, refused: (error: OpError) => void,
): Promise<boolean> {
  const steps = whenSteps(todo.id, whenOf(todo), next);
  for (const step of steps) {
    let failure: OpError | undefined;
    const result = await dispatch(step.op, step.args, { ...(step.quiet ? { quiet: true } : {}), onError: (error) => (failure = error) });
    if (failure || result === undefined) {
      if (failure) refused(failure);
      return false;
    }
  }
  return true;
}
