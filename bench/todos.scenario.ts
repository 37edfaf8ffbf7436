// The todos benchmark's work, run the same way in Node and in a Chromium page:
// one parse of the quick-add line per keystroke of a 200-character line, and
// the reminder scheduler's pass over 10,000 todos that carry reminders (a quiet
// pass, and one after a single todo changed).

import { applyChanges, buildState, parseQuick, type Rec } from '../web/data/index';
import { addMinutes } from '../web/data/clock';
import { ReminderScheduler } from '../web/todos/reminders/scheduler';

const TODOS = 10_000;
const NOW = '2026-03-10T09:30:00';
const STAMPS = { aliases: [], archived: null, created: NOW, createdBy: 'bench', updated: NOW, updatedBy: 'bench' };

export interface TodoFigures {
  /** Milliseconds per keystroke, each the average over one typed line. */
  perKey: number[];
  firstIndex: number;
  quiet: number[];
  changed: number[];
}

function quickAdd(now: () => number): number[] {
  const places: Rec[] = Array.from({ length: 50 }, (_, i) => ({
    id: `place:p${i}`, type: 'place', slug: `p${i}`, title: `Place ${i}`, tag: `place${i}`, kind: 'home', color: 'teal', ...STAMPS,
  }) as unknown as Rec);
  const people: Rec[] = Array.from({ length: 2000 }, (_, i) => ({
    id: `person:p${i}`, type: 'person', slug: `p${i}`, title: `Person Number${i}`, handle: `person${i}`, tags: [], folder: 'folder:wiki-people', ...STAMPS,
  }) as unknown as Rec);
  const small = buildState([...places, ...people], [], 0);
  const sentence = 'Call Alex about the garden fence and the new gate #place3 fri 17:00 for 45 min remind 1h before every week due 20. 3. ';
  const line = (sentence + 'and bring the tools ').repeat(3).slice(0, 200);
  // A page's clock is coarse (a tenth of a millisecond in Chromium): each figure is one typed line's average.
  const perKey: number[] = [];
  for (let round = 0; round < 15; round++) {
    const start = now();
    for (let end = 1; end <= line.length; end++) parseQuick(line.slice(0, end), '2026-03-10', small);
    perKey.push((now() - start) / line.length);
  }
  return perKey;
}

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

export async function measureTodos(now: () => number): Promise<TodoFigures> {
  const perKey = quickAdd(now);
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
  const startAt = now();
  scheduler.start();
  const firstIndex = now() - startAt;

  // Quiet passes in tens, for the same reason.
  const quiet: number[] = [];
  for (let i = 0; i < 20; i++) {
    const start = now();
    for (let j = 0; j < 10; j++) await scheduler.pass();
    quiet.push((now() - start) / 10);
  }
  const changed: number[] = [];
  for (let i = 0; i < 50; i++) {
    const rec = recs[i]!;
    const next = { ...rec, title: `Todo ${i} (edited)` } as Rec;
    state = applyChanges(state, [{ kind: 'rec', id: rec.id, before: state.recs.get(rec.id) ?? null, after: next }], state.rev + 1);
    const start = now();
    await scheduler.pass();
    changed.push(now() - start);
  }
  scheduler.stop();
  return { perKey, firstIndex, quiet, changed };
}
