// Reminder entries on any record but settings and folders: adding, removing,
// snoozing, firing (by the reminder rules), marking done, accepting.

import { isObject } from '../objects';
import type { Rec, Reminder } from '../types';
import { dueMoment, isDue } from './reminderRules';
import { cutTo, dayLabel, fullDateTime } from './texts';
import { argId, defineOp, NOTHING, OpError, type Args, type ReadContext } from './types';

function remindersOf(rec: Rec): Reminder[] {
  return rec.type !== 'settings' && Array.isArray(rec.reminders) ? rec.reminders : [];
}

/** The record that may carry reminders, or invalid "Reminders don't go on this". */
function mustOwner(ctx: ReadContext, args: Args): Rec {
  const rec = ctx.must(argId(args));
  if (rec.type === 'settings' || rec.type === 'folder') {
    throw new OpError('invalid', "Reminders don't go on this", 'id');
  }
  return rec;
}

/** The owner and its entry named by `key`, or not-found "Reminder not found". */
function mustEntry(ctx: ReadContext, args: Args): { rec: Rec; entry: Reminder; list: Reminder[] } {
  const rec = mustOwner(ctx, args);
  const list = remindersOf(rec);
  const entry = typeof args.key === 'string' ? list.find((r) => r.key === args.key) : undefined;
  if (!entry) throw new OpError('not-found', 'Reminder not found', 'key');
  return { rec, entry, list };
}

function replaced(list: Reminder[], key: string, entry: Reminder | undefined): Reminder[] | undefined {
  const next = entry ? list.map((r) => (r.key === key ? entry : r)) : list.filter((r) => r.key !== key);
  return next.length > 0 ? next : undefined;
}

/** The entry's label, else the record's title, else "Reminder". */
function reminderName(rec: Rec, entry: Reminder): string {
  if (typeof entry.label === 'string' && entry.label.trim()) return entry.label;
  return (typeof rec.title === 'string' && rec.title) || 'Reminder';
}

/** A moment argument, or the call's time. */
function momentOr(ctx: ReadContext, value: unknown): string {
  return fullDateTime(value) ?? ctx.now;
}

// ---------------------------------------------------------------- reminder.add

interface AddPlan {
  rec: Rec;
  entry: Reminder;
}

// When an entry comes due: exactly one of a date-time `at` or a whole-minute `offset`.
function whenOf(value: unknown): Omit<Reminder, 'key'> | undefined {
  if (!isObject(value)) return undefined;
  const hasAt = value.at !== undefined;
  const hasOffset = value.offset !== undefined;
  if (hasAt === hasOffset) return undefined;
  const entry: Omit<Reminder, 'key'> = {};
  if (hasAt) {
    const at = fullDateTime(value.at);
    if (!at) return undefined;
    entry.at = at;
  } else {
    // Offsets are whole minutes.
    if (!Number.isSafeInteger(value.offset)) return undefined;
    entry.offset = value.offset as number;
    if (value.from !== undefined) {
      if (value.from !== 'time' && value.from !== 'deadline') return undefined;
      entry.from = value.from;
    }
  }
  return entry;
}

export const reminderAdd = defineOp<AddPlan>({
  name: 'reminder.add', label: 'Remind', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const rec = mustOwner(ctx, args);
    const key = args.key;
    if (typeof key !== 'string' || key === '') throw new OpError('invalid', 'A reminder needs a key', 'key');
    const when = whenOf(args.entry);
    if (!when) throw new OpError('invalid', 'Pick when', 'entry');
    if (remindersOf(rec).some((r) => r.key === key)) throw new OpError('invalid', 'That reminder exists already', 'key');
    const entry: Reminder = { key, ...when };
    const label = isObject(args.entry) && typeof args.entry.label === 'string' ? cutTo(args.entry.label.trim(), 80) : '';
    if (label) entry.label = label;
    return { rec, entry };
  },
  exec(ctx, { rec, entry }) {
    ctx.patch(rec.id, { reminders: [...remindersOf(rec), entry] });
    ctx.log('reminder', rec.id, 'Added a reminder');
    const due = dueMoment(rec, entry);
    const parts = ['Added a reminder'];
    if (due) parts.push(`${dayLabel(due.slice(0, 10), ctx.today)} ${due.slice(11, 16)}`);
    parts.push(reminderName(rec, entry));
    return { toast: { text: parts.join(' · '), undo: false } };
  },
});

