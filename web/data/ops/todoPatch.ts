// Todo operations edit an item through its todo view: a patch of view fields
// is mapped back onto the record's title, task, time, reminders and links.

import { addMinutes, parse } from '../clock';
import { withoutUndefined } from '../model/copy';
import { typeOfId } from '../model/ids';
import { todoView } from '../model/views';
import { hasOutsideTime } from '../records/item';
import type { ItemRec, LinksFacet, Reminder, TaskFacet, TaskStatus, TimeFacet, TodoView } from '../types';
import { moment } from './reminderRules';
import { OpError } from './types';

/** The todo-view fields an operation may patch; a key given as undefined clears the field. */
export type TodoPatch = Partial<Pick<TodoView,
  'text' | 'day' | 'time' | 'duration' | 'status' | 'done' | 'rank' | 'deadline' | 'repeat' |
  'reminder' | 'fired' | 'snoozed' | 'accept' | 'context' | 'project' | 'rovivi' | 'about'>>;

const WHEN = ['day', 'time', 'duration'] as const;
const TASK = [...WHEN, 'status', 'done', 'rank', 'deadline', 'repeat'] as const;
const REMINDER = ['reminder', 'fired', 'snoozed', 'accept'] as const;
const LINKS = ['context', 'project', 'rovivi', 'about'] as const;

function touches(patch: TodoPatch, keys: readonly string[]): boolean {
  return keys.some((key) => key in patch);
}

const defined = withoutUndefined;

// The length of a calendar event's timed span, in minutes.
function calendarSpan(time: TimeFacet | undefined): number | undefined {
  if (!time?.calendar || time.allDay || time.start.length <= 10) return undefined;
  const span = Math.round((parse(time.end) - parse(time.start)) / 60_000);
  return Number.isFinite(span) && span > 0 ? span : undefined;
}

function openStatus(status: TaskStatus | undefined): TaskStatus {
  return status === 'doing' || status === 'waiting' ? status : 'todo';
}

/** An empty todo view, for items that get their task now. */
function blankTodo(id: string): TodoView {
  return {
    id, type: 'todo', slug: '', title: null, text: '', done: null, status: 'todo', rovivi: [], aliases: [],
    archived: null, created: '', createdBy: '', updated: '', updatedBy: '',
  };
}

/**
 * The record fields (title, task, time, reminders, links) that a todo patch
 * sets on an item; a field mapped to undefined is to be removed.
 */
export function todoFields(item: ItemRec | undefined, patch: TodoPatch, id = item?.id ?? ''): Record<string, unknown> {
  const view = (item && todoView(item)) || blankTodo(id);
  const n: TodoView = { ...view, ...patch };
  const out: Record<string, unknown> = {};
  if ('text' in patch) out.title = n.text;
  const when = touches(patch, WHEN);
  if (when && item && hasOutsideTime(item)) {
    throw new OpError('forbidden', 'This event comes from Google Calendar. Change it there.');
  }
  if (touches(patch, TASK)) {
    out.task = defined<TaskFacet>({
      ...(item?.task ?? {}),
      status: n.done ? 'done' : openStatus(n.status),
      done: n.done ?? null,
      rank: n.rank,
      deadline: n.deadline,
      repeat: n.repeat,
      duration: n.duration,
      day: when ? (n.day && !n.time ? n.day : undefined) : item?.task?.day,
    });
  }
  if (when) {
    if (n.day && n.time) {
      const start = `${n.day}T${n.time}:00`;
      const length = n.duration ?? calendarSpan(item?.time) ?? 30;
      const base: Partial<TimeFacet> = item?.time ?? { source: 'zumo' };
      out.time = { ...base, start, end: addMinutes(start, length), allDay: false };
    } else {
      out.time = undefined;
    }
  }
  if (touches(patch, REMINDER)) {
    const list = Array.isArray(item?.reminders) ? item.reminders : [];
    const old = list[0];
    const rest = list.slice(1);
    let first: Reminder | undefined;
    if (n.reminder) {
      const absolute = 'at' in n.reminder;
      first = defined({
        key: old?.key ?? 'r1',
        at: 'at' in n.reminder ? moment(n.reminder.at) : undefined,
        offset: 'offset' in n.reminder ? n.reminder.offset : undefined,
        from: !absolute && old?.offset !== undefined ? old.from : undefined,
        label: old?.label,
        by: old?.by,
        fired: n.fired,
        snoozed: n.snoozed,
        accept: n.accept,
      });
    }
    const next = first ? [first, ...rest] : rest;
    out.reminders = next.length > 0 ? next : undefined;
  }
  if (touches(patch, LINKS)) {
    const context = n.context;
    const links: LinksFacet = defined({
      rovivi: n.rovivi && n.rovivi.length > 0 ? [...n.rovivi] : undefined,
      project: context && typeOfId(context) === 'project' ? context : n.project,
      place: context && typeOfId(context) === 'place' ? context : undefined,
      about: n.about,
    });
    out.links = Object.keys(links).length > 0 ? links : undefined;
  }
  return out;
}
