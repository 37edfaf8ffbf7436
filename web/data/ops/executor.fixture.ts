// Small workspaces and calls for operation tests.

import { blobHash } from '../model/hash';
import type { FolderRec, ItemRec, OpCall, PersonRec, Rec, WorkspaceState } from '../types';
import { execute, type ExecuteOptions } from './executor';
import type { Args, OpResult } from './types';

export const NOW = '2026-03-10T09:30:00';
const SEEDED = '2026-01-01T00:00:00';

const stamps = { aliases: [], archived: null, created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual' };

export function stateOf(recs: readonly Rec[], bodies: Record<string, string> = {}, rev = 0): WorkspaceState {
  const entries = Object.entries(bodies);
  return {
    recs: new Map(recs.map((rec) => [rec.id, rec])),
    bodies: new Map(entries),
    etags: new Map(entries.map(([id, text]) => [id, blobHash(text)])),
    rev,
  };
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
  constructor(public state: WorkspaceState, private readonly options: ExecuteOptions = {}) {}

  run(op: string, args: Args = {}, at = NOW): OpResult {
    const out = execute(this.state, call(op, args, at), { ...this.options, journal: (id) => this.journal.get(id) });
    this.state = out.state;
    if (out.result.undoable) this.journal.set(out.result.txId, out.result);
    return out.result;
  }
}
