// Settings › Keeping in touch: the switch that turns the assistance off.

import { appState } from '../../data/state/app';
import { assistOn, setAssist } from './prefs';
import { SettingSwitch } from '../../core/settings/SettingSwitch';

export function TouchSettings() {
  const on = assistOn();
  return (
    <section class="settings-section" aria-labelledby="settings-touch">
      <h2 id="settings-touch">Keeping in touch</h2>
      <SettingSwitch
        id="settings-touch"
        label="Keep-in-touch assistance"
        help='Offers to update Last in touch after an interaction, a keep-in-touch rhythm with the "Out of touch" filter, birthday and follow-up reminders, and birthdays in the calendar. Nothing changes without a click.'
        on={on}
        disabled={!appState.ready.value}
        onToggle={() => setAssist(!on)}
      />
    </section>
  );
}
