// Reminder and snooze presets: the moments behind each label.

import { addDays, addMinutes, weekday, weekdayDate, weekStart } from '../../data/clock';
import type { Day, DateTime } from '../../data/types';
import type { Reminder } from '../whenValue';

export type TodoPresetKey = 'start' | '15m' | '1h' | 'evening' | 'tomorrow9' | 'custom';

export interface TodoPreset {
  key: TodoPresetKey;
  label: string;
  /** Relative presets need the todo to have a day. */
  needsDay: boolean;
}

export const TODO_REMINDER_PRESETS: readonly TodoPreset[] = [
  { key: 'start', label: 'At start', needsDay: true },
  { key: '15m', label: '15 min before', needsDay: true },
  { key: '1h', label: '1 h before', needsDay: true },
  { key: 'evening', label: 'Evening before 18:00', needsDay: true },
  { key: 'tomorrow9', label: 'Tomorrow 09:00', needsDay: false },
  { key: 'custom', label: 'Custom…', needsDay: false },
];

/** The reminder a todo preset sets, for a todo on `day` (undefined for "Custom…" or a missing day). */
export function todoPresetReminder(key: TodoPresetKey, day: Day | undefined, today: Day): Reminder | undefined {
  switch (key) {
    case 'start': return day ? { offset: 0 } : undefined;
    case '15m': return day ? { offset: -15 } : undefined;
    case '1h': return day ? { offset: -60 } : undefined;
    case 'evening': return day ? { at: `${addDays(day, -1)}T18:00:00` } : undefined;
    case 'tomorrow9': return { at: `${addDays(today, 1)}T09:00:00` };
    case 'custom': return undefined;
  }
}

export type SnoozeKey = 'tomorrow' | 'next-week' | '1h' | 'evening';

export const SNOOZE_PRESETS: readonly { key: SnoozeKey; label: string }[] = [
  { key: 'tomorrow', label: 'Tomorrow 09:00' },
  { key: 'next-week', label: 'Next week' },
  { key: '1h', label: 'In 1 hour' },
  { key: 'evening', label: 'This evening' },
];

/** The moment a snooze preset postpones to, from `now`. */
export function snoozeUntil(key: SnoozeKey, now: DateTime): DateTime {
  const today = now.slice(0, 10);
  switch (key) {
    case 'tomorrow': return `${addDays(today, 1)}T09:00:00`;
    case 'next-week': return `${addDays(weekStart(today), 7)}T09:00:00`;
    case '1h': return addMinutes(now, 60);
    case 'evening': return now.slice(11, 16) < '18:00' ? `${today}T18:00:00` : `${addDays(today, 1)}T18:00:00`;
  }
}

/** Snoozing to a picked day: its 09:00 (today's for a day in the past), else 09:00 tomorrow when that has passed. */
export function snoozeToDay(day: Day, now: DateTime): DateTime {
  const today = now.slice(0, 10);
  const at = `${day < today ? today : day}T09:00:00`;
  return at > now ? at : `${addDays(today, 1)}T09:00:00`;
}

export interface AddPreset {
  label: string;
  at: DateTime;
  date: string;
}

/** "Today 18:00" (before 17:30 only), "Tomorrow 09:00", "Next Monday 09:00", each with its date. */
export function addReminderPresets(now: DateTime): AddPreset[] {
  const today = now.slice(0, 10);
  const out: AddPreset[] = [];
  const push = (label: string, day: Day, time: string) => out.push({ label, at: `${day}T${time}:00`, date: weekdayDate(day, today) });
  if (now.slice(11, 16) < '17:30') push('Today 18:00', today, '18:00');
  push('Tomorrow 09:00', addDays(today, 1), '09:00');
  push('Next Monday 09:00', weekday(today) === 0 ? addDays(today, 1) : addDays(weekStart(today), 7), '09:00');
  return out;
}

/** The preset key a reminder maps back to. */
export function presetKeyOf(reminder: Reminder | undefined): string | undefined {
  if (!reminder) return undefined;
  if ('at' in reminder) return 'custom';
  return ({ 0: 'start', [-15]: '15m', [-60]: '1h', [-1440]: '1d' } as Record<number, string>)[reminder.offset] ?? 'custom';
}
