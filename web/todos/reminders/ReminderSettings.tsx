/** Settings › Reminders: whether notifications show only "Reminder · HH:MM" (on by default). */
import { dispatch } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import { lockScreenSafe } from './run';

export function ReminderSettings() {
  const on = lockScreenSafe(appState.state.value);
  return (
    <section class="settings-section" aria-labelledby="settings-reminders">
      <h2 id="settings-reminders">Reminders</h2>
      <div class="settings-row">
        <div class="settings-text">
          <span class="settings-label" id="settings-lock-screen-label">
            Hide reminder text in notifications
          </span>
          <p class="settings-help" id="settings-lock-screen-help">
            Notifications show only "Reminder" and the time, so nothing personal appears on a lock screen.
          </p>
        </div>
        <button
          type="button"
          role="switch"
          class="switch"
          aria-checked={on ? 'true' : 'false'}
          aria-labelledby="settings-lock-screen-label"
          aria-describedby="settings-lock-screen-help"
          disabled={!appState.ready.value}
          onClick={() => void dispatch('settings.set', { path: 'reminders.lockScreenSafe', value: !on })}
        >
          <span class="switch-thumb" aria-hidden="true" />
        </button>
      </div>
    </section>
  );
}
