// The "Reminder" menu of a reminder row and its short "Snooze" menu.

import { openMenu, type MenuItem } from '../../core/overlays/menu';
import { openPicker } from '../../core/overlays/pickers/store';
import { clock } from '../../data/clock';
import type { DateTime } from '../../data/types';
import { SNOOZE_PRESETS, snoozeToDay, snoozeUntil } from './presets';

export interface ReminderActions {
  done: () => void;
  snooze: (until: DateTime) => void;
  remove: () => void;
}

/** "Tomorrow 09:00", "Next week", then "Pick…", which asks for a day and snoozes to its 09:00. */
export function shortSnoozeItems(snooze: (until: DateTime) => void): MenuItem[] {
  const short = SNOOZE_PRESETS.filter((p) => p.key === 'tomorrow' || p.key === 'next-week');
  return [
    ...short.map((preset) => ({ id: preset.key, label: preset.label, run: () => snooze(snoozeUntil(preset.key, clock.iso())) })),
    {
      id: 'pick', label: 'Pick…',
      run: () =>
        openPicker({
          kind: 'date', label: 'Snooze until', allowClear: false,
          onpick: (day) => {
            if (day) snooze(snoozeToDay(day, clock.iso()));
          },
        }),
    },
  ];
}

/** The row menu; "Done" leads it where the row has no Done button of its own (phone layout). */
export function reminderMenuItems(actions: ReminderActions, withDone: boolean, openSnooze: () => void): MenuItem[] {
  return [
    ...(withDone ? [{ id: 'done', label: 'Done', run: actions.done }] : []),
    { id: 'snooze', label: 'Snooze…', run: openSnooze },
    { separator: true },
    { id: 'remove', label: 'Remove', danger: true, run: actions.remove },
  ];
}

export function openReminderMenu(anchor: HTMLElement, actions: ReminderActions, withDone: boolean): void {
  const reopen = () => openReminderMenu(anchor, actions, withDone);
  const openSnooze = () => openMenu(anchor, shortSnoozeItems(actions.snooze), { label: 'Snooze', back: reopen });
  openMenu(anchor, reminderMenuItems(actions, withDone, openSnooze), { label: 'Reminder' });
}
