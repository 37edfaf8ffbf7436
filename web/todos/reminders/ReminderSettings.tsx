/** Settings › Reminders: whether notifications show only "Reminder · HH:MM" (on by default). */
import { dispatch } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import { lockScreenSafe } from './run';
import { SettingSwitch } from '../../core/settings/SettingSwitch';

export function ReminderSettings() {
  const on = lockScreenSafe(appState.state.value);
  return (
    <section class="settings-section" aria-labelledby="settings-reminders">
      <h2 id="settings-reminders">Reminders</h2>
      <SettingSwitch
        id="settings-lock-screen"
        label="Hide reminder text in notifications"
        help='Notifications show only "Reminder" and the time, so nothing personal appears on a lock screen.'
        on={on}
        disabled={!appState.ready.value}
        onToggle={() => void dispatch('settings.set', { path: 'reminders.lockScreenSafe', value: !on })}
      />
    </section>
  );
}
