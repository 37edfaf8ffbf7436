// Todos: adding (from a quick-add line or fields), editing the text,
// completing and reopening (with the next occurrence of a repeating todo),
// and moving between statuses, positions and projects.

import { addDays, addMonths } from '../clock';
import { idRest, typeOfId } from '../model/ids';
import { uniqueSlug } from '../model/slugs';
import { slugify } from '../model/text';
import { folderByRole } from '../model/workspace';
import { todoView, displayStatus } from '../model/views';
import { isObject } from '../objects';
import { parseQuick, quickDirectory, type QuickParse } from '../parse';
import type { Day, ItemRec, Rec, Repeat, TaskStatus, TodoView } from '../types';
import { firstRank, isValidRank } from './ranks';
import { moment } from './reminderRules';
import { cut48, shortTodoName } from './texts';
import { todoFields, type TodoPatch } from './todoPatch';
import {
  addedText, checkDay, isClock, isDuration, isRepeat, isStatus, ITEM_ID, mustTodo, STATUS_LABELS, statusText,
} from './todoShared';
import { argId, defineOp, NOTHING, OpError, type OpContext, type ReadContext } from './types';

/** A call's `at` when it is a date-time, else the call's own time. */
function momentArg(ctx: ReadContext, value: unknown): string {
  return typeof value === 'string' && /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2})?$/.test(value) ? moment(value) : ctx.now;
}

function notesRoot(ctx: ReadContext): string | undefined {
  const inbox = folderByRole(ctx.state, 'inbox');
  return inbox?.tree === 'notes' ? inbox.id : undefined;
}

// ---------------------------------------------------------------- completing

function nextDay(day: Day, repeat: Repeat): Day {
  switch (repeat) {
    case 'daily': return addDays(day, 1);
    case 'weekly': return addDays(day, 7);
    case 'monthly': return addMonths(day, 1);
    case 'yearly': return addMonths(day, 12);
  }
}

// The next occurrence links to what the original was about: its own about
// when that names something else, else the original itself when it is a note.
function nextAbout(ctx: ReadContext, item: ItemRec, view: TodoView): string | undefined {
  const about = view.about ? ctx.get(view.about) : undefined;
  if (view.about && about && about.title !== view.text) return view.about;
  if (item.body) return item.id;
  return view.about;
}

/** Creates the next occurrence of a repeating todo that has just been completed. */
function createNext(ctx: OpContext, item: ItemRec, view: TodoView, nextId: unknown): void {
  if (!view.repeat || typeof nextId !== 'string' || !ITEM_ID.test(nextId)) return;
  if (ctx.get(nextId) || ctx.resolveId(nextId) !== nextId) return;
  const patch: TodoPatch = {
    text: view.text,
    status: 'todo',
    done: null,
    rank: view.rank,
    rovivi: view.rovivi,
    day: nextDay(view.day ?? ctx.today, view.repeat),
    time: view.time,
    duration: view.duration,
    reminder: view.reminder && 'offset' in view.reminder ? { offset: view.reminder.offset } : undefined,
    repeat: view.repeat,
    context: view.context,
    project: view.project,
    about: nextAbout(ctx, item, view),
  };
  ctx.create({ id: nextId, type: 'item', slug: idRest(nextId), ...todoFields(undefined, patch, nextId) } as ItemRec);
}

// ---------------------------------------------------------------- todo.add

interface TodoValues {
  text?: unknown;
  day?: unknown;
  time?: unknown;
  duration?: unknown;
  status?: unknown;
  rank?: unknown;
  deadline?: unknown;
  repeat?: unknown;
  reminder?: unknown;
  context?: unknown;
  project?: unknown;
  people?: unknown;
  about?: unknown;
  notes?: unknown;
}

function peopleOf(values: Record<string, unknown>): unknown[] {
  const people = values.people ?? values.rovivi;
  if (people === undefined || people === null) return [];
  return Array.isArray(people) ? people : [people];
}

