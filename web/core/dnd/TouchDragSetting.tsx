/** The settings row for `dnd.touch`: whether a finger may drag todos and events. */
import { pref, setPref } from '../workspace/data';
import { SettingSwitch } from '../settings/SettingSwitch';

export function TouchDragSetting() {
  const on = pref('dnd.touch') === true;
  return (
    <section class="settings-section" aria-labelledby="settings-touch-dragging">
      <h2 id="settings-touch-dragging">Touch</h2>
      <SettingSwitch
        id="settings-touch-drag"
        label="Drag with a finger"
        help={on ? 'A long press picks up a todo or an event; move it and let go to drop it.' : 'A long press opens the menu of a todo.'}
        on={on}
        onToggle={() => setPref('dnd.touch', on ? undefined : true)}
      />
    </section>
  );
}
