// The operation model: calls, results, errors, definitions and the context
// an operation runs in.
//
// How to write an operation
// -------------------------
// 1. Put it in the file of its domain (ops/items.ts, ops/todos.ts, …) as a
//    definition made with `defineOp`, and add it to the ordered list in
//    ops/catalogue.ts. Nothing registers itself on import.
// 2. `check(ctx, args)` reads only: it turns the untyped JSON arguments into
//    a typed plan, raising an OpError for each refusal in the documented
//    order, and returns NOTHING when the call would change nothing.
//    Validate everything you can here, before the first change.
// 3. `exec(ctx, plan)` does the work through the context's primitives
//    (create, patch, remove, restore, setBody, log, nested). The executor
//    diffs what was touched into net Changes, checks the item invariants and
//    the guards, and discards everything when anything throws — so exec
//    never has to undo its own half-done work.
// 4. Return the feedback: `{ toast: { text, undo: true }, nav }`, or nothing.
//    Activity goes through `ctx.log`; stamps, actors and times are filled in.
// 5. Read records through ctx.get/ctx.must/ctx.body: they see this call's
//    own writes and cost nothing. `ctx.state` is a real WorkspaceState for
//    the per-state indexes; after a write it is a new state whose indexes
//    are computed afresh, so read the indexes you need before writing.
// 6. A patch stamps `updated`; a record patched and set back within one call
//    is no change. To stamp a record on purpose without another change, pass
//    `updated` (and `updatedBy`) in the fields.
//
// A real, small example (item.rename):
//
//   export const itemRename = defineOp({
//     name: 'item.rename', label: 'Rename', mode: 'offline', undoable: true, bulk: false, ids: [],
//     check(ctx, args) {
//       const item = ctx.must(argId(args), 'item');  // not-found "item not found"
//       if (hasOutsideTime(item)) {
//         throw new OpError('forbidden', 'Events are read-only. Edit them in Google Calendar.', 'title');
//       }
//       const title = cleanName(argText(args, 'title'));
//       if (!title) throw new OpError('invalid', "Name can't be empty", 'title');
//       return title === item.title ? NOTHING : { item, title };
//     },
//     exec(ctx, { item, title }) {
//       ctx.patch(item.id, { title });
//       ctx.log('renamed', item.id, `Renamed ${item.title} to ${title}`);
//     },
//   });
//
// Generic calls never reach an operation unchanged when they address an
// item or a person's contact fields: prop.set, link and unlink are rewritten
// into todo.plan, link.set, rovivi.field.set … first (executorExpand.ts).
//
// Tests of an operation are pure: build a state (executor.fixture.ts:
// stateOf, Session), `execute(state, call)`, look at the result's changes,
// activity, toast and nav; refusals in one it.each table in check order with
// their exact messages.

import type {
  ActivityEntry, ActivityVerb, Actor, Change, DateTime, Day, FolderRec, ItemRec, OpCall, OrgRec,
  PersonRec, PlaceRec, ProjectRec, Rec, SettingsRec, TopicRec, WorkspaceState,
} from '../types';

export type { OpCall, Change, Actor } from '../types';

/** The untyped JSON arguments of a call. */
export type Args = Record<string, unknown>;

// ------------------------------------------------------------------ errors

export type OpErrorCode = 'invalid' | 'not-found' | 'forbidden' | 'conflict' | 'locked' | 'duplicate-title';

/** The failure of an operation; `message` is shown to the user unchanged. */
export class OpError extends Error {
  override readonly name = 'OpError';
  readonly code: OpErrorCode;
  /** The argument or record field at fault, where a form places the message. */
  readonly field: string | undefined;
  /** With duplicate-title: a free title the caller may offer instead. */
  readonly hint: string | undefined;

  constructor(code: OpErrorCode, message: string, field?: string, hint?: string) {
    super(message);
    this.code = code;
    this.field = field;
    this.hint = hint;
  }
}

export function isOpError(error: unknown): error is OpError {
  return error instanceof OpError;
}

// ------------------------------------------------------------------ results

export interface Toast {
  text: string;
  /** Offer Undo; kept only when the result is undoable. */
  undo: boolean;
  /** A short record name inside `text` that the toast may emphasise. */
  name?: string;
}

/** What an operation's exec returns: its feedback, if any. */
export interface OpOutcome {
  toast?: Toast;
  nav?: string;
}

export interface OpResult {
  txId: string;
  op: string;
  actor: Actor;
  at: DateTime;
  /** Records first, in the order first touched, then bodies. */
  changes: Change[];
  undoable: boolean;
  activity: ActivityEntry[];
  toast?: Toast;
  nav?: string;
  regenerate?: string[];
}