// Defaults, then the parsed line, then explicit fields.
function mergeValues(defaults: Record<string, unknown>, parsed: QuickParse | undefined, fields: Record<string, unknown>): {
  values: TodoValues; explicitDuration: boolean;
} {
  const values: TodoValues = { ...defaults };
  let people = peopleOf(defaults);
  let explicitDuration = defaults.duration !== undefined && defaults.duration !== null;
  if (parsed) {
    values.text = parsed.title;
    if (parsed.context !== undefined) values.context = parsed.context;
    people = [...people, ...parsed.people];
    if (parsed.day !== undefined) {
      values.day = parsed.day;
      if (parsed.time === undefined) delete values.time;
    }
    if (parsed.time !== undefined) values.time = parsed.time;
    if (parsed.duration !== undefined) values.duration = parsed.duration;
    if (parsed.chips.some((chip) => chip.kind === 'duration')) explicitDuration = true;
    if (parsed.reminder !== undefined) values.reminder = parsed.reminder;
    if (parsed.deadline !== undefined) values.deadline = parsed.deadline;
    if (parsed.repeat !== undefined) values.repeat = parsed.repeat;
  }
  for (const [key, value] of Object.entries(fields)) {
    if (key === 'people' || key === 'rovivi') people = [...people, ...peopleOf(fields)];
    else (values as Record<string, unknown>)[key] = value;
  }
  if (fields.duration !== undefined && fields.duration !== null) explicitDuration = true;
  values.people = [...new Set(people)];
  return { values, explicitDuration };
}

function mustRecordOfType(ctx: ReadContext, id: unknown, types: readonly string[]): Rec | undefined {
  if (typeof id !== 'string') return undefined;
  const rec = ctx.get(ctx.resolveId(id));
  return rec && types.includes(rec.type) ? rec : undefined;
}

function linked(ctx: ReadContext, id: unknown): boolean {
  return typeof id === 'string' && ctx.get(ctx.resolveId(id)) !== undefined;
}

function reminderValue(value: unknown): TodoView['reminder'] | undefined {
  if (value === undefined || value === null) return undefined;
  if (isObject(value)) {
    const hasAt = typeof value.at === 'string';
    const hasOffset = value.offset !== undefined;
    if (hasAt && !hasOffset && /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2})?$/.test(value.at as string)) {
      return { at: moment(value.at as string) };
    }
    if (hasOffset && !hasAt && Number.isSafeInteger(value.offset)) return { offset: value.offset as number };
  }
  throw new OpError('invalid', 'Bad reminder', 'reminder');
}

interface AddPlan {
  id: string;
  patch: TodoPatch;
  notes?: string;
  explicitDuration: boolean;
}

