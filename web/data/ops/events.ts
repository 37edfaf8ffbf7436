// Events and times: creating and editing events of this program, giving any
// item a time, and taking the time away again.

import { addDays, isDay, parse } from '../clock';
import { idRest } from '../model/ids';
import { isObject } from '../objects';
import { hasFacet, hasOutsideTime } from '../records/item';
import type { ItemRec, LinksFacet, Reminder, TimeFacet } from '../types';
import { cut48, dayLabel, whenLabel } from './texts';
import { ITEM_ID } from './todoShared';
import { argId, defineOp, NOTHING, OpError, type Args, type ReadContext } from './types';

const FROM_OUTSIDE = 'This event comes from Google Calendar. Change it there.';
const CLOCK = /^([01]\d|2[0-3]):([0-5]\d)$/;

function clockOf(value: unknown): string | undefined {
  if (typeof value !== 'string' || value.length < 16 || (value[10] !== 'T' && value[10] !== ' ')) return undefined;
  const time = value.slice(11, 16);
  return CLOCK.test(time) ? time : undefined;
}

function dayOf(value: unknown): string | undefined {
  return typeof value === 'string' && isDay(value.slice(0, 10)) ? value.slice(0, 10) : undefined;
}

/** The time rule of events: a real start day; all-day ranges of days, timed ones of HH:MM; the end after the start. */
export function eventRange(start: unknown, end: unknown, allDay: boolean): { start: string; end: string } {
  const startDay = dayOf(start);
  if (!startDay) throw new OpError('invalid', 'Pick a day', 'start');
  let range: { start: string; end: string };
  if (allDay) {
    range = { start: startDay, end: dayOf(end) ?? addDays(startDay, 1) };
  } else {
    const startTime = clockOf(start);
    const endDay = dayOf(end);
    const endTime = clockOf(end);
    if (!startTime || !endDay || !endTime) throw new OpError('invalid', 'Pick a start and an end time', 'start');
    range = { start: `${startDay}T${startTime}:00`, end: `${endDay}T${endTime}:00` };
  }
  if (range.end <= range.start) throw new OpError('invalid', 'The event must end after it starts', 'end');
  return range;
}

/** An event's context: a project or place id, else the refusal that names it. */
function contextLinks(ctx: ReadContext, value: unknown): Pick<LinksFacet, 'project' | 'place'> {
  const rec = typeof value === 'string' ? ctx.get(ctx.resolveId(value)) : undefined;
  if (rec?.type === 'project') return { project: rec.id };
  if (rec?.type === 'place') return { place: rec.id };
  throw new OpError(
    'invalid',
    `An event's context is a project or a place, and ${typeof value === 'string' ? value : JSON.stringify(value)} is neither. Link it under Rovivi or About instead.`,
    'context',
  );
}

function attendeesOf(ctx: ReadContext, value: unknown): string[] {
  const list = value === null || value === undefined ? [] : Array.isArray(value) ? value : [value];
  const people: string[] = [];
  for (const entry of list) {
    const rec = typeof entry === 'string' ? ctx.get(ctx.resolveId(entry)) : undefined;
    if (!rec) throw new OpError('invalid', 'Linked record not found', 'attendees');
    if (rec.type !== 'person') throw new OpError('invalid', "That can't be the rovivi", 'attendees');
    if (!people.includes(rec.id)) people.push(rec.id);
  }
  return people;
}

function trimmed(value: unknown): string | undefined {
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined;
}

function withoutEmpty(links: LinksFacet): LinksFacet | undefined {
  for (const key of Object.keys(links)) {
    const value = links[key];
    if (value === undefined || (Array.isArray(value) && value.length === 0)) delete links[key];
  }
  return Object.keys(links).length > 0 ? links : undefined;
}

/** The item with a time facet of this program, or not-found "Event not found" / forbidden for outside events. */
function mustOwnEvent(ctx: ReadContext, args: Args): ItemRec {
  const rec = ctx.get(argId(args));
  if (!rec || rec.type !== 'item' || !hasFacet(rec, 'time')) throw new OpError('not-found', 'Event not found', 'id');
  if (hasOutsideTime(rec)) throw new OpError('forbidden', FROM_OUTSIDE);
  return rec;
}

