// What the todo operations share: reading the todo an argument names, the
// argument checks, and the summary texts of their toasts.

import { addMinutes, isDay } from '../clock';
import { shortName } from '../model/naming';
import { todoView } from '../model/views';
import { REPEATS, TASK_STATUSES } from '../records/item';
import type { Day, ItemRec, Repeat, TaskStatus, TodoView } from '../types';
import { reminderLabel, todoReminderMoment } from './reminderRules';
import { dayLabel, dayWord, shortTodoName } from './texts';
import { argId, OpError, type Args, type ReadContext } from './types';

export const ITEM_ID = /^(item|todo|event|note):[^\s]{1,200}$/;
const CLOCK = /^([01]\d|2[0-3]):[0-5]\d$/;

export const STATUS_LABELS: Readonly<Record<TaskStatus, string>> = {
  todo: 'To do', doing: 'Doing', waiting: 'Waiting', done: 'Done',
};

/** The item and its todo view, or not-found "Todo not found". */
export function mustTodo(ctx: ReadContext, args: Args): { item: ItemRec; view: TodoView } {
  const rec = ctx.get(argId(args));
  const view = todoView(rec);
  if (!rec || rec.type !== 'item' || !view) throw new OpError('not-found', 'Todo not found', 'id');
  return { item: rec, view };
}

export function isClock(value: unknown): value is string {
  return typeof value === 'string' && CLOCK.test(value);
}

export function isStatus(value: unknown): value is TaskStatus {
  return typeof value === 'string' && (TASK_STATUSES as readonly string[]).includes(value);
}

export function isRepeat(value: unknown): value is Repeat {
  return typeof value === 'string' && (REPEATS as readonly string[]).includes(value);
}

export function isDuration(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value > 0;
}

/** A given day must be a real day; the message names the argument. */
export function checkDay(value: unknown, message: string, field: string): Day | undefined {
  if (value === undefined || value === null) return undefined;
  if (!isDay(value)) throw new OpError('invalid', message, field);
  return value;
}

/** The end of a timed slot as HH:MM. */
function endTime(day: Day, time: string, duration: number): string {
  return addMinutes(`${day}T${time}:00`, duration).slice(11, 16);
}

/** "no date", or "today 17:00–18:00", "Fri 30. 10." (the end only for a duration set on purpose). */
export function todoWhen(
  day: Day | undefined, time: string | undefined, duration: number | undefined, explicit: boolean, today: Day,
): string {
  if (!day) return 'no date';
  let text = dayWord(day, today);
  if (time) {
    text += ` ${time}`;
    if (explicit && duration) text += `–${endTime(day, time, duration)}`;
  }
  return text;
}

/** The toast of an added todo: "Added Call Alex · Home · Fri 30. 10. 17:00 · reminder 16:00". */
export function addedText(
  ctx: ReadContext, view: TodoView, explicitDuration: boolean,
): { text: string; name: string } {
  const name = shortTodoName(view.text);
  const parts = [`Added ${name}`];
  const context = view.context ? ctx.get(view.context) : undefined;
  const placed = context && (context.type === 'project' || context.type === 'place');
  if (placed) parts.push(shortName(context));
  if (view.day || !placed) parts.push(todoWhen(view.day, view.time, view.duration, explicitDuration, ctx.today));
  if (view.deadline && view.deadline !== view.day) parts.push(`due ${dayWord(view.deadline, ctx.today)}`);
  const at = todoReminderMoment(view.reminder, view.day, view.time);
  if (at) parts.push(reminderLabel(at, view.day, ctx.today));
  return { text: parts.join(' · '), name };
}

/** The toast after a status change. */
export function statusText(name: string, from: TaskStatus, to: TaskStatus): string {
  if (to === 'done') return `Done · ${name}`;
  if (from === 'done') return `Reopened ${name} · ${STATUS_LABELS[to]}`;
  return `Moved ${name} to ${STATUS_LABELS[to]}`;
}

/** "Planned for Fri 30. 10. 17:00": the activity of a plan. */
export function plannedFor(day: Day, time: string | undefined, today: Day): string {
  return `Planned for ${dayLabel(day, today)}${time ? ` ${time}` : ''}`;
}
