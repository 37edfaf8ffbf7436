/** The "Reminders" section of record pages: entries not yet handled, by effective moment. */
import { useRef } from 'preact/hooks';
import { openSheet } from '../../core/overlays/sheets';
import { Icon } from '../../core/ui/Icon';
import { clock, dayAndTime } from '../../data/clock';
import { effectiveMoment } from '../../data/ops/reminderRules';
import { dispatch } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import type { DateTime, Rec, Reminder } from '../../data/types';
import { actionGate } from './actionGate';
import { isPending } from './announce';
import { focusAfterRow } from './focusAfterRow';
import { openReminderMenu, type ReminderActions } from './reminderMenu';
import { tagOf } from './reminderIndex';

export default function RemindersSection({ record }: { record: string | Rec }) {
  const state = appState.state.value;
  const today = appState.today.value;
  const now = appState.now.value;
  const phone = appState.phone.value;
  const root = useRef<HTMLDivElement>(null);
  const gate = useRef(actionGate()).current;
  const rec = typeof record === 'string' ? state.recs.get(record) : record;
  if (!rec) return null;
  const entries = (Array.isArray(rec.reminders) ? rec.reminders : [])
    .filter((r: Reminder) => r.handled === undefined)
    .map((entry: Reminder) => ({ entry, at: effectiveMoment(rec, entry) }))
    .sort((a, b) => (a.at ?? '\uffff').localeCompare(b.at ?? '\uffff'));

  const actionsFor = (key: string, next: string | undefined): ReminderActions => {
    // Done and Remove take the row away, so focus moves on instead of falling to the page.
    const leaving = (op: string, args: () => Record<string, unknown>) => () =>
      void gate(async () => {
        const title = root.current && pageTitleOf(root.current);
        if ((await dispatch(op, args())) !== undefined) await focusAfterRow(root.current, next, title);
      });
    return {
      // Handled at the press, not when the row was drawn.
      done: leaving('reminder.handle', () => ({ id: rec.id, key, at: clock.iso() })),
      remove: leaving('reminder.remove', () => ({ id: rec.id, key })),
      snooze: (until: DateTime) => void gate(() => dispatch('reminder.snooze', { id: rec.id, key, until })),
    };
  };

  return (
    <div class="reminders-section" ref={root}>
      <header>
        <span class="todo-count">{entries.length}</span>
        <button type="button" class="button" data-reminder-add onClick={() => openSheet('reminder', { id: rec.id })}>
          Add reminder
        </button>
      </header>
      <ul class="reminder-rows">
        {entries.map(({ entry, at }, index) => {
          const fired = typeof entry.fired === 'string' && isPending({ tag: tagOf(rec.id, entry.key), id: rec.id, key: entry.key, rec, entry, fired: entry.fired }, now);
          const time = fired ? `Fired ${entry.fired!.slice(11, 16)}` : at ? dayAndTime(at.slice(0, 10), at.slice(11, 16), today) : '';
          const label = entry.label || 'Reminder';
          const actions = actionsFor(entry.key, entries[index + 1]?.entry.key);
          const face = (
            <>
              <Icon name="bell" size={14} /> <span class="reminder-label">{label}</span> <span class="reminder-time">{time}</span>
            </>
          );
          return (
            <li key={entry.key} class="reminder-row" data-reminder-key={entry.key} data-state={fired ? 'fired' : 'upcoming'}>
              {phone ? (
                <button type="button" class="reminder-row-button" data-reminder-focus aria-label={`${time ? `${label} · ${time}` : label}. Actions`} onClick={(e) => openReminderMenu(e.currentTarget, actions, true)}>
                  {face}
                </button>
              ) : (
                <>
                  {face}
                  <button type="button" class="button" data-reminder-focus onClick={actions.done}>
                    Done
                  </button>
                  <button type="button" class="icon-button" aria-label="More" onClick={(e) => openReminderMenu(e.currentTarget, actions, false)}>
                    <Icon name="more" size={14} />
                  </button>
                </>
              )}
            </li>
          );
        })}
      </ul>
    </div>
  );
}

/** The title of the page or sheet the section sits in, taken before the section may go away. */
function pageTitleOf(section: HTMLElement): HTMLElement | null {
  return section.closest('.record-page, [role="dialog"]')?.querySelector<HTMLElement>('h1, .sheet-title') ?? null;
}
