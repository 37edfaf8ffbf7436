import { describe, expect, it } from 'vitest';
import type { ActivityEntry, Rec, VaultDocument } from '../types';
import { Committed, nextDocument, type CommitBatch } from './commit';
import { applyDelta, applyDeltas, deltaOf, type CommitDelta } from './delta';
import { LocalBackend } from './backend';
import { documentOf, FakeVault, note, rules, runTestOp } from './pipeline.fixture';
import type { PipelineRules } from './rules';
import type { VaultCommit } from './port';

function random(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

// A short log and an edit merge make every activity path (append, replace, trim) happen often.
const shortLog: PipelineRules = {
  ...rules,
  mergeActivity(log, entries) {
    const out = log.slice();
    for (const entry of entries) {
      if (out.at(-1)?.subject === entry.subject) out[out.length - 1] = entry;
      else out.push(entry);
    }
    return out.slice(-6);
  },
};

function randomBatch(rand: () => number, recs: readonly Rec[], step: number): CommitBatch {
  const batch: CommitBatch = { puts: [], deletes: [], bodyPuts: [], bodyDeletes: [], activity: [], meta: { rev: step, writes: step } };
  const pick = () => recs[Math.floor(rand() * recs.length)];
  for (let i = 0; i < 1 + Math.floor(rand() * 3); i++) {
    const roll = rand();
    const rec = pick();
    if (roll < 0.35 && rec) batch.puts.push({ ...rec, title: `T${step}.${i}` } as Rec);
    else if (roll < 0.55) batch.puts.push(note(`note:n${step}x${i}`, 'Fresh'));
    else if (roll < 0.65 && rec) batch.deletes.push(rec.id);
    else if (roll < 0.9 && rec) batch.bodyPuts.push([rec.id, `text ${step} ✓`]);
    else if (rec) batch.bodyDeletes.push(rec.id);
  }
  for (let i = Math.floor(rand() * 3); i > 0; i--) {
    const subject = `note:s${Math.floor(rand() * 3)}`;
    batch.activity.push({ verb: 'edited', subject, text: 'x', tx: `t${step}.${i}`, at: '2026-01-01T00:00:00', actor: 'a' } as ActivityEntry);
  }
  return batch;
}

/** What the vault does with a stored delta: it comes back from JSON, not as the same objects. */
const stored = (delta: CommitDelta): CommitDelta => JSON.parse(JSON.stringify(delta)) as CommitDelta;

describe('commit deltas', () => {
  it.each([1, 7, 99, 2024])('replayed from JSON give exactly the committed document (seed %i)', (seed) => {
    const rand = random(seed);
    let committed = Committed.of(documentOf(Array.from({ length: 12 }, (_, i) => note(`note:r${i}`, `R${i}`))));
    const opened = structuredClone(committed.document);
    let replayed: VaultDocument = opened;
    const deltas: CommitDelta[] = [];
    for (let step = 1; step <= 200; step++) {
      const batch = randomBatch(rand, committed.document.recs, step);
      const notebook = rand() < 0.1 ? { views: [step] } : committed.document.notebook;
      const next = nextDocument(committed, batch, shortLog, notebook).committed;
      const prefs = rand() < 0.1 ? { theme: step % 2 ? 'dark' : 'light' } : next.document.prefs;
      const after = prefs === next.document.prefs ? next.document : { ...next.document, prefs };
      const delta = stored(deltaOf(committed.document, after, batch));
      deltas.push(delta);
      replayed = applyDelta(replayed, delta);
      expect(replayed, `step ${step}`).toEqual(after);
      committed = Committed.of(after);
    }
    // Replaying them all at once, as an open does, gives the same document.
    expect(applyDeltas(opened, deltas)).toEqual(committed.document);
  });

  it('keep unchanged parts out of the delta', () => {
    const before = documentOf([note('note:a', 'A')], [], { theme: 'dark' });
    const after = { ...before, meta: { ...before.meta, rev: 1 } };
    expect(deltaOf(before, after)).toEqual({
      puts: [], deletes: [], bodyPuts: [], bodyDeletes: [], activity: null, meta: after.meta,
    });
  });
});

/** A vault that keeps every delta it was handed, as the journal would. */
class DeltaVault extends FakeVault {
  commits: VaultCommit[] = [];
  async saveCommit(commit: VaultCommit): Promise<void> {
    await Promise.resolve();
    if (this.failWith) throw new Error(this.failWith);
    this.commits.push(commit);
  }
}

describe('the backend with a vault that stores deltas', () => {
  it('hands over each commit and preference save as a delta that replays to its document', async () => {
    const opened = documentOf([note('note:a', 'A'), note('note:b', 'B')], [['note:a', 'old']]);
    const vault = new DeltaVault();
    const backend = new LocalBackend({ document: opened, vault, rules, execute: runTestOp });
    const at = '2026-01-01T00:00:00';
    const actor = { who: 'tovik', device: 'mac' } as const;
    const calls = [
      { op: 'test.rename', args: { id: 'note:a', title: 'A2' } },
      { op: 'test.create', args: { id: 'note:c', title: 'C', body: 'typed' } },
      { op: 'test.delete', args: { id: 'note:b' } },
    ];
    for (const [i, call] of calls.entries()) {
      expect((await backend.submit({ opId: `op${i}`, at, actor, ...call } as never)).status).toBe('applied');
    }
    await backend.savePrefs({ theme: 'dark' }, {});
    expect(vault.saved).toEqual([]);
    let replayed: VaultDocument = structuredClone(opened);
    for (const commit of vault.commits) {
      replayed = applyDelta(replayed, stored(commit.delta));
      expect(replayed).toEqual(commit.document);
    }
    // The replayed document is what the backend now holds.
    const held = backend.currentState();
    const byId = <T>(entries: Iterable<[string, T]>) => [...entries].sort(([a], [b]) => a.localeCompare(b));
    expect(byId(replayed.recs.map((rec) => [rec.id, rec]))).toEqual(byId(held.recs.entries()));
    expect(byId(replayed.bodies)).toEqual(byId(held.bodies.entries()));
    expect(replayed.activity).toEqual(backend.allActivity());
    expect(replayed.prefs).toEqual(backend.prefs());
    expect(vault.commits.map((c) => c.delta.puts.length + c.delta.deletes.length)).toEqual([1, 1, 1, 0]);
  });

  it('keeps the committed document when the vault refuses the delta', async () => {
    const vault = new DeltaVault();
    const backend = new LocalBackend({ document: documentOf([note('note:a', 'A')]), vault, rules, execute: runTestOp });
    vault.failWith = 'Another window changed this vault. Lock and unlock to reload it.';
    const outcome = await backend.submit({
      opId: 'op', op: 'test.rename', args: { id: 'note:a', title: 'A2' }, at: '2026-01-01T00:00:00', actor: { who: 'tovik', device: 'mac' },
    } as never);
    expect(outcome).toMatchObject({ status: 'rejected', error: { message: vault.failWith } });
    expect(backend.currentState().recs.get('note:a')!.title).toBe('A');
  });
});
