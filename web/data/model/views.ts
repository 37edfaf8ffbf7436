// Flattened read-only views of items: todos, events and notes. Views are
// derived, never stored; each is built once per record object.

import { parse } from '../clock';
import { memo } from '../memo';
import type { EventView, ItemRec, NoteView, Rec, TodoView, WorkspaceState } from '../types';
import { DEFAULT_CALENDAR, hasFacet } from '../records/item';
import { idRest } from './ids';
import { itemsWithFacet } from './workspace';

const MINUTE = 60_000;

// Records are immutable, so a view can be cached on the record object.
const todoCache = new WeakMap<Rec, TodoView>();
const eventCache = new WeakMap<Rec, EventView>();
const noteCache = new WeakMap<Rec, NoteView>();

// A copy of the record without the given fields; the copy's own keys never
// reach a prototype (spread defines, it does not assign).
function without(rec: Rec, keys: readonly string[]): Record<string, unknown> {
  const copy: Record<string, unknown> = { ...rec };
  for (const key of keys) delete copy[key];
  return copy;
}

function defined<T extends Record<string, unknown>>(view: T): T {
  for (const key of Object.keys(view)) if (view[key] === undefined) delete view[key];
  return view;
}

function asItem(rec: Rec | null | undefined): ItemRec | null {
  return rec && rec.type === 'item' ? rec : null;
}

/** The todo view of an item with a task; null for anything else. */
export function todoView(rec: Rec | null | undefined): TodoView | null {
  const item = asItem(rec);
  if (!item || !item.task || !hasFacet(item, 'task')) return null;
  const cached = todoCache.get(item);
  if (cached) return cached;
  const { task, time, links } = item;
  const timed = time && !time.allDay && time.start.length > 10;
  const first = item.reminders?.[0];
  const view = defined({
    ...without(item, ['type', 'title', 'task', 'time', 'links', 'reminders', 'body']),
    type: 'todo',
    slug: idRest(item.id),
    title: null,
    text: item.title ?? '',
    done: task.done ?? null,
    status: task.status,
    rank: task.rank,
    deadline: task.deadline,
    repeat: task.repeat,
    project: links?.project,
    day: time ? time.start.slice(0, 10) : task.day,
    time: timed ? time.start.slice(11, 16) : undefined,
    duration:
      task.duration === undefined
        ? undefined
        : timed
          ? Math.round((parse(time.end) - parse(time.start)) / MINUTE)
          : task.duration,
    reminder: first
      ? first.at !== undefined
        ? { at: first.at }
        : first.offset !== undefined
          ? { offset: first.offset }
          : undefined
      : undefined,
    fired: first?.fired,
    snoozed: first?.snoozed,
    accept: first?.accept,
    context: links?.place ?? links?.project,
    rovivi: links?.rovivi ?? [],
    about: links?.about,
  }) as TodoView;
  todoCache.set(item, view);
  return view;
}

/** A todo's status for display: done when `done` is set, else doing/waiting, else todo. */
export function displayStatus(view: TodoView): 'todo' | 'doing' | 'waiting' | 'done' {
  if (view.done) return 'done';
  return view.status === 'doing' || view.status === 'waiting' ? view.status : 'todo';
}

/** The event view of an item with a time; null for anything else. */
export function eventView(rec: Rec | null | undefined): EventView | null {
  const item = asItem(rec);
  if (!item || !item.time || !hasFacet(item, 'time')) return null;
  const cached = eventCache.get(item);
  if (cached) return cached;
  const { time, links } = item;
  const view = defined({
    ...without(item, ['time', 'links', 'reminders', 'body', 'task']),
    type: 'event',
    start: time.start,
    end: time.end,
    allDay: time.allDay,
    calendar: time.calendar ?? DEFAULT_CALENDAR,
    attendees: links?.rovivi ?? [],
    source: time.source,
    uid: time.uid,
    location: time.location,
    description: time.description,
    context: links?.place ?? links?.project,
  }) as EventView;
  eventCache.set(item, view);
  return view;
}

// A meeting note attached to an event carries its own title and slug.
const isMeetingNote = (item: ItemRec) => item.body!.title != null || item.body!.slug != null;

/** The slug a note answers to, without building its view (an item with a body). */
export function noteSlug(item: ItemRec): string {
  return isMeetingNote(item) ? (item.body!.slug ?? item.slug) : item.slug;
}

/** The note view of an item with a body; null for anything else. */
export function noteView(rec: Rec | null | undefined): NoteView | null {
  const item = asItem(rec);
  if (!item || !item.body || !hasFacet(item, 'body')) return null;
  const cached = noteCache.get(item);
  if (cached) return cached;
  const { body, links } = item;
  const base = {
    ...without(item, ['body', 'time', 'task', 'links', 'reminders']),
    type: 'note',
    folder: body.folder,
    date: body.date,
  };
  const meeting = isMeetingNote(item);
  const view = defined(
    meeting
      ? { ...base, title: body.title ?? item.title, slug: noteSlug(item), aliases: [], ids: undefined, event: item.id }
      : { ...base, event: links?.about },
  ) as NoteView;
  noteCache.set(item, view);
  return view;
}

/** The todo views of every item with a task, in workspace order. */
export function todoViews(state: WorkspaceState): readonly TodoView[] {
  return memo(state, 'todoViews', () => itemsWithFacet(state, 'task').map((rec) => todoView(rec)!));
}

/** The event views of every item with a time, in workspace order. */
export function eventViews(state: WorkspaceState): readonly EventView[] {
  return memo(state, 'eventViews', () => itemsWithFacet(state, 'time').map((rec) => eventView(rec)!));
}

/** The note views of every item with a body, in workspace order. */
export function noteViews(state: WorkspaceState): readonly NoteView[] {
  return memo(state, 'noteViews', () => itemsWithFacet(state, 'body').map((rec) => noteView(rec)!));
}