// ---------------------------------------------------------------- event.create

export const eventCreate = defineOp<ItemRec>({
  name: 'event.create', label: 'New event', mode: 'offline', undoable: true, bulk: false, ids: ['id'],
  check(ctx, args) {
    const id = argId(args);
    if (!ITEM_ID.test(id)) throw new OpError('invalid', 'Bad event id', 'id');
    const fields = isObject(args.fields) ? args.fields : {};
    const title = trimmed(fields.title);
    if (!title) throw new OpError('invalid', 'An event needs a title', 'title');
    const allDay = fields.allDay === true;
    const range = eventRange(fields.start, fields.end, allDay);
    const context = fields.context == null || fields.context === '' ? {} : contextLinks(ctx, fields.context);
    const rovivi = attendeesOf(ctx, fields.attendees);
    const time: TimeFacet = { ...range, allDay, calendar: 'Personal', source: 'zumo' };
    const location = trimmed(fields.location);
    const description = trimmed(fields.description);
    if (location) time.location = location;
    if (description) time.description = description;
    const event = { id, type: 'item', slug: idRest(id), title, time } as ItemRec;
    const links = withoutEmpty({ rovivi, ...context });
    if (links) event.links = links;
    return event;
  },
  exec(ctx, event) {
    ctx.create(event);
    const title = cut48(event.title);
    ctx.log('created', event.id, `Created ${title}`);
    return { toast: { text: `Created ${title} · ${whenLabel(event.time!.start, ctx.today)}`, undo: true } };
  },
});

// ---------------------------------------------------------------- event.edit

const EDIT_KEYS = ['title', 'start', 'end', 'allDay', 'location', 'description', 'context', 'attendees'] as const;

interface EditPlan {
  event: ItemRec;
  fields: Record<string, unknown>;
  renameOnly: boolean;
  title: string;
}

export const eventEdit = defineOp<EditPlan>({
  name: 'event.edit', label: 'Edit event', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const event = mustOwnEvent(ctx, args);
    const given = isObject(args.fields) ? args.fields : {};
    const keys = EDIT_KEYS.filter((key) => key in given);
    if (keys.length === 0) return NOTHING;
    const fields: Record<string, unknown> = {};
    let title = event.title;
    if ('title' in given) {
      const next = trimmed(given.title);
      if (!next) throw new OpError('invalid', 'An event needs a title', 'title');
      fields.title = title = next;
    }
    const current = event.time!;
    const time: TimeFacet = { ...current };
    if ('start' in given || 'end' in given || 'allDay' in given) {
      const allDay = typeof given.allDay === 'boolean' ? given.allDay : current.allDay;
      const switching = allDay !== current.allDay;
      const start = given.start ?? (!switching ? current.start : allDay ? current.start.slice(0, 10) : `${current.start.slice(0, 10)}T09:00:00`);
      const startDay = typeof start === 'string' ? start.slice(0, 10) : '';
      const end = given.end ?? (!switching ? current.end : allDay ? (isDay(startDay) ? addDays(startDay, 1) : '') : `${startDay}T10:00:00`);
      Object.assign(time, eventRange(start, end, allDay), { allDay });
    }
    for (const key of ['location', 'description'] as const) {
      if (!(key in given)) continue;
      const value = trimmed(given[key]);
      if (value) time[key] = value;
      else delete time[key];
    }
    fields.time = time;
    if ('context' in given || 'attendees' in given) {
      const links: LinksFacet = { ...(event.links ?? {}) };
      if ('context' in given) {
        delete links.project;
        delete links.place;
        if (given.context != null && given.context !== '') Object.assign(links, contextLinks(ctx, given.context));
      }
      if ('attendees' in given) links.rovivi = attendeesOf(ctx, given.attendees);
      fields.links = withoutEmpty(links);
    }
    return { event, fields, renameOnly: keys.length === 1 && keys[0] === 'title', title };
  },
  exec(ctx, { event, fields, renameOnly, title }) {
    ctx.patch(event.id, fields);
    const name = cut48(title || 'event');
    if (renameOnly) {
      ctx.log('edited', event.id, `Renamed to ${title}`);
      return { toast: { text: `Renamed to ${name}`, undo: true } };
    }
    ctx.log('edited', event.id, 'Changed the event');
    return { toast: { text: `Changed ${name}`, undo: true } };
  },
});

