import { describe, expect, it } from 'vitest';
import { blobHash } from '../model/hash';
import { seededRandom, type SeededRandom } from '../testing/random';
import type { WorkspaceState } from '../types';
import { definition } from './catalogue';
import { Session, TEST_OPS, inbox, note, stateOf, todo } from './executor.fixture';
import { defineOp, type Args, type OpResult } from './types';

// Records and bodies without the stamps, which undo sets to its own time.
function content(state: WorkspaceState) {
  const recs = [...state.recs.values()].map(({ updated: _u, updatedBy: _b, ...rest }) => rest).sort((a, b) => a.id.localeCompare(b.id));
  const bodies = [...state.bodies.entries()].sort(([a], [b]) => a.localeCompare(b));
  return { recs, bodies };
}

// Fails the call when the working state, built incrementally inside it,
// differs from what its reads say or carries a stale etag.
const mismatches: string[] = [];
const probe = defineOp({
  name: 't.probe', label: 'Probe', mode: 'offline', undoable: true, bulk: true, ids: [],
  exec(ctx) {
    const state = ctx.state;
    for (const [id, rec] of state.recs) if (ctx.get(id) !== rec) mismatches.push(`rec ${id}`);
    for (const [id, text] of state.bodies) {
      if (ctx.body(id) !== text) mismatches.push(`body ${id}`);
      if (state.etags.get(id) !== blobHash(text)) mismatches.push(`etag ${id}`);
    }
    if (state.etags.size !== state.bodies.size) mismatches.push('etag count');
  },
});
const defs = new Map([...TEST_OPS, probe].map((def) => [def.name, def]));
const definitions = (name: string) => defs.get(name) ?? definition(name);

const IDS = ['note:1', 'note:2', 'note:3', 'note:4', 'todo:1', 'todo:2'];
const TITLES = ['Plan', 'Plans', 'Ana', 'Meeting'];

function randomCall(r: SeededRandom, state: WorkspaceState): { op: string; args: Args } {
  const existing = IDS.filter((id) => state.recs.has(id));
  const absent = IDS.filter((id) => !state.recs.has(id) && id.startsWith('note:'));
  const some = () => r.pick(existing.length ? existing : IDS);
  switch (r.int(7)) {
    case 0:
      return { op: 't.rename', args: { id: some(), title: r.pick(TITLES) } };
    case 1: {
      const id = some();
      const fields: Args = r.next() < 0.5
        ? { color: r.pick(['blue', 'red', undefined]) }
        : { reminders: r.pick([undefined, [{ key: 'r1', offset: -10 }], [{ key: 'r2', at: '2026-03-11T09:00:00' }, { key: 'r1', offset: 5 }]]) };
      if (id.startsWith('todo:') && r.next() < 0.5) fields.task = { status: r.pick(['todo', 'doing']), done: null, rank: r.pick(['a0', 'a1']) };
      return { op: 't.patch', args: { id, fields } };
    }
    case 2:
      return absent.length
        ? { op: 't.put', args: { record: note(r.pick(absent), r.pick(TITLES)), body: r.next() < 0.5 ? '# x' : undefined } }
        : { op: 't.rename', args: { id: some(), title: r.pick(TITLES) } };
    case 3:
      return { op: 't.remove', args: { id: some() } };
    case 4: {
      // Bodies only on notes that exist: a body without its record is no valid workspace.
      const notes = existing.filter((id) => id.startsWith('note:'));
      return notes.length
        ? { op: 't.body', args: { id: r.pick(notes), body: r.pick(['one', 'two', null]) } }
        : { op: 't.rename', args: { id: some(), title: r.pick(TITLES) } };
    }
    case 5:
      return { op: 'view.bulk', args: { label: 'Mark', steps: existing.slice(0, 1 + r.int(3)).map((id) => ({ op: 't.mark', args: { id } })) } };
    default: {
      const calls = [];
      let working = state;
      for (let i = 1 + r.int(3); i > 0; i--) {
        const inner = randomCall(r, working);
        if (inner.op !== 'view.bulk') calls.push(inner, { op: 't.probe', args: {} });
        working = state;
      }
      return { op: 't.nested', args: { calls } };
    }
  }
}

function runSeed(seed: number, steps = 40) {
  const r = seededRandom(seed);
  const s = new Session(stateOf([inbox, note('note:1', 'Plan'), note('note:2', 'Other'), todo('todo:1', 'Pay'), todo('todo:2', 'Call')],
    { 'note:1': '# Plan' }), { definitions });
  const history: { before: WorkspaceState; result: OpResult; after: WorkspaceState }[] = [];
  for (let i = 0; i < steps; i++) {
    const before = s.state;
    const { op, args } = randomCall(r, before);
    let result: OpResult;
    try {
      result = s.run(op, args);
    } catch {
      expect(s.state).toBe(before);
      continue;
    }
    // The result's state is the old one with exactly the changes applied.
    const rebuilt = stateOf([...s.state.recs.values()], Object.fromEntries(s.state.bodies));
    expect(Object.fromEntries(s.state.etags)).toEqual(Object.fromEntries(rebuilt.etags));
    if (result.undoable) history.push({ before, result, after: s.state });
  }
  return { s, history };
}

describe('random operation sequences', () => {
  // Seeds 1 and 3 once failed: undo compared the stamps an earlier undo had moved and kept
  // records it should have removed. Seed 2026 once built a body without its record.
  it.each([1, 2, 3, 7, 42, 99, 1234, 2026, 31337, 4242])('seed %i: undo in reverse returns each earlier state, redo each later one', (seed) => {
    mismatches.length = 0;
    const { s, history } = runSeed(seed);
    expect(mismatches).toEqual([]);
    expect(history.length).toBeGreaterThan(5);
    for (const { before, result } of [...history].reverse()) {
      const undone = s.run('undo', { txId: result.txId }, '2026-03-10T12:00:00');
      expect(undone.toast!.text).not.toMatch(/kept$/);
      expect(content(s.state)).toEqual(content(before));
    }
    for (const { after, result } of history) {
      s.run('redo', { txId: result.txId }, '2026-03-10T13:00:00');
      expect(content(s.state)).toEqual(content(after));
    }
  });
});
