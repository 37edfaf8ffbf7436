// The offers under the interaction editor after a save: "Set Last in touch to
// <date>" and the follow-up buttons. Each button is one undoable change and
// shows only while its condition holds, so an Undo brings it back.

import { useMemo, useState } from 'preact/hooks';
import { readDetails } from '../../data/contact/details';
import { isNote } from '../../data/ops/contacts';
import { appState } from '../../data/state/app';
import type { ContactDetails, Interaction, WorkspaceState } from '../../data/types';
import { localDay } from '../listing';
import type { InteractionEditor } from '../panel/interactionEditor';
import { setContactDate, windowTouchPorts, type TouchPorts } from './actions';
import { assistOn } from './prefs';
import { offerAfterSave, shownOffer, type TouchOffer } from './suggestions';

export interface TouchOffersProps {
  editor: InteractionEditor;
  contactId: string;
  ports?: TouchPorts;
  /** The device-local date, as the follow-up filter reads it. */
  today?: () => string;
}

function detailsOf(state: WorkspaceState | null, id: string): ContactDetails | null {
  const rec = state?.recs.get(id);
  if (!isNote(rec)) return null;
  const read = readDetails(rec);
  return read.ok ? read.details : null;
}

export function TouchOffers({ editor, contactId, ports = windowTouchPorts, today = () => localDay() }: TouchOffersProps) {
  const saved: Interaction | null = editor.lastSaved.value;
  // Subscribes to workspace changes: an Undo elsewhere brings a button back.
  void appState.state.value;
  const state = ports.ws.state();
  // Made once per save, against the details as the save left them.
  const offer = useMemo<TouchOffer | null>(() => {
    const details = saved ? detailsOf(ports.ws.state(), contactId) : null;
    return saved && details ? offerAfterSave(contactId, details, saved.date) : null;
  }, [saved, contactId, ports]);
  const [dismissed, setDismissed] = useState<TouchOffer | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const details = detailsOf(state, contactId);
  if (!assistOn() || !offer || offer === dismissed || !details) return null;
  const shown = shownOffer(offer, details, today());
  if (shown.lastInTouch === null && shown.followUps.length === 0) return null;
  const apply = async (key: 'lastContact' | 'followUp', day: string) => {
    if (busy) return;
    setBusy(true);
    setError(await setContactDate(ports, contactId, key, day));
    setBusy(false);
  };
  return (
    <div class="touch-offers" role="group" aria-label="Keep in touch">
      {shown.lastInTouch !== null && (
        <button type="button" class="contact-secondary" disabled={busy} onClick={() => void apply('lastContact', shown.lastInTouch!)}>
          Set Last in touch to {shown.lastInTouch}
        </button>
      )}
      {shown.followUps.map((button) => (
        <button key={button.label} type="button" class="contact-secondary" disabled={busy} onClick={() => void apply('followUp', button.day)}>
          {button.label}
        </button>
      ))}
      <button type="button" class="contact-link-button" aria-label="Dismiss suggestions" onClick={() => setDismissed(offer)}>
        Not now
      </button>
      {error && (
        <p class="contact-error" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}