// ---------------------------------------------------------------- time.set

export const timeSet = defineOp<{ item: ItemRec; time: TimeFacet; task?: ItemRec['task']; had: boolean }>({
  name: 'time.set', label: 'Time', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const item = ctx.get(argId(args));
    if (!item || item.type !== 'item') throw new OpError('invalid', 'Only items have a time', 'id');
    if (hasOutsideTime(item)) throw new OpError('forbidden', FROM_OUTSIDE);
    const allDay = args.allDay === true;
    const range = eventRange(args.start, args.end, allDay);
    const had = hasFacet(item, 'time');
    const base: Partial<TimeFacet> = had
      ? item.time!
      : hasFacet(item, 'task') ? { source: 'zumo' } : { source: 'zumo', calendar: 'Personal' };
    const time = { ...base, ...range, allDay } as TimeFacet;
    let task = item.task;
    if (task && hasFacet(item, 'task')) {
      task = { ...task };
      delete task.day;
      if (!allDay) task.duration = Math.round((parse(range.end) - parse(range.start)) / 60_000);
    }
    return { item, time, task, had };
  },
  exec(ctx, { item, time, task, had }) {
    ctx.patch(item.id, task ? { time, task } : { time });
    const when = whenLabel(time.start, ctx.today);
    ctx.log('planned', item.id, `Set the time to ${when}`);
    const title = cut48(item.title);
    return { toast: { text: had ? `Moved ${title} · ${when}` : `Added a time to ${title} · ${when}`, undo: true } };
  },
});

// ---------------------------------------------------------------- time.clear

// Reminders relative to the time go with it; absolute ones, handled ones and
// those counted from the deadline stay.
function keptReminders(item: ItemRec): { kept: Reminder[]; dropped: boolean } {
  const list = Array.isArray(item.reminders) ? item.reminders : [];
  const kept = list.filter((r) => r.offset === undefined || r.handled !== undefined || r.from === 'deadline');
  return { kept, dropped: kept.length < list.length };
}

export const timeClear = defineOp<{ item: ItemRec; kept: Reminder[]; dropped: boolean }>({
  name: 'time.clear', label: 'Remove time', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const item = ctx.get(argId(args));
    if (!item) throw new OpError('not-found', 'Event not found', 'id');
    if (item.type !== 'item' || !hasFacet(item, 'time')) return NOTHING;
    if (hasOutsideTime(item)) throw new OpError('forbidden', FROM_OUTSIDE);
    const { kept, dropped } = keptReminders(item);
    if (!hasFacet(item, 'task') && !hasFacet(item, 'body') && kept.length === 0) {
      throw new OpError('invalid', 'The time is all this item has. Delete it instead.');
    }
    return { item, kept, dropped };
  },
  exec(ctx, { item, kept, dropped }) {
    const day = item.time!.start.slice(0, 10);
    const fields: Record<string, unknown> = { time: undefined, reminders: kept.length > 0 ? kept : undefined };
    const isTodo = hasFacet(item, 'task');
    if (isTodo) fields.task = { ...item.task!, day };
    ctx.patch(item.id, fields);
    ctx.log('unplanned', item.id, 'Removed the time');
    let where: string;
    if (isTodo) where = `${dropped ? '' : 'still a '}todo on ${dayLabel(day, ctx.today)}`;
    else if (hasFacet(item, 'body')) where = 'still in Notes';
    else where = 'still has its reminders';
    return { toast: { text: `Removed the time${dropped ? ' and its reminder' : ''} · ${where}`, undo: false } };
  },
});
