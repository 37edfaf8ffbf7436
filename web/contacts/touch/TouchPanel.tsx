// The contact panel's "Keep in touch" section: the rhythm, and the buttons that
// set ordinary reminders for the birthday and the follow-up.

import { useState } from 'preact/hooks';
import { readDetails } from '../../data/contact/details';
import { isNote } from '../../data/ops/contacts';
import { appState } from '../../data/state/app';
import { contactTitle } from '../listing';
import { addReminder, now as appNow, setRhythm, windowTouchPorts, type TouchPorts } from './actions';
import { assistOn } from './prefs';
import { birthdayReminder, followUpReminder, type ReminderPlan } from './reminderPlans';
import { isRhythm, readRhythm, RHYTHMS } from './rhythm';

export interface TouchPanelProps {
  contactId: string;
  idPrefix: string;
  ports?: TouchPorts;
  /** The application clock's date-time: reminders fire by it. */
  now?: () => string;
}

export function TouchPanel({ contactId, idPrefix, ports = windowTouchPorts, now = appNow }: TouchPanelProps) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  void appState.state.value;
  void appState.now.value;
  const rec = ports.ws.state()?.recs.get(contactId);
  if (!assistOn() || !isNote(rec)) return null;
  const read = readDetails(rec);
  const name = contactTitle(rec) ?? '';
  const at = now();
  const birthday = read.ok ? birthdayReminder(name, read.details.birthday, at) : null;
  const followUp = read.ok ? followUpReminder(name, read.details, at) : null;
  const rhythm = readRhythm(rec) ?? '';
  const act = async (work: () => Promise<string>) => {
    if (busy) return;
    setBusy(true);
    setError(await work());
    setBusy(false);
  };
  const remind = (plan: ReminderPlan | null) => plan && void act(() => addReminder(ports, contactId, plan));
  return (
    <section class="touch-panel" aria-label="Keep in touch">
      <div class="contact-field">
        <label for={`${idPrefix}-rhythm`}>Keep in touch</label>
        <select
          id={`${idPrefix}-rhythm`}
          class="contact-input"
          value={rhythm}
          disabled={busy}
          onChange={(event) => {
            const value = event.currentTarget.value;
            void act(() => setRhythm(ports, contactId, isRhythm(value) ? value : null));
          }}
        >
          {RHYTHMS.map((choice) => (
            <option key={choice.id} value={choice.id}>
              {choice.label}
            </option>
          ))}
        </select>
      </div>
      <div class="contact-actions">
        {[
          { label: 'Remind me on their birthday', plan: birthday, missing: 'Add a birthday first' },
          { label: 'Remind me to follow up', plan: followUp, missing: 'Set a follow-up date ahead first' },
        ].map(({ label, plan, missing }) => (
          <button key={label} type="button" class="contact-secondary" disabled={busy || !plan} title={plan ? undefined : missing} onClick={() => remind(plan)}>
            {label}
          </button>
        ))}
      </div>
      {error && (
        <p class="contact-error" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}