// ---------------------------------------------------------------- reminder.remove

export const reminderRemove = defineOp<{ rec: Rec; entry: Reminder; list: Reminder[] }>({
  name: 'reminder.remove', label: 'Remove reminder', mode: 'offline', undoable: true, bulk: false, ids: [],
  check: mustEntry,
  exec(ctx, { rec, entry, list }) {
    ctx.patch(rec.id, { reminders: replaced(list, entry.key, undefined) });
    ctx.log('reminder', rec.id, 'Removed a reminder');
    return { toast: { text: 'Removed the reminder', undo: false } };
  },
});

// ---------------------------------------------------------------- reminder.snooze

export const reminderSnooze = defineOp<{ rec: Rec; entry: Reminder; list: Reminder[]; until: string }>({
  name: 'reminder.snooze', label: 'Snooze', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const found = mustEntry(ctx, args);
    const until = fullDateTime(args.until);
    if (!until) throw new OpError('invalid', 'Pick when', 'until');
    return { ...found, until };
  },
  exec(ctx, { rec, entry, list, until }) {
    ctx.patch(rec.id, { reminders: replaced(list, entry.key, { ...entry, snoozed: until }) });
    const text = `Snoozed until ${dayLabel(until.slice(0, 10), ctx.today)} ${until.slice(11, 16)}`;
    ctx.log('snoozed', rec.id, text);
    return { toast: { text, undo: false } };
  },
});

// ---------------------------------------------------------------- reminder.fire

export const reminderFire = defineOp<{ rec: Rec; entry: Reminder; list: Reminder[]; at: string }>({
  name: 'reminder.fire', label: 'Reminder', mode: 'offline', undoable: false, bulk: false, ids: [],
  check(ctx, args) {
    const found = mustEntry(ctx, args);
    const at = momentOr(ctx, args.at);
    // Windows fire independently; only an entry still due on this state fires, so one never fires twice.
    if (!isDue(found.rec, found.entry, at)) return NOTHING;
    return { ...found, at };
  },
  exec(ctx, { rec, entry, list, at }) {
    const fired: Reminder = { ...entry, fired: at };
    delete fired.snoozed;
    ctx.patch(rec.id, { reminders: replaced(list, entry.key, fired) }, false);
    ctx.log('fired', rec.id, `Reminder fired at ${at.slice(11, 16)}`);
  },
});

// ---------------------------------------------------------------- reminder.handle

export const reminderHandle = defineOp<{ rec: Rec; entry: Reminder; list: Reminder[]; at: string }>({
  name: 'reminder.handle', label: 'Done', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const found = mustEntry(ctx, args);
    if (found.entry.handled !== undefined) return NOTHING;
    return { ...found, at: momentOr(ctx, args.at) };
  },
  exec(ctx, { rec, entry, list, at }) {
    ctx.patch(rec.id, { reminders: replaced(list, entry.key, { ...entry, handled: at }) });
    ctx.log('reminder', rec.id, 'Handled a reminder');
    return { toast: { text: `Done · ${reminderName(rec, entry)}`, undo: false } };
  },
});

// ---------------------------------------------------------------- reminder.accept

export const reminderAccept = defineOp<{ rec: Rec; list: Reminder[] }>({
  name: 'reminder.accept', label: 'Accept', mode: 'offline', undoable: true, bulk: false, ids: [],
  check(ctx, args) {
    const rec = mustOwner(ctx, args);
    const list = remindersOf(rec);
    return list.some((r) => r.accept === false) ? { rec, list } : NOTHING;
  },
  exec(ctx, { rec, list }) {
    ctx.patch(rec.id, {
      reminders: list.map((r) => {
        const { accept: _accept, ...rest } = r;
        return rest as Reminder;
      }),
    });
    ctx.log('accepted', rec.id, 'Accepted the reminder');
  },
});

