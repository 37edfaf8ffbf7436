/** The "Reminders" section of record pages: entries not yet handled, by effective moment. */
import { useRef } from 'preact/hooks';
import { openMenu } from '../../core/overlays/menu';
import { openSheet } from '../../core/overlays/sheets';
import { Icon } from '../../core/ui/Icon';
import { clock, dayAndTime } from '../../data/clock';
import { effectiveMoment } from '../../data/ops/reminderRules';
import { dispatch } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import type { Rec, Reminder } from '../../data/types';
import { isPending } from './announce';
import { snoozeUntil } from './presets';
import { tagOf } from './reminderIndex';

export const ACTION_GAP_MS = 500;

export default function RemindersSection({ record }: { record: string | Rec }) {
  const state = appState.state.value;
  const today = appState.today.value;
  const now = appState.now.value;
  const rec = typeof record === 'string' ? state.recs.get(record) : record;
  const lastAction = useRef(0);
  if (!rec) return null;
  const entries = (Array.isArray(rec.reminders) ? rec.reminders : [])
    .filter((r: Reminder) => r.handled === undefined)
    .map((entry: Reminder) => ({ entry, at: effectiveMoment(rec, entry) }))
    .sort((a, b) => (a.at ?? '\uffff').localeCompare(b.at ?? '\uffff'));
  // Actions run one at a time; a second within 500 ms of the last is ignored.
  const once = (run: () => Promise<unknown>) => () => {
    if (Date.now() - lastAction.current < ACTION_GAP_MS) return;
    lastAction.current = Date.now();
    void run().finally(() => (lastAction.current = Date.now()));
  };
  return (
    <section class="reminders-section" aria-label="Reminders">
      <header>
        <span class="todo-count">{entries.length}</span>
        <button type="button" class="button" onClick={() => openSheet('reminder', { id: rec.id })}>
          Add reminder
        </button>
      </header>
      <ul>
        {entries.map(({ entry, at }) => {
          const fired = typeof entry.fired === 'string' && isPending({ tag: tagOf(rec.id, entry.key), id: rec.id, key: entry.key, rec, entry, fired: entry.fired }, now);
          const time = fired ? `Fired ${entry.fired!.slice(11, 16)}` : at ? dayAndTime(at.slice(0, 10), at.slice(11, 16), today) : '';
          const done = once(() => dispatch('reminder.handle', { id: rec.id, key: entry.key, at: clock.iso() }));
          return (
            <li key={entry.key} data-state={fired ? 'fired' : 'upcoming'}>
              <Icon name="bell" size={14} /> <span>{entry.label || 'Reminder'}</span> <span>{time}</span>
              <button type="button" class="button" onClick={done}>
                Done
              </button>
              <button
                type="button"
                class="icon-button"
                aria-label="More"
                onClick={(e) =>
                  openMenu(e.currentTarget as HTMLElement, [
                    { id: 'tomorrow', label: 'Tomorrow 09:00', run: once(() => dispatch('reminder.snooze', { id: rec.id, key: entry.key, until: snoozeUntil('tomorrow', clock.iso()) })) },
                    { id: 'next-week', label: 'Next week', run: once(() => dispatch('reminder.snooze', { id: rec.id, key: entry.key, until: snoozeUntil('next-week', clock.iso()) })) },
                    { separator: true },
                    { id: 'remove', label: 'Remove', run: once(() => dispatch('reminder.remove', { id: rec.id, key: entry.key })) },
                  ], { label: 'Reminder' })
                }
              >
                <Icon name="more" size={14} />
              </button>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