// ------------------------------------------------------------------ context

export interface OpEnv {
  /** The call's date-time. */
  now: DateTime;
  actor: Actor;
  /** Earlier undoable results by transaction id (the backend's journal). */
  journal: (txId: string) => OpResult | undefined;
}

/** Record types by the type name `must` is asked for. */
export interface RecByType {
  item: ItemRec;
  folder: FolderRec;
  person: PersonRec;
  org: OrgRec;
  place: PlaceRec;
  project: ProjectRec;
  topic: TopicRec;
  settings: SettingsRec;
}

/** What a check may do: read. */
export interface ReadContext {
  /** The working state, including this call's writes so far (rebuilt lazily after a write). */
  readonly state: WorkspaceState;
  readonly env: OpEnv;
  /** The actor name written to stamps and activity. */
  readonly who: string;
  readonly now: DateTime;
  /** The first 10 characters of `now`. */
  readonly today: Day;
  /** The record with exactly this id, as the call has left it so far. */
  get(id: string): Rec | undefined;
  /** The record, or not-found "<type> not found" ("Record not found" without a type). */
  must<T extends keyof RecByType>(id: string, type: T): RecByType[T];
  must(id: string): Rec;
  body(id: string): string | null;
  /** The id itself when a record has it, else the record whose `ids` holds it, else the text unchanged. */
  resolveId(id: string): string;
}

/** What exec may do: read and write. Every write is remembered for the net changes. */
export interface OpContext extends ReadContext {
  /**
   * Adds a record: invalid "<id> already exists" when the id or an id alias is
   * taken; fills aliases, archived, created(By), updated(By); drops undefined keys.
   */
  create<R extends Rec>(record: Omit<R, 'aliases' | 'archived' | 'created' | 'createdBy' | 'updated' | 'updatedBy'> &
    Partial<Pick<R, 'aliases' | 'archived'>>): R;
  /** Merges fields (undefined removes a field); stamps updated(By) unless `stamp` is false. */
  patch<R extends Rec>(id: string, fields: Partial<R> | Record<string, unknown>, stamp?: boolean): R;
  /** Removes the record and its body. */
  remove(id: string): void;
  /** Puts a record back exactly as given (and its body when given). */
  restore(record: Rec, body?: string | null): void;
  /** Sets (or with null removes) a body when it differs. */
  setBody(id: string, text: string | null): void;
  log(verb: ActivityVerb, subject: string, text: string): void;
  /** Runs another operation inside this one (see executeNested). */
  nested(op: string, args: Args): OpOutcome | undefined;
}

// ------------------------------------------------------------------ definitions

/** Returned by a check when the call would change nothing. */
export const NOTHING: unique symbol = Symbol('nothing to do');
export type Nothing = typeof NOTHING;

export type OpMode = 'offline' | 'online';
/** Callers: the desktop page, the command line, the reminder rules. */
export type OpRole = 'desktop' | 'cli' | 'rule';

export interface OpDef<P = Args> {
  /** Dotted lower-case name, unique in the catalogue. */
  readonly name: string;
  /** Short human name, used in bulk refusals. */
  readonly label: string;
  readonly mode: OpMode;
  readonly undoable: boolean;
  /** May run as a step of view.bulk / view.bulkOnline. */
  readonly bulk: boolean;
  /** Arguments that are fresh identifiers, filled in before submission. */
  readonly ids: readonly string[];
  /** Needs a confirmation of presence (always satisfied in this edition). */
  readonly protected?: boolean;
  /** Who may run it; both desktop and cli when absent. */
  readonly roles?: readonly OpRole[];
  /** Validates and plans without writing; NOTHING skips exec. Absent: exec gets the arguments. */
  readonly check?: (ctx: ReadContext, args: Args) => P | Nothing;
  readonly exec: (ctx: OpContext, plan: P) => OpOutcome | void;
}

/** A definition with its plan type erased, as the catalogue holds them. */
export type AnyOpDef = OpDef<any>;

/** Types a definition: the plan type flows from check to exec. */
export function defineOp<P = Args>(def: OpDef<P>): AnyOpDef {
  return def;
}

// ------------------------------------------------------------------ argument readers

/** The argument as a string, or the empty text when it is not one. */
export function argText(args: Args, key: string): string {
  const value = args[key];
  return typeof value === 'string' ? value : '';
}

/** The `id` argument (or another key), or the empty text: `must` then reports it missing. */
export function argId(args: Args, key = 'id'): string {
  return argText(args, key);
}

/** Runs of white space become one space, then trimmed. */
export function cleanName(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}
