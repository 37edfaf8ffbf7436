// Settings › Keeping in touch: the switch that turns the assistance off.

import { appState } from '../../data/state/app';
import { assistOn, setAssist } from './prefs';

export function TouchSettings() {
  const on = assistOn();
  return (
    <section class="settings-section" aria-labelledby="settings-touch">
      <h2 id="settings-touch">Keeping in touch</h2>
      <div class="settings-row">
        <div class="settings-text">
          <span class="settings-label" id="settings-touch-label">
            Keep-in-touch assistance
          </span>
          <p class="settings-help" id="settings-touch-help">
            Offers to update Last in touch after an interaction, a keep-in-touch rhythm with the "Out of touch" filter,
            birthday and follow-up reminders, and birthdays in the calendar. Nothing changes without a click.
          </p>
        </div>
        <button
          type="button"
          role="switch"
          class="switch"
          aria-checked={on ? 'true' : 'false'}
          aria-labelledby="settings-touch-label"
          aria-describedby="settings-touch-help"
          disabled={!appState.ready.value}
          onClick={() => setAssist(!on)}
        >
          <span class="switch-thumb" aria-hidden="true" />
        </button>
      </div>
    </section>
  );
}
