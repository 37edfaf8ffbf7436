import { afterEach, describe, expect, it, vi } from 'vitest';
import { addMinutes } from '../../data/clock';
import { stateOf, todo } from '../../data/ops/executor.fixture';
import { applyChanges } from '../../data/state/workspace';
import { SharedMap } from '../../data/state/shared-map';
import type { Change, ItemRec, WorkspaceState } from '../../data/types';
import { ReminderIndex } from './reminderIndex';

const timed = (n: number, start: string, reminders: ItemRec['reminders'], done: string | null = null) =>
  todo(`todo:t${n}`, `Todo ${n}`, { done }, { time: { source: 'zumo', start, end: addMinutes(start, 30), allDay: false }, reminders });

/** What an index holds, in a form two indexes can be compared by. */
function contents(index: ReminderIndex, now: string) {
  const entries = [...index.entries.values()].map((e) => [e.tag, e.rec.title, e.effective, e.fired]).sort();
  return { entries, next: index.next(), due: index.due(now).map((e) => e.tag).sort() };
}

afterEach(() => vi.restoreAllMocks());

describe('the reminder index', () => {
  it('after one changed todo of many it looks only at that todo, not at every record', () => {
    const recs = Array.from({ length: 500 }, (_, n) => timed(n, '2026-04-01T10:00:00', [{ key: 'r1', offset: -15 }]));
    let state = stateOf(recs);
    const index = new ReminderIndex();
    index.sync(state);
    const walks = vi.spyOn(SharedMap.prototype, 'entries');
    state = applyChanges(state, [{ kind: 'rec', id: 'todo:t7', before: recs[7]!, after: { ...recs[7]!, title: 'Edited' } }]);
    const { changed } = index.sync(state);
    expect(walks).not.toHaveBeenCalled();
    expect(changed.map((e) => [e.tag, e.rec.title])).toEqual([['todo:t7#r1', 'Edited']]);
  });

  it.each([3, 4, 5])('seed %i: kept up to date change by change, it holds what an index built afresh holds', (seed) => {
    let a = seed;
    const pick = (n: number) => ((a = (a * 1103515245 + 12345) % 2147483648), a % n);
    const now = '2026-03-10T12:00:00';
    let state: WorkspaceState = stateOf([]);
    const index = new ReminderIndex();
    for (let step = 0; step < 400; step++) {
      // Mostly single changes, now and then a batch large enough to fold the map's layer.
      const changes: Change[] = Array.from({ length: pick(40) === 0 ? 300 : 1 }, () => {
        const n = pick(60);
        const id = `todo:t${n}`;
        const roll = pick(10);
        const start = `2026-03-${String(9 + pick(3)).padStart(2, '0')}T${String(8 + pick(8)).padStart(2, '0')}:00:00`;
        const after =
          roll < 2 ? null
          : roll < 3 ? timed(n, start, [])
          : roll < 4 ? timed(n, start, [{ key: 'r1', offset: 0 }], '2026-03-10T08:00:00')
          : timed(n, start, [{ key: 'r1', offset: -pick(90) }, ...(pick(2) ? [{ key: `k${pick(3)}`, at: start, fired: start }] : [])]);
        return { kind: 'rec', id, before: state.recs.get(id) ?? null, after };
      });
      state = applyChanges(state, changes);
      index.sync(state);
      if (step % 10 === 9) {
        const fresh = new ReminderIndex();
        fresh.sync(state);
        expect({ step, ...contents(index, now) }).toEqual({ step, ...contents(fresh, now) });
      }
    }
  });
});
