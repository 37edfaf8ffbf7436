/** The settings row for `dnd.touch`: whether a finger may drag todos and events. */
import { pref, setPref } from '../workspace/data';

export function TouchDragSetting() {
  const on = pref('dnd.touch') === true;
  return (
    <section class="settings-section" aria-labelledby="settings-touch">
      <h2 id="settings-touch">Touch</h2>
      <div class="settings-row">
        <div class="settings-text">
          <span class="settings-label" id="settings-touch-drag-label">
            Drag with a finger
          </span>
          <p class="settings-help" id="settings-touch-drag-help">
            {on ? 'A long press picks up a todo or an event; move it and let go to drop it.' : 'A long press opens the menu of a todo.'}
          </p>
        </div>
        <button
          type="button"
          role="switch"
          class="switch"
          aria-checked={on ? 'true' : 'false'}
          aria-labelledby="settings-touch-drag-label"
          aria-describedby="settings-touch-drag-help"
          onClick={() => setPref('dnd.touch', on ? undefined : true)}
        >
          <span class="switch-thumb" aria-hidden="true" />
        </button>
      </div>
    </section>
  );
}
