import { describe, expect, it } from 'vitest';
import { seededRandom } from '../testing/random';
import type { ActivityEntry, Rec } from '../types';
import { checkNext, Committed, nextDocument, type CommitBatch } from './commit';
import { documentOf, note, rules } from './pipeline.fixture';
import { DocumentSerializer } from './serialize';

const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes);

function outcome(run: () => void): string {
  try {
    run();
    return 'ok';
  } catch (error) {
    return (error as Error).message;
  }
}

function randomBatch(rand: () => number, recs: readonly Rec[], step: number): CommitBatch {
  const batch: CommitBatch = { puts: [], deletes: [], bodyPuts: [], bodyDeletes: [], activity: [], meta: { rev: step, writes: step } };
  const pick = () => recs[Math.floor(rand() * recs.length)];
  const n = 1 + Math.floor(rand() * 3);
  for (let i = 0; i < n; i++) {
    const roll = rand();
    const rec = pick();
    if (roll < 0.35 && rec) batch.puts.push({ ...rec, title: rand() < 0.15 ? 'BAD' : `T${step}.${i}` } as Rec);
    else if (roll < 0.5) batch.puts.push(note(`note:n${step}x${i}`, 'Fresh'));
    else if (roll < 0.6 && rec) batch.deletes.push(rec.id);
    else if (roll < 0.8 && rec) batch.bodyPuts.push([rec.id, `text ${step}`]);
    else if (roll < 0.85) batch.bodyPuts.push([`note:ghost${step}`, 'orphan']);
    else if (rec) batch.bodyDeletes.push(rec.id);
  }
  // Deleting a record without its body leaves an orphan body: the check must catch it.
  if (rand() < 0.7) for (const id of batch.deletes) if (!batch.bodyDeletes.includes(id)) batch.bodyDeletes.push(id);
  const entry: ActivityEntry = { verb: 'edited', subject: 'note:a', text: 'x', tx: `t${step}`, at: '2026-01-01T00:00:00', actor: 'tovik@mac' };
  if (rand() < 0.5) batch.activity.push(entry);
  // Ids are unique per batch, as the executor reports one change per id.
  const seen = new Set<string>();
  batch.puts = batch.puts.filter((rec) => !seen.has(rec.id) && !batch.deletes.includes(rec.id) && seen.add(rec.id));
  const bodySeen = new Set<string>();
  batch.bodyPuts = batch.bodyPuts.filter(([id]) => !bodySeen.has(id) && !batch.bodyDeletes.includes(id) && bodySeen.add(id));
  return batch;
}

describe('incremental commit', () => {
  it.each([1, 2, 3, 42, 1234])('agrees with the full check and JSON.stringify (seed %i)', (seed) => {
    const rand = seededRandom(seed).next;
    const recs = Array.from({ length: 30 }, (_, i) => note(`note:r${i}`, `Rec ${i}`));
    let committed = Committed.of(documentOf(recs, [['note:r1', 'one'], ['note:r2', 'two']]));
    const serializer = new DocumentSerializer();
    const seen = new Set<string>();
    for (let step = 1; step <= 300; step++) {
      const batch = randomBatch(rand, committed.document.recs, step);
      const next = nextDocument(committed, batch, rules);
      const incremental = outcome(() => checkNext(next, rules));
      const full = outcome(() => rules.checkDocument(next.committed.document));
      expect(incremental, `step ${step}`).toBe(full);
      seen.add(incremental.split(':')[0]!);
      if (incremental === 'ok') {
        expect(text(serializer.serialize(next.committed.document))).toBe(JSON.stringify(next.committed.document));
        committed = next.committed;
      }
      expect(committed.document.recs.map((r) => r.id)).toEqual([...committed.recIndex.keys()]);
    }
    // The walk must have met every verdict, or it proves nothing.
    expect([...seen].sort()).toEqual(['Invalid body', 'Invalid record', 'ok']);
  });

  it('keeps updated records in place, appends new ones and drops deleted ones, sharing the rest', () => {
    const [a, b, c] = ['note:a', 'note:b', 'note:c'].map((id) => note(id, id));
    const base = Committed.of(documentOf([a!, b!, c!]));
    const renamed = { ...b!, title: 'B2' };
    const next = nextDocument(base, {
      puts: [renamed, note('note:d', 'D')], deletes: ['note:a'], bodyPuts: [], bodyDeletes: [], activity: [],
      meta: { rev: 1, writes: 1 },
    }, rules).committed.document;
    expect(next.recs.map((r) => r.title)).toEqual(['B2', 'note:c', 'D']);
    expect(next.recs[1]).toBe(c);
    expect(base.document.recs).toEqual([a, b, c]);
    expect(next.meta).toMatchObject({ rev: 1, writes: 1, schemaVersion: 4 });
  });

  it.each([
    ['too many records', (doc: ReturnType<typeof documentOf>) => ({ ...doc, recs: new Array(20_001).fill(doc.recs[0]) }), 'Invalid Zumo vault'],
    ['an old schema', (doc: ReturnType<typeof documentOf>) => ({ ...doc, meta: { ...doc.meta, schemaVersion: 3 as 4 } }), 'Invalid Zumo vault'],
  ])('applies the document-wide limits: %s', (_, change, message) => {
    const base = Committed.of(change(documentOf([note('note:a', 'A')])));
    const next = nextDocument(base, { puts: [], deletes: [], bodyPuts: [], bodyDeletes: [], activity: [], meta: { rev: 1, writes: 1 } }, rules);
    expect(() => checkNext(next, rules)).toThrow(message);
  });

  it('checks notebook resources only when the commit changed them', () => {
    const base = Committed.of({ ...documentOf([]), notebook: { broken: true } });
    const empty = { puts: [], deletes: [], bodyPuts: [], bodyDeletes: [], activity: [], meta: { rev: 1, writes: 1 } };
    expect(() => checkNext(nextDocument(base, empty, rules), rules)).not.toThrow();
    expect(() => checkNext(nextDocument(base, empty, rules, { broken: true }), rules)).toThrow('Invalid notebook resources');
  });

  it('refuses stored values', () => {
    const base = Committed.of(documentOf([]));
    expect(() => nextDocument(base, { puts: [], deletes: [], bodyPuts: [], bodyDeletes: [], activity: [], meta: { rev: 1, writes: 1 }, values: [1] }, rules))
      .toThrow('Unsupported local value');
  });
});

describe('DocumentSerializer', () => {
  it('is byte-identical to JSON.stringify for unusual documents and stringifies only new pieces', () => {
    const serializer = new DocumentSerializer();
    const rec = { ...note('note:a', 'Ünïcode "quoted" \u2028 line'), extra: undefined, list: [1, undefined] } as unknown as Rec;
    const doc = { ...documentOf([rec], [['note:a', 'body\n\t\u0000']]), notebook: { attachments: [] }, stray: undefined };
    expect(text(serializer.serialize(doc))).toBe(JSON.stringify(doc));
    serializer.misses = 0;
    const next = { ...doc, recs: [...doc.recs, note('note:b', 'B')] };
    expect(text(serializer.serialize(next))).toBe(JSON.stringify(next));
    expect(serializer.misses).toBe(1);
  });
});
