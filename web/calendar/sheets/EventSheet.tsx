/** The item sheet of an event: header, add buttons for what it lacks, then time, todo, reminders, links and notes. */
import { useContext } from 'preact/hooks';
import { openPicker } from '../../core/overlays/pickers/store';
import { openSheet } from '../../core/overlays/sheets';
import { toast } from '../../core/overlays/toasts';
import { SheetDraft, type SheetProps } from '../../core/overlays/SheetHost';
import { SheetFrame } from '../../core/overlays/SheetFrame';
import { deleteRecord } from '../../core/recordPage/deleteFlow';
import { clock } from '../../data/clock';
import { newOpId } from '../../data/model/ids';
import { inbound } from '../../data/model/links';
import { route, title as recordTitle } from '../../data/model/naming';
import { eventView, noteView } from '../../data/model/views';
import { folderPathTitles } from '../../data/model/workspace';
import { dispatch, dispatchMany, undo } from '../../data/pipeline';
import { hasOutsideTime } from '../../data/records/item';
import { appState } from '../../data/state/app';
import type { EventView, ItemRec } from '../../data/types';
import RemindersSection from '../../todos/reminders/RemindersSection';
import { OwnTime, ReadOnlyTime } from './EventTimeSection';
import { isSheetDeleteKey } from './deleteKey';
import NewEventSheet from './NewEventSheet';
import { EVENT_REMINDER_PRESETS, eventPresetOf, presetCalls, type EventPresetKey } from './reminderPresets';

function setAttendees(event: EventView, attendees: string[]) {
  return dispatch('event.edit', { id: event.id, fields: { attendees } });
}

/** The Rovivi picker offers persons only: the link rules of events accept nothing else. */
function pickAttendee(event: EventView, anchor: HTMLElement): void {
  openPicker({
    kind: 'relation',
    label: 'Rovivi',
    to: ['person'],
    anchor,
    onpick: (id) => {
      if (!id) return;
      const has = event.attendees.includes(id);
      if (has) return void setAttendees(event, event.attendees.filter((a) => a !== id));
      // Our own toast names the person, in place of the generic one.
      void dispatch('event.edit', { id: event.id, fields: { attendees: [...event.attendees, id] } }, { quiet: true }).then((result) => {
        if (result) toast(`Linked ${recordTitle(appState.state.peek().recs.get(id))}`, { undo: () => void undo(result.txId) });
      });
    },
  });
}

function EventReminders({ item }: { item: ItemRec }) {
  const current = eventPresetOf(item.reminders);
  const choose = (key: EventPresetKey) => {
    if (key === 'custom') return openSheet('reminder', { id: item.id });
    const calls = presetCalls(item.id, item.reminders, key, newOpId());
    if (calls.length === 1) void dispatch(calls[0]!.op, calls[0]!.args);
    else if (calls.length > 1) void dispatchMany(calls, 'Reminder');
  };
  return (
    <section class="event-section" aria-label="Reminders">
      <label class="event-reminder">
        Reminder
        <select value={current} onChange={(e) => choose((e.currentTarget as HTMLSelectElement).value as EventPresetKey)}>
          {EVENT_REMINDER_PRESETS.map((p) => (
            <option key={p.key} value={p.key}>
              {p.label}
            </option>
          ))}
        </select>
      </label>
      <RemindersSection record={item} />
    </section>
  );
}

function NotFound({ close }: { close: () => void }) {
  return (
    <SheetFrame icon="calendar" title="Not found" onClose={close}>
      <p class="empty-note">This event is no longer in the calendar.</p>
    </SheetFrame>
  );
}

