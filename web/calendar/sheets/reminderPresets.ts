// The reminder presets of an event: none, or an offset before its start.

import type { Reminder } from '../../data/types';

export type EventPresetKey = '' | 'start' | '15m' | '1h' | '1d' | 'custom';

export const EVENT_REMINDER_PRESETS: readonly { key: EventPresetKey; label: string; offset?: number }[] = [
  { key: '', label: 'None' },
  { key: 'start', label: 'At start', offset: 0 },
  { key: '15m', label: '15 min before', offset: -15 },
  { key: '1h', label: '1 h before', offset: -60 },
  { key: '1d', label: '1 day before', offset: -1440 },
  { key: 'custom', label: 'Custom…' },
];

/** The open reminders counted from the event's start (those the presets replace). */
export const startReminders = (list: readonly Reminder[] | undefined) =>
  (list ?? []).filter((r) => r.offset !== undefined && r.from !== 'deadline' && r.handled === undefined);

/** The preset the event's reminders show: a relative one maps back to its key, an absolute one is custom. */
export function eventPresetOf(list: readonly Reminder[] | undefined): EventPresetKey {
  const open = (list ?? []).filter((r) => r.handled === undefined);
  const relative = startReminders(open)[0];
  if (relative) return EVENT_REMINDER_PRESETS.find((p) => p.offset === relative.offset)?.key ?? 'custom';
  return open.length > 0 ? 'custom' : '';
}

/** The calls that make the event's start reminder match a preset (custom is typed in its own sheet). */
export function presetCalls(id: string, list: readonly Reminder[] | undefined, key: EventPresetKey, newKey: string): { op: string; args: Record<string, unknown> }[] {
  const preset = EVENT_REMINDER_PRESETS.find((p) => p.key === key);
  if (!preset || key === 'custom') return [];
  const calls = startReminders(list).map((r) => ({ op: 'reminder.remove', args: { id, key: r.key } }));
  if (preset.offset !== undefined) calls.push({ op: 'reminder.add', args: { id, key: newKey, entry: { offset: preset.offset } } } as never);
  return calls;
}
