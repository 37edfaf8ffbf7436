// Small workspaces and calls for operation tests.

import { buildState } from '../state/workspace';
import type { FolderRec, ItemRec, OpCall, OrgRec, PersonRec, Rec, WorkspaceState } from '../types';
import { definition } from './catalogue';
import { execute, executeNested, type ExecuteOptions } from './executor';
import { NOTHING, OpError, argId, argText, defineOp, type AnyOpDef, type Args, type OpResult } from './types';

export const NOW = '2026-03-10T09:30:00';
const SEEDED = '2026-01-01T00:00:00';

const stamps = { aliases: [], archived: null, created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual' };

export function stateOf(recs: readonly Rec[], bodies: Record<string, string> = {}, rev = 0): WorkspaceState {
  return buildState(recs, Object.entries(bodies), rev);
}

export const inbox: FolderRec = {
  id: 'folder:notes-inbox', type: 'folder', slug: 'notes-inbox', title: 'Vault', ...stamps,
  tree: 'notes', parent: null, dir: 'inbox', locked: true, role: 'inbox',
};

export const wikiTopics: FolderRec = {
  id: 'folder:wiki-topics', type: 'folder', slug: 'wiki-topics', title: 'Topics', ...stamps,
  tree: 'wiki', parent: null, dir: 'topics', locked: false, role: 'topics',
};

export function note(id: string, title: string, extra: Partial<ItemRec> = {}): ItemRec {
  return { id, type: 'item', slug: id.slice(id.indexOf(':') + 1), title, ...stamps, body: { folder: inbox.id }, ...extra };
}

export function todo(id: string, title: string, task: Partial<ItemRec['task']> = {}, extra: Partial<ItemRec> = {}): ItemRec {
  return {
    id, type: 'item', slug: id.slice(id.indexOf(':') + 1), title, ...stamps,
    task: { status: 'todo', done: null, ...task }, ...extra,
  };
}

export function person(id: string, title: string, extra: Partial<PersonRec> = {}): PersonRec {
  const slug = id.slice(id.indexOf(':') + 1);
  return { id, type: 'person', slug, title, ...stamps, folder: 'folder:wiki-people', handle: slug, tags: [], ...extra };
}

export function org(id: string, title: string, extra: Partial<OrgRec> = {}): OrgRec {
  const slug = id.slice(id.indexOf(':') + 1);
  return { id, type: 'org', slug, title, ...stamps, folder: 'folder:wiki-people', handle: slug, ...extra };
}

let counter = 0;

export function call(op: string, args: Args | unknown = {}, at = NOW): OpCall {
  counter++;
  return {
    opId: `01jtest${String(counter).padStart(19, '0')}`, op, args: args as Args, at,
    actor: { who: 'tovik', device: 'desk' },
  };
}

/** Runs calls one after another, keeping a journal for undo and redo. */
export class Session {
  readonly journal = new Map<string, OpResult>();
  constructor(public state: WorkspaceState, private readonly options: ExecuteOptions = { definitions }) {}

  run(op: string, args: Args = {}, at = NOW): OpResult {
    const out = execute(this.state, call(op, args, at), { ...this.options, journal: (id) => this.journal.get(id) });
    this.state = out.state;
    if (out.result.undoable) this.journal.set(out.result.txId, out.result);
    return out.result;
  }
}

// Small operations that exercise the executor without depending on the catalogue.
export const TEST_OPS: readonly AnyOpDef[] = [
  defineOp({
    name: 't.rename', label: 'Rename', mode: 'offline', undoable: true, bulk: false, ids: [],
    check(ctx, args) {
      const rec = ctx.must(argId(args));
      const title = argText(args, 'title');
      return title === rec.title ? NOTHING : { id: rec.id, old: rec.title, title };
    },
    exec(ctx, { id, old, title }) {
      ctx.patch(id, { title });
      ctx.log('renamed', id, `Renamed ${old} to ${title}`);
      return { toast: { text: `Renamed to ${title}`, undo: true }, nav: `#/x/${id}` };
    },
  }),
  defineOp({
    name: 't.patch', label: 'Edit', mode: 'offline', undoable: true, bulk: false, ids: [],
    exec(ctx, args) {
      ctx.patch(argId(args), args.fields as Args, args.stamp !== false);
    },
  }),
  defineOp({
    name: 't.put', label: 'Create', mode: 'offline', undoable: true, bulk: false, ids: ['id'],
    exec(ctx, args) {
      ctx.create(args.record as Rec);
      if (typeof args.body === 'string') ctx.setBody((args.record as Rec).id, args.body);
    },
  }),
  defineOp({
    name: 't.body', label: 'Edit', mode: 'offline', undoable: true, bulk: false, ids: [],
    exec(ctx, args) {
      ctx.setBody(ctx.must(argId(args)).id, (args.body as string | null) ?? null);
    },
  }),
  defineOp({
    name: 't.remove', label: 'Delete', mode: 'online', undoable: true, bulk: true, ids: [],
    exec(ctx, args) {
      ctx.remove(argId(args));
    },
  }),
  defineOp({
    name: 't.mark', label: 'Mark', mode: 'offline', undoable: true, bulk: true, ids: [],
    exec(ctx, args) {
      const rec = ctx.must(argId(args));
      ctx.patch(rec.id, { title: `${rec.title} ✓` });
      ctx.log('edited', rec.id, `Marked ${rec.title}`);
      return { toast: { text: 'Marked', undo: true } };
    },
  }),
  defineOp({
    name: 't.next', label: 'Copy', mode: 'offline', undoable: true, bulk: true, ids: ['nextId'],
    exec(ctx, args) {
      const rec = ctx.must(argId(args));
      ctx.create({ ...rec, id: argId(args, 'nextId') });
    },
  }),
  defineOp({ name: 't.single', label: 'Single', mode: 'offline', undoable: true, bulk: false, ids: [], exec() {} }),
  defineOp({ name: 't.final', label: 'Final', mode: 'offline', undoable: false, bulk: true, ids: [], exec() {} }),
  defineOp({ name: 't.cli', label: 'Script', mode: 'offline', undoable: true, bulk: true, ids: [], roles: ['cli'], exec() {} }),
  defineOp({ name: 't.guarded', label: 'Guarded', mode: 'offline', undoable: true, bulk: true, ids: [], protected: true, exec() {} }),
  defineOp({
    name: 't.nested', label: 'Several', mode: 'offline', undoable: true, bulk: false, ids: [],
    exec(ctx, args) {
      let last;
      for (const step of args.calls as { op: string; args: Args }[]) last = executeNested(ctx, step) ?? last;
      return last;
    },
  }),
  defineOp({
    name: 't.throw', label: 'Fail', mode: 'offline', undoable: true, bulk: false, ids: [],
    exec(ctx, args) {
      ctx.patch('note:a', { title: 'Half done' });
      if (args.kind === 'op') throw new OpError('conflict', 'Someone else was faster', 'title');
      if (args.kind === 'plain') throw new Error(argText(args, 'message'));
      throw 42;
    },
  }),
];

const testDefs = new Map(TEST_OPS.map((def) => [def.name, def]));
export const definitions = (name: string) => testDefs.get(name) ?? definition(name);
