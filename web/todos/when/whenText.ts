// What the when popover reads out: the typed text's outcome and what a new
// day or time does to the todo's reminder.

import { addDays, weekdayDate } from '../../data/clock';
import { followReminder, todoReminderMoment } from '../../data/ops/reminderRules';
import { dayWord, durationText } from '../../data/ops/texts';
import { parseQuick, type QuickParse } from '../../data/parse';
import type { Day, DateTime, TodoView, WorkspaceState } from '../../data/types';
import { REPEAT_LABELS } from '../quickChips';
import { cleanWhen, whenOf, type WhenValue } from '../whenValue';
import type { WhenMode } from './whenStore';

export interface TypedOutcome {
  /** The button's text: the outcome, or "Not a date". */
  label: string;
  value?: WhenValue;
}

/** Typed text counts only when every word was taken by a rule. */
function understood(text: string, today: Day, state?: WorkspaceState): QuickParse | undefined {
  const parsed = parseQuick(text, today, state);
  return parsed.kind === 'todo' && parsed.title === '' && parsed.chips.length > 0 ? parsed : undefined;
}

export function typedOutcome(text: string, mode: WhenMode, todo: TodoView, today: Day, state?: WorkspaceState): TypedOutcome {
  const parsed = text.trim() ? understood(text, today, state) : undefined;
  const notADate = { label: 'Not a date' };
  if (!parsed) return notADate;
  const typedDay = parsed.chips.some((c) => c.kind === 'day') ? parsed.day : undefined;
  const typedTime = parsed.chips.some((c) => c.kind === 'time') ? parsed.time : undefined;
  if (mode === 'reminder') {
    if (!typedDay && !typedTime) return notADate;
    const day = typedDay ?? todo.day ?? today;
    const time = typedTime ?? '09:00';
    return { label: `Remind ${weekdayDate(day, today)} ${time}`, value: { ...whenOf(todo), reminder: { at: `${day}T${time}:00` } } };
  }
  const day = typedDay ?? todo.day ?? today;
  const typedDuration = parsed.chips.some((c) => c.kind === 'duration') ? parsed.duration : undefined;
  const value: WhenValue = { ...whenOf(todo), day };
  if (typedTime) {
    value.time = typedTime;
    value.duration = typedDuration ?? todo.duration ?? 30;
  }
  if (parsed.reminder) {
    value.reminder = 'at' in parsed.reminder ? { at: `${parsed.reminder.at.slice(0, 16)}:00` } : parsed.reminder;
  }
  if (parsed.repeat) value.repeat = parsed.repeat;
  const parts = [weekdayDate(day, today)];
  if (value.time) parts.push(value.time);
  if (typedDuration) parts.push(durationText(typedDuration));
  if (parsed.reminder) parts.push('reminder');
  if (parsed.repeat) parts.push(REPEAT_LABELS[parsed.repeat]!);
  return { label: parts.join(' · '), value: cleanWhen(value) };
}

/** The line about the reminder when the day or time would change, or undefined. */
export function reminderConsequence(todo: TodoView, day: Day | undefined, time: string | undefined, now: DateTime, today: Day): string | undefined {
  if (!todo.reminder) return undefined;
  if (day === todo.day && (time ?? todo.time) === todo.time) return undefined;
  const follow = followReminder(todo, day, day ? time : undefined, now, today);
  if (follow.suffix === ' · reminder removed') return 'Reminder will be removed';
  if (follow.suffix.startsWith(' · reminder stays ')) return `Reminder stays ${follow.suffix.slice(' · reminder stays '.length)}`;
  if (!follow.patch) return undefined;
  const reminder = follow.patch.reminder ?? todo.reminder;
  const at = todoReminderMoment(reminder, day, day ? time : undefined);
  return at ? `Reminder moves to ${dayWord(at.slice(0, 10), today)} ${at.slice(11, 16)}` : undefined;
}

/** The 42 days of a month grid: from the Monday of the week that holds the first. */
export function monthGrid(firstOfMonth: Day): Day[] {
  const first = new Date(`${firstOfMonth}T00:00:00Z`).getUTCDay();
  const back = (first + 6) % 7;
  const start = addDays(firstOfMonth, -back);
  return Array.from({ length: 42 }, (_, i) => addDays(start, i));
}
