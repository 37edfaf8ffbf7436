/** Beside the day grid: the day's note and what is due that day. */
import { weekdayDate } from '../../data/clock';
import { todoViews } from '../../data/model/views';
import { appState } from '../../data/state/app';
import { Icon } from '../../core/ui/Icon';
import { openDailyNote } from '../../notes/tree/actions';
import { notePreview } from './dayHubText';

export function DayHub({ day }: { day: string }) {
  const state = appState.state.value;
  const today = appState.today.value;
  const isToday = day === today;
  const note = state.recs.get(`note:${day}`);
  const lines = note ? notePreview(state.bodies.get(note.id) ?? '') : [];
  const due = todoViews(state).filter((t) => !t.done && !t.archived && t.deadline === day);
  return (
    <aside class="plan-hub" aria-label="Day">
      <section>
        <h3>{isToday ? "Today's note" : `Note · ${weekdayDate(day, today)}`}</h3>
        {note ? (
          <a class="plan-hub-note" href={`#/notes/${day}`}>
            {lines.length > 0 ? lines.map((line, i) => <p key={i}>{line}</p>) : <p class="empty-note">Empty so far</p>}
          </a>
        ) : (
          <button type="button" class="button" onClick={() => void openDailyNote(day)}>
            {isToday ? "Start today's note" : 'Start a note for this day'}
          </button>
        )}
      </section>
      <section>
        <h3>Due this day</h3>
        {due.length === 0 ? (
          <p class="empty-note">Nothing due.</p>
        ) : (
          <ul class="plan-hub-due">
            {due.map((t) => (
              <li key={t.id}>
                <a href={`#/todos/${encodeURIComponent(t.slug)}`}>
                  <Icon name="bell" size={12} /> {t.text}
                </a>
              </li>
            ))}
          </ul>
        )}
      </section>
    </aside>
  );
}
