// Generic calls (prop.set, link, unlink, reminder.fire by todo) rewritten into
// the specific operations that guard items and contact fields, and the
// resolution of id aliases in arguments.

import { parse } from '../clock';
import { hasFacet, hasOutsideTime } from '../records/item';
import type { ItemRec, MultiValue, OrgRec, PersonRec, Rec } from '../types';
import { OpError, type Args, type ReadContext } from './types';

export interface Step {
  op: string;
  args: Args;
}

const RESOLVED_KEYS = ['id', 'from', 'to', 'todo', 'eventId'] as const;

/** Arguments with every id alias replaced by the id of the record it belongs to. */
export function resolveArgs(ctx: ReadContext, args: Args): Args {
  let out: Args | undefined;
  const set = (key: string, value: unknown) => {
    out ??= { ...args };
    out[key] = value;
  };
  for (const key of RESOLVED_KEYS) {
    const value = args[key];
    if (typeof value !== 'string') continue;
    const resolved = ctx.resolveId(value);
    if (resolved !== value) set(key, resolved);
  }
  if (Array.isArray(args.ids)) {
    const ids = args.ids.map((value) => (typeof value === 'string' ? ctx.resolveId(value) : value));
    if (ids.some((value, i) => value !== (args.ids as unknown[])[i])) set('ids', ids);
  }
  return out ?? args;
}

// ---------------------------------------------------------------- helpers

/** An item that todos, events and notes are made of. */
function liveItem(rec: Rec | undefined): ItemRec | undefined {
  if (!rec || rec.type !== 'item') return undefined;
  const hasOne = hasFacet(rec, 'task') || hasFacet(rec, 'time') || hasFacet(rec, 'body') || hasFacet(rec, 'reminders');
  return hasOne ? rec : undefined;
}

const blank = (value: unknown): boolean =>
  value === undefined || value === null || (typeof value === 'string' && value.trim() === '') ||
  (Array.isArray(value) && value.length === 0);

/** The value, or null when it is empty. */
const orNull = (value: unknown): unknown => (blank(value) ? null : value);

// The HH:MM of a timed time facet's start.
function clockTimeOf(item: ItemRec): string | null {
  const time = item.time;
  if (!time || time.allDay || typeof time.start !== 'string' || time.start.length < 16) return null;
  return time.start.slice(11, 16);
}

// The day a todo is on: its time's start day, else its task's day.
function dayOf(item: ItemRec): string | undefined {
  if (item.time && typeof item.time.start === 'string') return item.time.start.slice(0, 10);
  return typeof item.task?.day === 'string' ? item.task.day : undefined;
}

// A todo's duration as its view reads it: the timed span when it has a
// clock time, else the task's; none when the task names none.
function durationOf(item: ItemRec): number | undefined {
  const own = item.task?.duration;
  if (typeof own !== 'number') return undefined;
  if (clockTimeOf(item) && item.time) {
    // Whole minutes, as the todo shows them: a span with seconds must not become a fractional duration.
    const span = Math.round((parse(item.time.end) - parse(item.time.start)) / 60_000);
    if (Number.isFinite(span) && span > 0) return span;
  }
  return own;
}

const withDuration = (item: ItemRec, args: Args): Args => {
  const duration = durationOf(item);
  return duration === undefined ? args : { ...args, duration };
};

// A typed duration: numeric text becomes a number, anything else is left to
// the operation's own check.
function asNumber(value: unknown): unknown {
  if (typeof value === 'string' && value.trim() !== '' && Number.isFinite(Number(value))) return Number(value);
  return value;
}

// People are stored under the link key `rovivi`; a single id counts as a list of one.
function peopleValue(value: unknown): unknown {
  if (blank(value)) return null;
  return typeof value === 'string' ? [value] : value;
}

function notesInbox(ctx: ReadContext): string | undefined {
  const seeded = ctx.get('folder:notes-inbox');
  if (seeded?.type === 'folder' && seeded.tree === 'notes' && seeded.role === 'inbox') return seeded.id;
  for (const rec of ctx.state.recs.values()) {
    if (rec.type === 'folder' && rec.tree === 'notes' && rec.role === 'inbox') return rec.id;
  }
  return undefined;
}

// ---------------------------------------------------------------- contact fields

const LIST_OF_FIELD: Readonly<Record<string, 'emails' | 'phones' | 'addresses'>> = {
  email: 'emails', phone: 'phones', address: 'addresses',
};

// prop.set of email, phone or address on a person or org edits the primary entry of its list.
function expandContactField(rec: PersonRec | OrgRec, key: string, value: unknown): Step {
  const listKey = LIST_OF_FIELD[key]!;
  const list = rec[listKey];
  const current = Array.isArray(list) ? list : [];
  const text = typeof value === 'string' ? value.trim() : value == null ? '' : String(value).trim();
  let index = current.findIndex((entry) => entry?.pref === true);
  if (index < 0 && current.length > 0) index = 0;
  let next: MultiValue[];
  if (text === '') next = index < 0 ? current : current.filter((_, i) => i !== index);
  else if (index < 0) next = [{ value: text, pref: true }];
  else next = current.map((entry, i) => (i === index ? { ...entry, value: text } : entry));
  return { op: 'rovivi.field.set', args: { id: rec.id, key: listKey, value: next } };
}

