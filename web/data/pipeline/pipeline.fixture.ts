// A small workspace, simple rules and test operations for pipeline tests.

import { blobHash } from '../model/hash';
import { execute } from '../ops/executor';
import { redo, undo } from '../ops/undo';
import { defineOp, OpError, type AnyOpDef, type Args } from '../ops/types';
import type { ActivityEntry, ItemRec, Rec, VaultDocument, WorkspaceState } from '../types';
import { checkShape } from './commit';
import type { VaultAccess, VaultPort } from './port';
import type { PipelineRules } from './rules';

const STAMP = '2026-01-01T00:00:00';

export function note(id: string, title: string, folder = 'folder:notes-inbox'): ItemRec {
  return {
    id, type: 'item', slug: id.split(':')[1]!, title, aliases: [], archived: null,
    created: STAMP, createdBy: 'manual', updated: STAMP, updatedBy: 'manual', body: { folder },
  };
}

export function folder(id: string, title: string): Rec {
  return {
    id, type: 'folder', slug: id.split(':')[1]!, title, aliases: [], archived: null, created: STAMP,
    createdBy: 'manual', updated: STAMP, updatedBy: 'manual', tree: 'notes', parent: null, dir: 'x', locked: false,
  } as Rec;
}

export function documentOf(recs: Rec[], bodies: [string, string][] = [], prefs: Record<string, unknown> = {}): VaultDocument {
  return {
    version: 2, recs, bodies, activity: [],
    meta: { schemaVersion: 4, seedVersion: 0, rev: 0, origin: 'baseline', writes: 0 }, prefs,
  };
}

/** Records fail their check when titled "BAD"; bodies must belong to a record. */
export const rules: PipelineRules = {
  checkDocument(document) {
    checkShape(document);
    const seen = new Set<string>();
    for (const rec of document.recs) {
      if (typeof rec?.id !== 'string' || seen.has(rec.id)) throw new Error('Invalid record');
      seen.add(rec.id);
      const problem = rules.recordProblem(rec);
      if (problem) throw new Error(problem);
    }
    for (const entry of document.bodies) {
      if (!Array.isArray(entry) || entry.length !== 2 || !seen.has(entry[0]) || typeof entry[1] !== 'string' || entry[1].length > 500_000) {
        throw new Error('Invalid body');
      }
    }
  },
  recordProblem(rec) {
    const r = rec as Rec;
    if (typeof r !== 'object' || r === null || typeof r.id !== 'string' || typeof r.type !== 'string' || typeof r.slug !== 'string') {
      return 'Invalid record';
    }
    return r.title === 'BAD' ? `Invalid record: title: bad (${r.id})` : null;
  },
  notebookProblem: (notebook) =>
    (notebook as { broken?: boolean }).broken ? 'Invalid notebook resources' : null,
  mergeActivity: (log, entries) => [...log, ...entries].slice(-5000),
  buildState(recs, bodies, rev): WorkspaceState {
    return {
      recs: new Map(recs.map((rec) => [rec.id, rec])),
      bodies: new Map(bodies.map(([id, text]) => [id, text])),
      etags: new Map(bodies.map(([id, text]) => [id, blobHash(text)])),
      rev,
    };
  },
};

const id = (args: Args) => String(args.id);

const testOps: AnyOpDef[] = [
  undo,
  redo,
  defineOp({
    name: 'test.rename', label: 'Rename', mode: 'offline', undoable: true, bulk: true, ids: [],
    exec(ctx, args) {
      const rec = ctx.must(id(args));
      ctx.patch(rec.id, { title: String(args.title) });
      ctx.log('renamed', rec.id, `Renamed ${rec.title} to ${String(args.title)}`);
      return { toast: { text: `Renamed ${String(args.title)}`, undo: true } };
    },
  }),
  defineOp({
    name: 'test.create', label: 'Create', mode: 'offline', undoable: true, bulk: false, ids: ['id'],
    exec(ctx, args) {
      const rec = note(id(args), String(args.title ?? 'New'), String(args.folder ?? 'folder:notes-inbox'));
      ctx.create({ ...rec, aliases: undefined, archived: undefined } as unknown as ItemRec);
      if (typeof args.body === 'string') ctx.setBody(rec.id, args.body);
      return { toast: { text: 'Created', undo: true }, nav: `#/notes/${rec.slug}` };
    },
  }),
  defineOp({
    name: 'test.delete', label: 'Delete', mode: 'online', undoable: true, bulk: true, ids: [],
    exec(ctx, args) {
      ctx.remove(ctx.must(id(args)).id);
      return { toast: { text: 'Deleted', undo: true } };
    },
  }),
  defineOp({
    name: 'body.set', label: 'Edit text', mode: 'offline', undoable: true, bulk: false, ids: [],
    exec(ctx, args) {
      ctx.setBody(ctx.must(id(args)).id, String(args.body));
    },
  }),
  defineOp({
    name: 'kesto.test.touch', label: 'Notebook', mode: 'offline', undoable: false, bulk: false, ids: [],
    exec() {},
  }),
  defineOp({
    name: 'test.fail', label: 'Fail', mode: 'offline', undoable: true, bulk: false, ids: [],
    exec() {
      throw new OpError('forbidden', 'Not allowed here.');
    },
  }),
];

const byName = new Map(testOps.map((def) => [def.name, def]));
export const definitions = (name: string) => byName.get(name);
export const runTestOp: typeof execute = (state, call, options) => execute(state, call, { ...options, definitions });

/** The vault as the backend sees it, keeping every saved text; `failWith` makes the next saves fail. */
export class FakeVault implements VaultPort {
  saved: string[] = [];
  failWith: string | null = null;
  access: VaultAccess = {
    enabled: () => false,
    run: (task) => task(),
    load: async () => null,
    changed: () => undefined,
  };
  async saveText(json: string | Uint8Array): Promise<void> {
    await Promise.resolve();
    if (this.failWith) throw new Error(this.failWith);
    this.saved.push(typeof json === 'string' ? json : new TextDecoder().decode(json));
  }
  last(): VaultDocument {
    return JSON.parse(this.saved.at(-1)!) as VaultDocument;
  }
}

export type { ActivityEntry };