export const todoAdd = defineOp<AddPlan>({
  name: 'todo.add', label: 'Add todo', mode: 'offline', undoable: true, bulk: false, ids: ['id'],
  check(ctx, args) {
    const id = argId(args);
    if (!ITEM_ID.test(id)) throw new OpError('invalid', 'Bad todo id', 'id');
    const parsed = typeof args.text === 'string' ? parseQuick(args.text, ctx.today, ctx.state) : undefined;
    const defaults = isObject(args.defaults) ? args.defaults : {};
    const fields = isObject(args.fields) ? args.fields : {};
    const { values, explicitDuration } = mergeValues(defaults, parsed, fields);

    const text = typeof values.text === 'string' ? values.text.trim() : '';
    if (!text) throw new OpError('invalid', "A todo can't be empty", 'text');
    let day = checkDay(values.day, 'Bad day', 'day');
    const status = values.status ?? 'todo';
    if (!isStatus(status)) throw new OpError('invalid', 'Bad status', 'status');
    let project: string | undefined;
    if (values.project !== undefined && values.project !== null) {
      const rec = mustRecordOfType(ctx, values.project, ['project']);
      if (!rec) throw new OpError('invalid', 'Pick a project', 'project');
      project = rec.id;
    }
    const time = values.time ?? undefined;
    if (time !== undefined && time !== null && !isClock(time)) throw new OpError('invalid', 'Bad time', 'time');
    let duration = values.duration ?? undefined;
    if (duration !== undefined && duration !== null && !isDuration(duration)) {
      throw new OpError('invalid', 'Bad duration', 'duration');
    }
    const deadline = checkDay(values.deadline, 'Bad day', 'deadline');
    const repeat = values.repeat ?? undefined;
    if (repeat !== undefined && repeat !== null && !isRepeat(repeat)) {
      throw new OpError('invalid', 'Choose one of daily, weekly, monthly, yearly', 'repeat');
    }
    // Context and people follow the link rules: a gone record is named as gone, not as the wrong kind.
    let context: string | undefined;
    if (values.context !== undefined && values.context !== null) {
      if (!linked(ctx, values.context)) throw new OpError('invalid', 'Linked record not found', 'context');
      const rec = mustRecordOfType(ctx, values.context, ['project', 'place']);
      if (!rec) throw new OpError('invalid', 'A context is a project or a place', 'context');
      context = rec.id;
    }
    const people: string[] = [];
    for (const person of values.people as unknown[]) {
      if (!linked(ctx, person)) throw new OpError('invalid', 'Linked record not found', 'people');
      const rec = mustRecordOfType(ctx, person, ['person']);
      if (!rec) throw new OpError('invalid', "That can't be the rovivi", 'people');
      if (!people.includes(rec.id)) people.push(rec.id);
    }
    let about: string | undefined;
    if (values.about !== undefined && values.about !== null) {
      const rec = typeof values.about === 'string' ? ctx.get(ctx.resolveId(values.about)) : undefined;
      if (!rec) throw new OpError('invalid', 'Linked record not found', 'about');
      about = rec.id;
    }
    const reminder = reminderValue(values.reminder);

    if (time && !day) day = ctx.today;
    if (time && !duration) duration = 30;
    // A reminder before the start counts from the todo's day: without one it could never come due.
    if (reminder && 'offset' in reminder && !day) throw new OpError('invalid', 'Needs a day', 'reminder');
    if (project && !context) context = project;
    if (isObject(args.fields) && args.fields.project != null && context && typeOfId(context) === 'project' &&
        context !== project) {
      throw new OpError(
        'invalid', 'A todo has one project, and its context names another one. Pick one of them.', 'project');
    }
    const rank = isValidRank(values.rank) ? values.rank : firstRank(ctx.state);
    const patch: TodoPatch = {
      text, status, done: status === 'done' ? ctx.now : null, rank, day, time: (time as string | undefined) ?? undefined,
      duration: (duration as number | undefined) ?? undefined, deadline, repeat: (repeat as Repeat | undefined) ?? undefined,
      reminder, context, project, rovivi: people, about,
    };
    const plan: AddPlan = { id, patch, explicitDuration };
    if (typeof values.notes === 'string' && values.notes.trim() !== '') plan.notes = values.notes;
    return plan;
  },
  exec(ctx, { id, patch, notes, explicitDuration }) {
    const fields = todoFields(undefined, patch, id);
    if (notes !== undefined) {
      const folder = notesRoot(ctx);
      if (!folder) throw new OpError('invalid', 'No folder to put it in', 'notes');
      const slug = uniqueSlug(ctx.state, 'item', slugify(patch.text ?? ''));
      ctx.create({ id, type: 'item', slug, ...fields, body: { folder } } as ItemRec);
      ctx.setBody(id, notes);
    } else {
      ctx.create({ id, type: 'item', slug: idRest(id), ...fields } as ItemRec);
    }
    const view = todoView(ctx.get(id))!;
    ctx.log('created', id, `Added ${cut48(view.text)}`);
    const { text, name } = addedText(ctx, view, explicitDuration);
    return { toast: { text, undo: true, name } };
  },
});

// ---------------------------------------------------------------- todo.edit

