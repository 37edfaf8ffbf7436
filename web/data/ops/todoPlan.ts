// Todos in time: making an item a todo and back, planning and unplanning a
// day (the reminder follows), setting the reminder and snoozing it.

import { isDay } from '../clock';
import { todoView } from '../model/views';
import { isObject } from '../objects';
import { hasFacet } from '../records/item';
import type { ItemRec, TaskFacet, TodoView } from '../types';
import { firstRank, isValidRank } from './ranks';
import { followReminder, moment } from './reminderRules';
import { dayWord, fullDateTime, shortTodoName } from './texts';
import { todoFields, type TodoPatch } from './todoPatch';
import {
  checkDay, isClock, isDuration, isRepeat, mustTodo, plannedFor, todoWhen,
} from './todoShared';
import { argId, defineOp, NOTHING, OpError, type Args } from './types';

// ---------------------------------------------------------------- task.set

interface TaskSetPlan {
  item: ItemRec;
  task: TaskFacet;
  added: boolean;
}

const TASK_KEYS = ['day', 'deadline', 'repeat', 'duration'] as const;

export const taskSet = defineOp<TaskSetPlan>({
  name: 'task.set', label: 'Todo', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const rec = ctx.get(argId(args));
    if (!rec || rec.type !== 'item') throw new OpError('invalid', 'Only items can be todos', 'id');
    for (const key of ['day', 'deadline'] as const) checkDay(args[key], 'Bad day', key);
    if (args.duration != null && !isDuration(args.duration)) throw new OpError('invalid', 'Bad duration', 'duration');
    if (args.repeat != null && !isRepeat(args.repeat)) {
      throw new OpError('invalid', 'Choose one of daily, weekly, monthly, yearly', 'repeat');
    }
    const added = !hasFacet(rec, 'task');
    const task: TaskFacet = added ? { status: 'todo', done: null, rank: firstRank(ctx.state) } : { ...rec.task! };
    for (const key of TASK_KEYS) {
      if (!(key in args)) continue;
      // A timed item keeps its day in the time facet.
      if (key === 'day' && hasFacet(rec, 'time')) continue;
      const value = args[key];
      if (value === null || value === undefined) delete task[key];
      else (task as Record<string, unknown>)[key] = value;
    }
    return { item: rec, task, added };
  },
  exec(ctx, { item, task, added }) {
    ctx.patch(item.id, { task });
    if (!added) {
      ctx.log('edited', item.id, 'Changed the todo');
      return undefined;
    }
    ctx.log('created', item.id, 'Added to Todos');
    const name = shortTodoName(item.title ?? '');
    return { toast: { text: `Made ${name} a todo`, undo: true, name } };
  },
});

// ---------------------------------------------------------------- task.clear

export const taskClear = defineOp<{ item: ItemRec }>({
  name: 'task.clear', label: 'Remove from Todos', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const { item } = mustTodo(ctx, args);
    if (!hasFacet(item, 'time') && !hasFacet(item, 'body')) {
      throw new OpError('invalid', 'The todo is all this item has. Delete it instead.');
    }
    return { item };
  },
  exec(ctx, { item }) {
    let where = 'still in Notes';
    const fields: Record<string, unknown> = { task: undefined };
    if (item.time && hasFacet(item, 'time')) {
      if (item.time.calendar) where = 'still on the calendar';
      else {
        fields.time = { ...item.time, calendar: 'Personal' };
        where = 'now an event on Personal';
      }
    }
    ctx.patch(item.id, fields);
    ctx.log('edited', item.id, 'Removed from Todos');
    return { toast: { text: `Removed from Todos · ${where}`, undo: false } };
  },
});

// ---------------------------------------------------------------- todo.plan / todo.unplan

/** A drop may also give the todo its new place in the list. */
function rankArg(rank: unknown): { rank?: string } {
  if (rank === undefined) return {};
  if (!isValidRank(rank)) throw new OpError('invalid', 'Bad position', 'rank');
  return { rank };
}

interface PlanPlan {
  item: ItemRec;
  view: TodoView;
  patch: TodoPatch;
  explicit: boolean;
  suffix: string;
}