// ---------------------------------------------------------------- items

const OUTSIDE_READ_ONLY_KEYS = new Set(['title', 'location', 'start', 'end']);

function expandItemProp(ctx: ReadContext, item: ItemRec, key: string, value: unknown, args: Args): Step[] {
  const id = item.id;
  if (hasOutsideTime(item) && OUTSIDE_READ_ONLY_KEYS.has(key)) {
    throw new OpError('forbidden', 'Events are read-only. Edit them in Google Calendar.', key);
  }
  switch (key) {
    case 'text':
      return [{ op: 'todo.edit', args: { id, text: value } }];
    case 'day':
      if (blank(value)) return [{ op: 'todo.unplan', args: { id } }];
      return [{ op: 'todo.plan', args: withDuration(item, { id, day: value, time: clockTimeOf(item) }) }];
    case 'time': {
      const day = dayOf(item);
      if (!day) throw new OpError('invalid', 'Set a day first', 'time');
      return [{ op: 'todo.plan', args: withDuration(item, { id, day, time: orNull(value) }) }];
    }
    case 'duration': {
      const time = clockTimeOf(item);
      if (time && !blank(value)) {
        return [{ op: 'todo.plan', args: { id, day: dayOf(item), time, duration: asNumber(value) } }];
      }
      return [{ op: 'task.set', args: { id, duration: blank(value) ? null : asNumber(value) } }];
    }
    case 'deadline':
    case 'repeat':
      return [{ op: 'task.set', args: { id, [key]: orNull(value) } }];
    case 'context':
      return [{ op: 'link.set', args: { id, context: orNull(value) } }];
    case 'people':
      return [{ op: 'link.set', args: { id, links: { rovivi: peopleValue(value) } } }];
    case 'about':
      return [{ op: 'link.set', args: { id, links: { about: orNull(value) } } }];
    case 'event':
      return [{ op: 'link.set', args: { id, links: { about: orNull(value) } } }];
    case 'notes': {
      const hasBody = hasFacet(item, 'body');
      if (blank(value)) return hasBody ? [{ op: 'item.removeFacet', args: { id, facet: 'body' } }] : [];
      if (hasBody) return [{ op: 'body.set', args: { id, body: value } }];
      return [{ op: 'item.addFacet', args: { id, facet: 'body', value: { folder: notesInbox(ctx) }, body: value } }];
    }
    default:
      return [{ op: 'prop.set', args }];
  }
}

function expandItemLink(item: ItemRec, op: 'link' | 'unlink', args: Args): Step[] {
  const id = item.id;
  const rel = args.rel === 'people' ? 'rovivi' : args.rel;
  const to = args.to;
  const linking = op === 'link';
  switch (rel) {
    case 'context':
      return [{ op: 'link.set', args: { id, context: linking ? orNull(to) : null } }];
    case 'rovivi': {
      const current = Array.isArray(item.links?.rovivi) ? item.links.rovivi : [];
      let next: unknown;
      if (linking) next = typeof to === 'string' && !current.includes(to) ? [...current, to] : current;
      else next = to === undefined || to === null ? null : current.filter((person) => person !== to);
      return [{ op: 'link.set', args: { id, links: { rovivi: orNull(next) } } }];
    }
    case 'project':
    case 'about':
    case 'event':
      if (rel === 'project' && linking && item.links?.project && !item.links.place && item.links.project !== to) {
        throw new OpError(
          'invalid', 'A todo has one project, and its context is another one. Change the context instead.', 'project');
      }
      return [{ op: 'link.set', args: { id, links: { [rel === 'event' ? 'about' : rel]: linking ? orNull(to) : null } } }];
    default:
      return [{ op, args: rel === args.rel ? args : { ...args, rel } }];
  }
}

function expandFire(item: ItemRec, args: Args): Step[] {
  const reminders = Array.isArray(item.reminders) ? item.reminders : [];
  const rest: Args = { ...args, id: item.id };
  delete rest.todo;
  if (reminders.length === 0) return [{ op: 'reminder.fire', args: { ...rest, key: 'r1' } }];
  const open = reminders.find((entry) => entry && entry.handled === undefined);
  return open ? [{ op: 'reminder.fire', args: { ...rest, key: open.key } }] : [];
}

/** The steps a call becomes: itself, unless it is a generic call on an item or on contact fields. */
export function expand(ctx: ReadContext, op: string, args: Args): Step[] {
  if (op === 'prop.set') {
    const rec = typeof args.id === 'string' ? ctx.get(args.id) : undefined;
    const key = args.key;
    if (rec && (rec.type === 'person' || rec.type === 'org') && typeof key === 'string' && key in LIST_OF_FIELD) {
      return [expandContactField(rec, key, args.value)];
    }
    const item = liveItem(rec);
    if (item && typeof key === 'string') return expandItemProp(ctx, item, key, args.value, args);
    return [{ op, args }];
  }
  if (op === 'link' || op === 'unlink') {
    const item = liveItem(typeof args.from === 'string' ? ctx.get(args.from) : undefined);
    return item ? expandItemLink(item, op, args) : [{ op, args }];
  }
  if (op === 'reminder.fire' && typeof args.todo === 'string') {
    const item = liveItem(ctx.get(args.todo));
    return item ? expandFire(item, args) : [{ op, args }];
  }
  return [{ op, args }];
}
