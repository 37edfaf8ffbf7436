/** The "Time" section of an event's sheet: editable for this app's events, a summary for others. */
import { useState } from 'preact/hooks';
import { weekdayDate } from '../../data/clock';
import { title as recordTitle } from '../../data/model/naming';
import { parseTime } from '../../data/parse';
import { dispatch } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import { DayField } from './DayField';
import type { EventView, ItemRec } from '../../data/types';
import { calendarColor } from '../timeline/eventItems';
import { movedToDay, whenText, withEnd, withStart } from './eventTime';

const GONE = 'Google Calendar no longer lists this event (cancelled, or moved more than 4 months out).';
const HINT = 'Its time comes from Google Calendar. Change it there; the todo, note and reminders you add here stay in Zumo.';

export function ReadOnlyTime({ event, item }: { event: EventView; item: ItemRec }) {
  const state = appState.state.value;
  const today = appState.today.value;
  const context = event.context ? state.recs.get(event.context) : undefined;
  return (
    <section class="event-section" aria-label="Time">
      <dl class="event-facts">
        <dt>When</dt>
        <dd>{whenText(event, (d) => weekdayDate(d, today))}</dd>
        <dt>Calendar</dt>
        <dd>
          <span class={`color-square color-${calendarColor(event.calendar)}`} /> {event.calendar}
        </dd>
        {event.location && (
          <>
            <dt>Location</dt>
            <dd>{event.location}</dd>
          </>
        )}
        {event.attendees.length > 0 && (
          <>
            <dt>Attendees</dt>
            <dd>
              {event.attendees.map((id) => (
                <a key={id} href={`#/people/${encodeURIComponent(state.recs.get(id)?.slug ?? '')}`}>
                  {state.recs.get(id) ? recordTitle(state.recs.get(id)!) : id}
                </a>
              ))}
            </dd>
          </>
        )}
        {context && (
          <>
            <dt>Context</dt>
            <dd>{recordTitle(context)}</dd>
          </>
        )}
      </dl>
      {item.time?.gone !== undefined && <p class="event-notice">{GONE}</p>}
      {event.description && <p class="event-description">{event.description}</p>}
      <a class="button" href={`https://calendar.google.com/calendar/r/day/${event.start.slice(0, 10).replace(/-/g, '/')}`} target="_blank" rel="noreferrer">
        Open in Google Calendar
      </a>
      <p class="event-hint">{HINT}</p>
    </section>
  );
}

export function OwnTime({ event, item }: { event: EventView; item: ItemRec }) {
  const today = appState.today.value;
  const [error, setError] = useState('');
  const edit = (fields: Record<string, unknown>) => {
    setError('');
    return dispatch('event.edit', { id: event.id, fields }, { onError: (e) => setError(e.message) });
  };
  const readClock = (input: HTMLInputElement, previous: string, apply: (clock: string) => Record<string, unknown>) => {
    const clock = parseTime(input.value);
    if (!clock) {
      input.value = previous;
      return;
    }
    if (clock !== previous) void edit(apply(clock));
  };
  const canClear = !!item.task || !!item.body;
  return (
    <section class="event-section" aria-label="Time">
      <header class="event-section-head">
        <h3>Time</h3>
        {canClear && (
          <button type="button" class="button" onClick={() => void dispatch('time.clear', { id: event.id })}>
            Remove time
          </button>
        )}
      </header>
      <div class="event-form">
        <DayField day={event.start.slice(0, 10)} onPick={(day) => void edit(movedToDay(event, day))} />
        <label class="event-check">
          <input type="checkbox" role="switch" checked={event.allDay} onChange={(e) => void edit({ allDay: (e.currentTarget as HTMLInputElement).checked })} />
          All day
        </label>
        {!event.allDay && (
          <div class="event-times" role="group" aria-label="Time">
            <label>
              Starts
              <input key={`s${event.start}`} defaultValue={event.start.slice(11, 16)} onChange={(e) => readClock(e.currentTarget as HTMLInputElement, event.start.slice(11, 16), (c) => withStart(event, c))} />
            </label>
            <span aria-hidden="true">–</span>
            <label>
              Ends
              <input key={`e${event.end}`} defaultValue={event.end.slice(11, 16)} onChange={(e) => readClock(e.currentTarget as HTMLInputElement, event.end.slice(11, 16), (c) => withEnd(event, c))} />
            </label>
          </div>
        )}
        <label>
          Location
          <input key={`l${event.location ?? ''}`} defaultValue={event.location ?? ''} placeholder="Add a place" onChange={(e) => void edit({ location: (e.currentTarget as HTMLInputElement).value })} />
        </label>
        <p class="event-calendar">
          Calendar <span class={`color-square color-${calendarColor(event.calendar)}`} /> {event.calendar} · Zumo
        </p>
        {error && (
          <p class="error-line" role="alert">
            {error}
          </p>
        )}
      </div>
    </section>
  );
}