export const todoPlan = defineOp<PlanPlan>({
  name: 'todo.plan', label: 'Plan', mode: 'offline', undoable: true, bulk: true, ids: [],
  check(ctx, args) {
    const { item, view } = mustTodo(ctx, args);
    if (!isDay(args.day)) throw new OpError('invalid', 'Pick a day', 'day');
    const rank = rankArg(args.rank);
    if (args.time !== undefined && args.time !== null && !isClock(args.time)) {
      throw new OpError('invalid', 'Bad time', 'time');
    }
    if (args.duration !== undefined && args.duration !== null && !isDuration(args.duration)) {
      throw new OpError('invalid', 'Bad duration', 'duration');
    }
    const day = args.day;
    const time = args.time === null ? undefined : (args.time as string | undefined) ?? view.time;
    const explicit = isDuration(args.duration);
    let duration: number | undefined;
    if (explicit) duration = args.duration as number;
    else if (time && !item.time?.calendar) duration = view.duration ?? 30;
    else duration = view.duration;
    const follow = followReminder(view, day, time, ctx.now, ctx.today);
    const patch: TodoPatch = { day, time, duration, ...follow.patch, ...rank };
    return { item, view, patch, explicit, suffix: follow.suffix };
  },
  exec(ctx, { item, view, patch, explicit, suffix }) {
    ctx.patch(item.id, todoFields(item, patch));
    const after = todoView(ctx.get(item.id)) ?? view;
    const name = shortTodoName(view.text);
    ctx.log('planned', item.id, plannedFor(patch.day!, after.time, ctx.today));
    const when = todoWhen(after.day, after.time, after.duration, explicit, ctx.today);
    return { toast: { text: `Planned ${name} · ${when}${suffix}`, undo: true, name } };
  },
});

export const todoUnplan = defineOp<Omit<PlanPlan, 'explicit'>>({
  name: 'todo.unplan', label: 'Unplan', mode: 'offline', undoable: true, bulk: true, ids: [],
  check(ctx, args) {
    const { item, view } = mustTodo(ctx, args);
    const rank = rankArg(args.rank);
    if (!view.day && !view.time) return NOTHING;
    const follow = followReminder(view, undefined, undefined, ctx.now, ctx.today);
    return { item, view, patch: { day: undefined, time: undefined, ...follow.patch, ...rank }, suffix: follow.suffix };
  },
  exec(ctx, { item, view, patch, suffix }) {
    ctx.patch(item.id, todoFields(item, patch));
    ctx.log('unplanned', item.id, 'Removed the date');
    const name = shortTodoName(view.text);
    return { toast: { text: `Unplanned ${name}${suffix}`, undo: false, name } };
  },
});

// ---------------------------------------------------------------- todo.remind

/** A todo reminder argument: exactly one of a date-time `at` or a whole-minute `offset`. */
function reminderArg(value: unknown): TodoView['reminder'] | null {
  if (value === null) return null;
  if (isObject(value)) {
    const hasAt = value.at !== undefined;
    const hasOffset = value.offset !== undefined;
    if (hasAt !== hasOffset) {
      if (hasAt) {
        const at = fullDateTime(value.at);
        if (at) return { at };
      } else if (Number.isSafeInteger(value.offset)) {
        return { offset: value.offset as number };
      }
    }
  }
  throw new OpError('invalid', 'Bad reminder', 'reminder');
}

function sameReminder(a: TodoView['reminder'], b: TodoView['reminder'] | null): boolean {
  if (!a || !b) return !a && !b;
  if ('at' in a) return 'at' in b && moment(a.at) === moment(b.at);
  return 'offset' in b && a.offset === b.offset;
}

export const todoRemind = defineOp<{ item: ItemRec; reminder: TodoView['reminder'] | null }>({
  name: 'todo.remind', label: 'Remind', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const { item, view } = mustTodo(ctx, args);
    const reminder = reminderArg(args.reminder);
    if (sameReminder(view.reminder, reminder) && view.fired === undefined && view.snoozed === undefined) return NOTHING;
    return { item, reminder };
  },
  exec(ctx, { item, reminder }) {
    ctx.patch(item.id, todoFields(item, { reminder: reminder ?? undefined, fired: undefined, snoozed: undefined }));
    ctx.log('reminder', item.id, reminder ? 'Set a reminder' : 'Removed the reminder');
  },
});

// ---------------------------------------------------------------- todo.snooze

export const todoSnooze = defineOp<{ item: ItemRec; view: TodoView; until: string }>({
  name: 'todo.snooze', label: 'Snooze', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args: Args) {
    const { item, view } = mustTodo(ctx, args);
    const until = fullDateTime(args.until);
    if (!until) throw new OpError('invalid', 'Pick when', 'until');
    return { item, view, until };
  },
  exec(ctx, { item, view, until }) {
    const patch: TodoPatch = { snoozed: until };
    if (!view.reminder) patch.reminder = { at: until };
    ctx.patch(item.id, todoFields(item, patch));
    const text = `Snoozed until ${dayWord(until.slice(0, 10), ctx.today)} ${until.slice(11, 16)}`;
    ctx.log('snoozed', item.id, text);
    return { toast: { text, undo: false } };
  },
});

