/** The new-event sheet: title, day, all day or a start and end, location. */
import { useContext, useState } from 'preact/hooks';
import { openSheet } from '../../core/overlays/sheets';
import { SheetDraft, type SheetProps } from '../../core/overlays/SheetHost';
import { SheetFrame } from '../../core/overlays/SheetFrame';
import { isDay } from '../../data/clock';
import { newOpId } from '../../data/model/ids';
import { parseTime } from '../../data/parse';
import { dispatch } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import { DayField } from './DayField';
import { eventTimes, newEventDefaults, shiftEnd, type NewEventValues } from './newEventDefaults';

export default function NewEventSheet({ sheet }: SheetProps) {
  const draft = useContext(SheetDraft);
  const today = appState.today.value;
  const [values, setValues] = useState<NewEventValues>(() => newEventDefaults(sheet.args, today, appState.now.peek().slice(11, 16)));
  const [location, setLocation] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const set = (change: Partial<NewEventValues>) => setValues((v) => ({ ...v, ...change }));

  const readTime = (field: 'start' | 'end', input: HTMLInputElement) => {
    const parsed = parseTime(input.value);
    if (!parsed) {
      input.value = values[field];
      return;
    }
    if (field === 'start') set({ start: parsed, end: shiftEnd(values.start, values.end, parsed) });
    else set({ end: parsed });
  };

  const create = async () => {
    setBusy(true);
    const id = `event:${newOpId()}`;
    const fields: Record<string, unknown> = { title: values.title.trim(), ...eventTimes(values) };
    if (location.trim()) fields.location = location.trim();
    const result = await dispatch('event.create', { id, fields }, { onError: (e) => setError(e.message) });
    setBusy(false);
    if (result) openSheet('event', { id });
  };

  const blank = values.title.trim() === '' || !isDay(values.day);
  return (
    <SheetFrame icon="calendar" title="New event" onClose={draft.close} primary={{ label: 'Create event', run: () => void create(), disabled: blank, busy }} secondary={{ label: 'Cancel', run: draft.close }}>
      <div class="event-form">
        <label>
          Title
          <input value={values.title} placeholder="Dentist" autoFocus={!appState.phone.peek()} onInput={(e) => set({ title: (e.currentTarget as HTMLInputElement).value })} />
        </label>
        <DayField day={values.day} onPick={(day) => set({ day })} />
        <label class="event-check">
          <input type="checkbox" checked={values.allDay} onChange={(e) => set({ allDay: (e.currentTarget as HTMLInputElement).checked })} />
          All day
        </label>
        {!values.allDay && (
          <div class="event-times">
            <label>
              Starts
              <input key={`s${values.start}`} defaultValue={values.start} placeholder="10:00" onChange={(e) => readTime('start', e.currentTarget as HTMLInputElement)} />
            </label>
            <label>
              Ends
              <input key={`e${values.end}`} defaultValue={values.end} placeholder="11:00" onChange={(e) => readTime('end', e.currentTarget as HTMLInputElement)} />
            </label>
          </div>
        )}
        <label>
          Location
          <input value={location} placeholder="Optional" onInput={(e) => setLocation((e.currentTarget as HTMLInputElement).value)} />
        </label>
        {error && (
          <p class="error-line" role="alert">
            {error}
          </p>
        )}
      </div>
    </SheetFrame>
  );
}
