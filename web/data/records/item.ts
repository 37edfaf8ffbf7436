// The item record: todos, events, notes and contacts, told apart by facets.

import { isObject, own } from '../objects';
import type { FacetName, Rec } from '../types';
import { commonRule, reminderList } from './common';
import { fieldsOf } from './fields';
import {
  anyText, anything, bool, dateTime, day, integer, list, nullable, oneOf, problem,
  recordId, shape, text, type Rule,
} from './validate';

export const FACETS = ['task', 'time', 'body', 'links', 'reminders'] as const;
export const TASK_STATUSES = ['todo', 'doing', 'waiting', 'done'] as const;
export const REPEATS = ['daily', 'weekly', 'monthly', 'yearly'] as const;
/** Where a time facet came from; only "zumo" times are editable here. */
export const TIME_SOURCES = ['zumo', 'seed', 'ical', 'google'] as const;
export const DEFAULT_CALENDAR = 'Personal';

/** True when the record has the facet: the field exists and, for lists, is not empty. */
export function hasFacet(rec: Rec | null | undefined, facet: FacetName): boolean {
  if (!rec) return false;
  const value = own(fieldsOf(rec), facet);
  if (value === undefined || value === null) return false;
  // The settings record's `reminders` is an options object, not a reminder list.
  if (facet === 'reminders') return Array.isArray(value) && value.length > 0;
  return !Array.isArray(value) || value.length > 0;
}

/** "note" with a body, else "todo" with a task, else "event" with a time, else the type. */
export function kindOfItem(rec: Rec): string {
  if (rec.type !== 'item') return rec.type;
  if (hasFacet(rec, 'body')) return 'note';
  if (hasFacet(rec, 'task')) return 'todo';
  if (hasFacet(rec, 'time')) return 'event';
  return 'item';
}

/** The first present facet of body, task, time, reminders. */
export function firstFacet(rec: Rec): 'body' | 'task' | 'time' | 'reminders' | undefined {
  for (const facet of ['body', 'task', 'time', 'reminders'] as const) if (hasFacet(rec, facet)) return facet;
  return undefined;
}

/** True when the time facet came from outside and is read-only here. */
export function hasOutsideTime(rec: Rec): boolean {
  return rec.type === 'item' && isObject(rec.time) && own(rec.time, 'source') !== 'zumo';
}

const taskFields = shape({
  required: { status: oneOf(TASK_STATUSES), done: nullable(dateTime) },
  optional: {
    day,
    deadline: day,
    duration: integer(1),
    rank: text({ pattern: /^[0-9A-Za-z]{1,64}$/, form: 'must be 1 to 64 letters or digits' }),
    repeat: oneOf(REPEATS),
  },
});

const timeFields = shape({
  required: { start: dateTime, end: dateTime, allDay: bool, source: oneOf(TIME_SOURCES) },
  optional: { calendar: anyText, location: anyText, description: anyText, uid: anyText, gone: anything },
});

const bodyFields = shape({
  required: { folder: recordId },
  optional: {
    date: day,
    title: text({ min: 1, max: 2000 }),
    slug: text({ min: 1, max: 200 }),
    // Entries follow the note-property rules, checked with their own messages.
    properties: list(anything),
  },
});

const linkFields = shape({
  optional: { rovivi: list(recordId), project: recordId, place: recordId, about: recordId },
});

// Rules that join two facets.
const facetAgreement: Rule = (value, path, out) => {
  if (!isObject(value)) return;
  const task = own(value, 'task');
  const time = own(value, 'time');
  if (isObject(task)) {
    const done = own(task, 'done');
    if ((own(task, 'status') === 'done') !== (done !== null && done !== undefined)) {
      problem(out, 'task.done', 'status done must match done');
    }
    if (own(task, 'day') != null && isObject(time)) problem(out, 'task.day', 'only allowed without a time facet');
  }
  if (isObject(time) && own(time, 'allDay') === true) {
    for (const key of ['start', 'end']) {
      const edge = own(time, key);
      if (typeof edge === 'string' && edge.length !== 10) problem(out, `time.${key}`, 'must be a day for an all-day time');
    }
  }
};

const itemFields = shape({
  optional: { task: taskFields, time: timeFields, body: bodyFields, links: linkFields },
});

export const itemRules: Rule[] = [commonRule(text({ min: 1, max: 2000 }), reminderList), itemFields, facetAgreement];