const MENTION = /(?<![\p{L}\p{N}_@.&/-])@([\p{L}\p{N}][\p{L}\p{N}-]{0,63})/gu;
const TAG = /(?<![\p{L}\p{N}_#&/-])#(\p{L}[\p{L}\p{N}-]{0,63})/gu;

function tokenKey(raw: string): string {
  return raw.toLowerCase().replace(/-+$/, '');
}

export const todoEdit = defineOp<{ item: ItemRec; patch: TodoPatch }>({
  name: 'todo.edit', label: 'Edit', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const { item, view } = mustTodo(ctx, args);
    let text = typeof args.text === 'string' ? args.text.trim() : '';
    if (!text) throw new OpError('invalid', "A todo can't be empty", 'text');
    const directory = quickDirectory(ctx.state);
    const people = [...view.rovivi];
    let found = false;
    for (const match of text.matchAll(MENTION)) {
      const id = directory.person(tokenKey(match[1] ?? ''));
      if (id && !people.includes(id)) {
        people.push(id);
        found = true;
      }
    }
    // The last tag that names a place or project becomes the context and leaves the text.
    let context: { id: string; start: number; end: number } | undefined;
    for (const match of text.matchAll(TAG)) {
      const id = directory.tag(tokenKey(match[1] ?? ''));
      if (id) {
        context = { id, start: match.index ?? 0, end: (match.index ?? 0) + match[0].length };
      }
    }
    if (context) text = (text.slice(0, context.start) + text.slice(context.end)).replace(/ {2,}/g, ' ').trim();
    if (text === view.text && !context && !found) return NOTHING;
    if (!text) throw new OpError('invalid', "A todo can't be empty", 'text');
    const patch: TodoPatch = { text };
    if (found) patch.rovivi = people;
    if (context) patch.context = context.id;
    return { item, patch };
  },
  exec(ctx, { item, patch }) {
    ctx.patch(item.id, todoFields(item, patch));
    ctx.log('edited', item.id, 'Edited the todo');
  },
});

// ---------------------------------------------------------------- todo.toggle

export const todoToggle = defineOp<{ item: ItemRec; view: TodoView; at: string; nextId: unknown }>({
  name: 'todo.toggle', label: 'Done', mode: 'offline', undoable: true, bulk: true, ids: ['nextId'],
  check(ctx, args) {
    const { item, view } = mustTodo(ctx, args);
    return { item, view, at: momentArg(ctx, args.at), nextId: args.nextId };
  },
  exec(ctx, { item, view, at, nextId }) {
    const name = shortTodoName(view.text);
    if (view.done) {
      ctx.patch(item.id, todoFields(item, { done: null, status: 'todo' }));
      ctx.log('reopened', item.id, `Reopened ${cut48(view.text)}`);
      return { toast: { text: `Reopened ${name}`, undo: true, name } };
    }
    ctx.patch(item.id, todoFields(item, { done: at, status: 'done' }));
    createNext(ctx, item, view, nextId);
    ctx.log('done', item.id, `Completed ${cut48(view.text)}`);
    return { toast: { text: `Done · ${name}`, undo: true, name } };
  },
});

// ---------------------------------------------------------------- todo.move

interface MovePlan {
  item: ItemRec;
  view: TodoView;
  status?: TaskStatus;
  rank?: string;
  project?: { id: string | undefined; title: string };
  at: string;
  nextId: unknown;
}

export const todoMove = defineOp<MovePlan>({
  name: 'todo.move', label: 'Move', mode: 'offline', undoable: true, bulk: true, ids: ['nextId'],
  check(ctx, args) {
    const { item, view } = mustTodo(ctx, args);
    if (args.rank !== undefined && !isValidRank(args.rank)) throw new OpError('invalid', 'Bad position', 'rank');
    if (args.status !== undefined && !isStatus(args.status)) throw new OpError('invalid', 'Pick a status', 'status');
    let project: MovePlan['project'];
    if (args.project !== undefined) {
      if (args.project === null || args.project === '') project = { id: undefined, title: 'No project' };
      else {
        const rec = mustRecordOfType(ctx, args.project, ['project']);
        if (!rec) throw new OpError('invalid', 'Pick a project', 'project');
        project = { id: rec.id, title: rec.title ?? rec.slug };
      }
    }
    const plan: MovePlan = { item, view, at: momentArg(ctx, args.at), nextId: args.nextId };
    if (isStatus(args.status) && args.status !== displayStatus(view)) plan.status = args.status;
    if (isValidRank(args.rank) && args.rank !== view.rank) plan.rank = args.rank;
    if (project && project.id !== view.project) plan.project = project;
    if (!plan.status && !plan.rank && !plan.project) return NOTHING;
    return plan;
  },
  exec(ctx, { item, view, status, rank, project, at, nextId }) {
    const patch: TodoPatch = {};
    if (status === 'done') Object.assign(patch, { done: at, status });
    else if (status) Object.assign(patch, { done: null, status });
    if (rank) patch.rank = rank;
    if (project) {
      patch.project = project.id;
      if (!view.context || typeOfId(view.context) === 'project') patch.context = project.id;
    }
    ctx.patch(item.id, todoFields(item, patch));
    if (status === 'done') createNext(ctx, item, todoView(ctx.get(item.id)) ?? view, nextId);
    const name = shortTodoName(view.text);
    if (project) {
      ctx.log('moved', item.id, 'Changed the project');
      return { toast: { text: `Moved ${name} to ${project.title}`, undo: false, name } };
    }
    if (status) {
      ctx.log('moved', item.id, `Moved to ${STATUS_LABELS[status]}`);
      return { toast: { text: statusText(name, displayStatus(view), status), undo: false, name } };
    }
    ctx.log('moved', item.id, 'Moved');
    return undefined;
  },
});

