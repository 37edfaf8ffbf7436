// When reminders come due, and what happens to a todo's reminder when its day
// or time changes. Moments are local date-times with seconds, compared as text.

import { addMinutes, daysBetween, minutes, weekdayDate } from '../clock';
import type { Day, DateTime, Rec, Reminder, TodoView } from '../types';

/** A stored moment with seconds: a bare day is its midnight, HH:MM gets ":00". */
export function moment(value: string): DateTime {
  if (value.length === 10) return `${value}T00:00:00`;
  if (value.length === 16) return `${value}:00`;
  return value.replace(' ', 'T');
}

function at0900(day: string, offset: number): DateTime {
  return addMinutes(`${day}T09:00:00`, offset);
}

/** The moment an entry comes due on its record, or none. */
export function dueMoment(rec: Rec, entry: Reminder): DateTime | undefined {
  if (typeof entry.at === 'string') return moment(entry.at);
  if (typeof entry.offset !== 'number' || !Number.isFinite(entry.offset)) return undefined;
  const task = rec.type === 'item' ? rec.task : undefined;
  if (entry.from === 'deadline') return task?.deadline ? at0900(task.deadline, entry.offset) : undefined;
  const time = rec.type === 'item' ? rec.time : undefined;
  if (time && typeof time.start === 'string') {
    // An all-day or date-only start counts as 09:00 of its day.
    if (time.allDay || time.start.length <= 10) return at0900(time.start.slice(0, 10), entry.offset);
    return addMinutes(time.start, entry.offset);
  }
  return task?.day ? at0900(task.day, entry.offset) : undefined;
}

/** The snooze moment when set, else the due moment. */
export function effectiveMoment(rec: Rec, entry: Reminder): DateTime | undefined {
  return typeof entry.snoozed === 'string' ? moment(entry.snoozed) : dueMoment(rec, entry);
}

/** A record whose task is done, or that is archived, fires nothing. */
export function isActive(rec: Rec): boolean {
  const task = rec.type === 'item' ? rec.task : undefined;
  if (task && (task.done || task.status === 'done')) return false;
  return !rec.archived;
}

/** Due at `now`: active, not handled or awaiting acceptance, its moment reached and not fired since. */
export function isDue(rec: Rec, entry: Reminder, now: DateTime): boolean {
  if (!isActive(rec) || entry.handled !== undefined || entry.accept === false) return false;
  const effective = effectiveMoment(rec, entry);
  if (effective === undefined || effective > moment(now)) return false;
  return !(typeof entry.fired === 'string' && moment(entry.fired) >= effective);
}

/** A todo view's reminder moment: the absolute one, or its day at its time (09:00) plus the offset. */
export function todoReminderMoment(
  reminder: TodoView['reminder'], day: Day | undefined, time: string | undefined,
): DateTime | undefined {
  if (!reminder) return undefined;
  if ('at' in reminder) return moment(reminder.at);
  if (!day) return undefined;
  return addMinutes(`${day}T${time ?? '09:00'}:00`, reminder.offset);
}

/** "reminder HH:MM" on the todo's own day, else "reminder Tue 3. 2. HH:MM". */
export function reminderLabel(at: DateTime, todoDay: Day | undefined, today: Day): string {
  const day = at.slice(0, 10);
  const time = at.slice(11, 16);
  return day === todoDay ? `reminder ${time}` : `reminder ${weekdayDate(day, today)} ${time}`;
}

/** What the change of a todo's day and time does to its reminder. */
export interface Follow {
  /** Todo-view fields to patch: the reminder and its fired and snoozed moments. */
  patch?: { reminder?: TodoView['reminder']; fired?: undefined; snoozed?: undefined };
  /** The toast suffix: " · reminder removed", " · reminder stays …", " · reminder …", or "". */
  suffix: string;
}

const REMOVE: Follow = { patch: { reminder: undefined, fired: undefined, snoozed: undefined }, suffix: ' · reminder removed' };

/** The follow rule: a todo's reminder when its day and time become `day` and `time`. */
export function followReminder(
  view: TodoView, day: Day | undefined, time: string | undefined, now: DateTime, today: Day,
): Follow {
  const reminder = view.reminder;
  if (!reminder) return { suffix: '' };
  const timeOnDay = day ? time : undefined;
  if ('offset' in reminder) {
    if (!day) return REMOVE;
    const before = todoReminderMoment(reminder, view.day, view.time);
    const after = todoReminderMoment(reminder, day, timeOnDay)!;
    if (after === before) return { suffix: '' };
    if (after <= moment(now)) return REMOVE;
    return { patch: { fired: undefined, snoozed: undefined }, suffix: ` · ${reminderLabel(after, day, today)}` };
  }
  const at = moment(reminder.at);
  if (!day || !view.day || at.slice(0, 10) !== view.day) {
    return { suffix: ` · reminder stays ${weekdayDate(at.slice(0, 10), today)} ${at.slice(11, 16)}` };
  }
  let shift = daysBetween(view.day, day) * 1440;
  if (view.time && timeOnDay) shift += minutes(timeOnDay) - minutes(view.time);
  if (shift === 0) return { suffix: '' };
  const moved = addMinutes(at, shift);
  if (moved <= moment(now)) return REMOVE;
  return {
    patch: { reminder: { at: moved }, fired: undefined, snoozed: undefined },
    suffix: ` · ${reminderLabel(moved, day, today)}`,
  };
}