function EventItemSheet({ sheet }: SheetProps) {
  const draft = useContext(SheetDraft);
  const state = appState.state.value;
  const item = state.recs.get(sheet.args.id ?? '') as ItemRec | undefined;
  const event = eventView(item);
  if (!item || !event) return <NotFound close={draft.close} />;
  const readOnly = hasOutsideTime(item);
  const note = noteView(item);
  const about = (inbound(state).get(item.id) ?? []).filter((e) => e.rel === 'item.about').map((e) => state.recs.get(e.from)).filter((r) => !!r);
  const people = event.attendees.map((id) => state.recs.get(id)).filter((r) => !!r);
  const context = event.context ? state.recs.get(event.context) : undefined;

  const addNote = () =>
    item.time?.calendar
      ? dispatch('note.meeting', { eventId: item.id, id: `note:${newOpId()}` }, { nav: true })
      : dispatch('item.addFacet', { id: item.id, facet: 'body', value: { folder: 'folder:notes-inbox' } });
  const remove = () => void deleteRecord(item, route(item)).then(draft.close);
  const onKey = (e: KeyboardEvent) => {
    if (readOnly || !isSheetDeleteKey(e)) return;
    e.preventDefault();
    remove();
  };
  const meta = `Event · ${event.calendar} · ${readOnly ? 'read-only' : 'made in Zumo'}`;
  return (
    // The wrapper only hears keys; it adds no box around the frame.
    <div class="event-sheet" style={{ display: 'contents' }} onKeyDown={onKey}>
      <SheetFrame
        icon="calendar"
        title={event.title}
        onRename={readOnly ? undefined : (title) => title.trim() && title.trim() !== event.title && void dispatch('event.edit', { id: item.id, fields: { title } })}
        meta={meta}
        menuItems={readOnly ? [] : [{ id: 'delete', label: 'Delete…', kbd: 'Ctrl/⌘ Backspace', run: remove }]}
        onClose={draft.close}
      >
        <div class="event-add" role="group" aria-label="Add">
          {!item.task && (
            <button type="button" class="chip" onClick={() => void dispatch('item.addFacet', { id: item.id, facet: 'task', value: { status: 'todo', done: null } })}>
              Todo
            </button>
          )}
          {!item.body && !about.length && (
            <button type="button" class="chip" onClick={() => void addNote()}>
              Note
            </button>
          )}
          <button type="button" class="chip" onClick={() => openSheet('reminder', { id: item.id })}>
            Reminder
          </button>
          <button type="button" class="chip" onClick={(e) => pickAttendee(event, e.currentTarget as HTMLElement)}>
            Rovivi
          </button>
          <button
            type="button"
            class="chip"
            onClick={(e) =>
              openPicker({ kind: 'relation', label: 'Place/Project', to: ['place', 'project'], anchor: e.currentTarget as HTMLElement, onpick: (id) => void dispatch('event.edit', { id: item.id, fields: { context: id ?? '' } }) })
            }
          >
            Place/Project
          </button>
        </div>
        {readOnly ? <ReadOnlyTime event={event} item={item} /> : <OwnTime event={event} item={item} />}
        {item.task && (
          <section class="event-section" aria-label="Todo">
            <button
              type="button"
              class={item.task.done ? 'todo-check checked' : 'todo-check'}
              role="checkbox"
              aria-checked={!!item.task.done}
              aria-label={item.task.done ? 'Reopen' : 'Done'}
              onClick={() => void dispatch('todo.toggle', { id: item.id, at: clock.iso() })}
            />{' '}
            Todo
          </section>
        )}
        <EventReminders item={item} />
        {!readOnly && (people.length > 0 || context) && (
          <section class="event-section" aria-label="Links">
            <ul class="event-links">
              {people.map((p) => (
                <li key={p.id}>
                  <a href={route(p)}>{recordTitle(p)}</a>
                  <button type="button" class="link-button" onClick={() => void setAttendees(event, event.attendees.filter((a) => a !== p.id))}>
                    Unlink {recordTitle(p)}
                  </button>
                </li>
              ))}
              {context && (
                <li>
                  <a href={route(context)}>{recordTitle(context)}</a>
                  <button type="button" class="link-button" onClick={() => void dispatch('event.edit', { id: item.id, fields: { context: '' } })}>
                    Unlink {recordTitle(context)}
                  </button>
                </li>
              )}
            </ul>
          </section>
        )}
        {note && (
          <section class="event-section" aria-label="Note">
            <p class="event-hint">{folderPathTitles(state, note.folder).join(' › ')}</p>
            <a href={`#/notes/${encodeURIComponent(note.slug)}`}>{note.title}</a>
          </section>
        )}
        {about.length > 0 && (
          <section class="event-section" aria-label="Notes about this">
            <h3>Notes about this</h3>
            <ul>
              {about.map((rec) => (
                <li key={rec.id}>
                  <a href={route(rec)}>{recordTitle(rec)}</a>
                </li>
              ))}
            </ul>
          </section>
        )}
      </SheetFrame>
    </div>
  );
}

/** Sheet `event`: the new-event sheet with `new` = "1", else the event's item sheet. */
export default function EventSheet(props: SheetProps) {
  return props.sheet.args.new === '1' ? <NewEventSheet {...props} /> : <EventItemSheet {...props} />;
}
