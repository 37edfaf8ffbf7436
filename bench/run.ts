// Speed of the workspace core at the size of a large vault: loading, writing
// the document back, one change, and the first derived indexes of a new state.

import { performance } from 'node:perf_hooks';
import {
  applyChanges, buildState, checkDocument, inbound, loadDocument, lookup, toDocument, type Change, type Rec,
  type WorkspaceState,
} from '../web/data/index';
import { generateDocument } from './workspace';

const CONTACTS = 10_000;
const NOTE_LENGTH = 1_000;
const RUNS = 7;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))]!;
}

// CPU time of this process beside the wall time: on a machine shared with other
// work the wall time mostly measures the others.
const cpuTimes = new WeakMap<number[], number[]>();

function time(work: () => void, into?: number[]): number {
  const cpu = process.cpuUsage();
  const start = performance.now();
  work();
  const wall = performance.now() - start;
  const used = process.cpuUsage(cpu);
  if (into) {
    const list = cpuTimes.get(into) ?? [];
    list.push((used.user + used.system) / 1000);
    cpuTimes.set(into, list);
  }
  return wall;
}

function format(ms: number): string {
  return ms < 1 ? `${(ms * 1000).toFixed(1)} µs` : `${ms.toFixed(1)} ms`;
}

function report(label: string, values: number[], note = ''): void {
  const cpu = cpuTimes.get(values);
  const cpuText = cpu ? `cpu ${format(median(cpu))}` : '';
  console.log(`${label.padEnd(44)} ${format(median(values)).padStart(10)}  ${cpuText.padEnd(14)} median of ${values.length}${note ? `  ${note}` : ''}`);
}

const generated = generateDocument(CONTACTS, NOTE_LENGTH);
const text = JSON.stringify(generated);
console.log(`workspace: ${CONTACTS.toLocaleString('en')} contacts, ${NOTE_LENGTH.toLocaleString('en')}-character notes, ${(text.length / 1e6).toFixed(1)} MB of JSON`);

// Each run loads its own parse, as the vault does after decrypting. The check
// alone runs on a parse of its own too: a record passes its rules once.
const parseTimes: number[] = [];
const checkTimes: number[] = [];
const loadTimes: number[] = [];
let state: WorkspaceState | undefined;
let loaded = generated;
// Two runs first to warm the compiler, not counted.
for (let run = 0; run < 2; run++) loadDocument(JSON.parse(text));
for (let run = 0; run < RUNS; run++) {
  let parsed: unknown;
  parseTimes.push(time(() => (parsed = JSON.parse(text)), parseTimes));
  loadTimes.push(time(() => {
    loaded = loadDocument(parsed);
    state = buildState(loaded.recs, loaded.bodies, loaded.meta.rev);
  }, loadTimes));
  const other = JSON.parse(text);
  checkTimes.push(time(() => checkDocument(other), checkTimes));
}
report('JSON.parse (for reference)', parseTimes);
report('check alone (for reference)', checkTimes);
report('check + load + buildState', loadTimes, '(load checks the document; target under 300 ms)');

const serialiseTimes: number[] = [];
for (let run = 0; run < RUNS; run++) serialiseTimes.push(time(() => JSON.stringify(loaded), serialiseTimes));
report('JSON serialisation of the document', serialiseTimes);

const base = state!;
const contacts = [...base.recs.values()].filter((rec) => rec.type === 'item');
const rename = (rec: Rec, n: number): Change => ({ kind: 'rec', id: rec.id, before: rec, after: { ...rec, title: `Renamed ${n}` } as Rec });

const single: number[] = [];
for (let run = 0; run < 200; run++) {
  const change = rename(contacts[run % contacts.length]!, run);
  single.push(time(() => applyChanges(base, [change])));
}
report('applyChanges of one record', single, '(on the loaded state; target under 1 ms)');

// A chain of changes, each on the state the previous one made, as a session of edits does.
const chain: number[] = [];
let current = base;
for (let run = 0; run < 2000; run++) {
  const change = rename(contacts[(run * 7919) % contacts.length]!, run);
  chain.push(time(() => (current = applyChanges(current, [change]))));
}
report('applyChanges of one record, 2,000 in a row', chain, `(p99 ${percentile(chain, 0.99).toFixed(2)} ms, max ${Math.max(...chain).toFixed(1)} ms)`);

// A commit checks the whole next document; records it did not make passed before.
const commitTimes: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const next = applyChanges(base, [rename(contacts[run]!, run)]);
  const document = toDocument(next, loaded);
  commitTimes.push(time(() => checkDocument(document), commitTimes));
}
report('document check of a commit of one record', commitTimes);

const lookupTimes: number[] = [];
const inboundTimes: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const fresh = applyChanges(current, [rename(contacts[run]!, run)]);
  lookupTimes.push(time(() => lookup(fresh), lookupTimes));
  inboundTimes.push(time(() => inbound(fresh), inboundTimes));
}
report('first lookup on a new state', lookupTimes);
report('first inbound on a new state', inboundTimes);

const etagTimes: number[] = [];
for (let run = 0; run < RUNS; run++) {
  const fresh = buildState(loaded.recs, loaded.bodies, loaded.meta.rev);
  etagTimes.push(time(() => {
    for (const _ of fresh.etags.values());
  }, etagTimes));
}
report('every etag of a new state (for reference)', etagTimes, '(computed when read)');
