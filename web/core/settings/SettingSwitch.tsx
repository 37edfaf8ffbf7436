/** One settings row with a label, a help line and an on/off switch. */
import type { ComponentChildren } from 'preact';

interface SettingSwitchProps {
  id: string;
  label: string;
  help: ComponentChildren;
  on: boolean;
  disabled?: boolean;
  onToggle: () => void;
}

export function SettingSwitch({ id, label, help, on, disabled, onToggle }: SettingSwitchProps) {
  return (
    <div class="settings-row">
      <div class="settings-text">
        <span class="settings-label" id={`${id}-label`}>
          {label}
        </span>
        <p class="settings-help" id={`${id}-help`}>
          {help}
        </p>
      </div>
      <button
        type="button"
        role="switch"
        class="switch"
        aria-checked={on ? 'true' : 'false'}
        aria-labelledby={`${id}-label`}
        aria-describedby={`${id}-help`}
        disabled={disabled}
        onClick={onToggle}
      >
        <span class="switch-thumb" aria-hidden="true" />
      </button>
    </div>
  );
}
