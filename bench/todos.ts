// Speed of typing into the quick-add line (one parse per keystroke of a
// 200-character line) and of the reminder scheduler's pass over 10,000 todos
// that carry reminders: a quiet pass, and one after a single todo changed.

import { performance } from 'node:perf_hooks';
import { applyChanges, buildState, parseQuick, type Rec } from '../web/data/index';
import { addMinutes } from '../web/data/clock';
import { ReminderScheduler } from '../web/todos/reminders/scheduler';

const TODOS = 10_000;
const NOW = '2026-03-10T09:30:00';
const STAMPS = { aliases: [], archived: null, created: NOW, createdBy: 'bench', updated: NOW, updatedBy: 'bench' };

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)]!;
}

function report(label: string, values: number[], target: number): void {
  const ms = median(values);
  const worst = Math.max(...values);
  const verdict = ms <= target ? 'ok' : `OVER the ${target} ms target`;
  console.log(`${label.padEnd(52)} ${`${ms.toFixed(3)} ms`.padStart(10)}  median of ${values.length} (max ${worst.toFixed(3)}), ${verdict}`);
}

// ---------------------------------------------------------------- quick add

const places: Rec[] = Array.from({ length: 50 }, (_, i) => ({
  id: `place:p${i}`, type: 'place', slug: `p${i}`, title: `Place ${i}`, tag: `place${i}`, kind: 'home', color: 'teal', ...STAMPS,
}) as unknown as Rec);
const people: Rec[] = Array.from({ length: 2000 }, (_, i) => ({
  id: `person:p${i}`, type: 'person', slug: `p${i}`, title: `Person Number${i}`, handle: `person${i}`, tags: [], folder: 'folder:wiki-people', ...STAMPS,
}) as unknown as Rec);
const small = buildState([...places, ...people], [], 0);
const sentence = 'Call Alex about the garden fence and the new gate #place3 fri 17:00 for 45 min remind 1h before every week due 20. 3. ';
const line = (sentence + 'and bring the tools ').repeat(3).slice(0, 200);
const perKey: number[] = [];
for (let round = 0; round < 5; round++) {
  for (let end = 1; end <= line.length; end++) {
    const start = performance.now();
    parseQuick(line.slice(0, end), '2026-03-10', small);
    perKey.push(performance.now() - start);
  }
}
report('quick add: parse per keystroke, 200 characters', perKey, 1);

// ---------------------------------------------------------------- scheduler

function todoWithReminder(i: number): Rec {
  const day = `2026-${String(4 + (i % 6)).padStart(2, '0')}-${String(1 + (i % 28)).padStart(2, '0')}`;
  const start = `${day}T${String(8 + (i % 10)).padStart(2, '0')}:00:00`;
  return {
    id: `todo:t${i}`, type: 'item', slug: `t${i}`, title: `Todo ${i}`, ...STAMPS,
    task: { status: 'todo', done: null },
    time: { source: 'zumo', start, end: addMinutes(start, 30), allDay: false },
    reminders: [{ key: 'r1', offset: -15 }],
  } as unknown as Rec;
}

const recs = Array.from({ length: TODOS }, (_, i) => todoWithReminder(i));
let state = buildState(recs, [], 0);
const scheduler = new ReminderScheduler({
  state: () => state,
  now: () => NOW,
  fire: async () => true,
  notify: () => undefined,
  banner: () => undefined,
  visible: () => true,
  lockScreenSafe: () => true,
});
const startAt = performance.now();
scheduler.start();
console.log(`${'scheduler: first index of 10,000 todos (once per window)'.padEnd(52)} ${`${(performance.now() - startAt).toFixed(3)} ms`.padStart(10)}`);

const quiet: number[] = [];
for (let i = 0; i < 200; i++) {
  const start = performance.now();
  await scheduler.pass();
  quiet.push(performance.now() - start);
}
report('scheduler: pass over 10,000 todos, nothing changed', quiet, 5);

const changed: number[] = [];
for (let i = 0; i < 50; i++) {
  const rec = recs[i]!;
  const next = { ...rec, title: `Todo ${i} (edited)` } as Rec;
  state = applyChanges(state, [{ kind: 'rec', id: rec.id, before: state.recs.get(rec.id) ?? null, after: next }], state.rev + 1);
  const start = performance.now();
  await scheduler.pass();
  changed.push(performance.now() - start);
}
report('scheduler: pass after one of 10,000 todos changed', changed, 5);
