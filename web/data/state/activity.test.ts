import { effect } from '@preact/signals-core';
import { afterEach, describe, expect, it } from 'vitest';
import type { ActivityEntry } from '../types';
import { activityFor, mergeActivity } from './activity';
import { appState, resetAppState, setState } from './app';
import { buildState } from './workspace';

const entry = (at: string, extra: Partial<ActivityEntry> = {}): ActivityEntry => ({
  verb: 'edited', subject: 'note:1', text: 'Edited Ana', tx: `tx-${at}`, at, actor: 'tovik@mac', ...extra,
});

describe('mergeActivity', () => {
  const last = entry('2026-03-29T01:58:00');
  it.each([
    ['4 minutes later', entry('2026-03-29T02:02:00'), 1],
    ['6 minutes later', entry('2026-03-29T02:04:00'), 2],
    ['exactly 5 minutes later', entry('2026-03-29T02:03:00'), 2],
    ['the same second', entry('2026-03-29T01:58:00'), 1],
    ['earlier', entry('2026-03-29T01:57:00'), 2],
    ['by another actor', entry('2026-03-29T02:00:00', { actor: 'rule' }), 2],
    ['about another record', entry('2026-03-29T02:00:00', { subject: 'note:2' }), 2],
    ['with another text', entry('2026-03-29T02:00:00', { text: 'Edited Bo' }), 2],
    ['with another verb', entry('2026-03-29T02:00:00', { verb: 'renamed' }), 2],
  ])('an edit %s leaves %i entries', (_name, next, count) => {
    const merged = mergeActivity([last], [next]);
    expect(merged).toHaveLength(count);
    expect(merged.at(-1)).toBe(next);
  });

  it('does not merge into an entry of another verb, and merges within one call', () => {
    const renamed = entry('2026-02-03T10:00:00', { verb: 'renamed' });
    const merged = mergeActivity([renamed], [entry('2026-02-03T10:01:00'), entry('2026-02-03T10:03:00'), entry('2026-02-03T10:07:59')]);
    expect(merged.map((e) => e.at)).toEqual(['2026-02-03T10:00:00', '2026-02-03T10:07:59']);
  });

  it('keeps the newest 5,000 entries and leaves the given log as it was', () => {
    const log = Array.from({ length: 5000 }, (_, i) => entry(`2026-02-03T10:00:00`, { verb: 'created', tx: `t${i}` }));
    const merged = mergeActivity(log, [entry('2026-02-04T10:00:00', { tx: 'new' })]);
    expect(merged).toHaveLength(5000);
    expect([merged[0]?.tx, merged.at(-1)?.tx]).toEqual(['t1', 'new']);
    expect(log).toHaveLength(5000);
  });
});

describe('activityFor', () => {
  afterEach(resetAppState);
  const log = [
    entry('2026-02-01T10:00:00'),
    entry('2026-02-02T10:00:00', { subject: 'note:2' }),
    entry('2026-02-03T10:00:00', { subject: 'old:1' }),
    entry('2026-02-04T10:00:00'),
  ];

  it('gives the last n entries about the subjects, newest first', () => {
    expect(activityFor('note:1', 10, log).map((e) => e.at)).toEqual(['2026-02-04T10:00:00', '2026-02-01T10:00:00']);
    expect(activityFor(['note:1', 'old:1'], 2, log).map((e) => e.at)).toEqual(['2026-02-04T10:00:00', '2026-02-03T10:00:00']);
    expect(activityFor('note:9', 10, log)).toEqual([]);
  });

  it("reads the application state's log by default", () => {
    appState.activity.value = log;
    expect(activityFor('note:2', 1)).toEqual([log[1]]);
  });
});

describe('application state', () => {
  afterEach(resetAppState);

  it('counts a replacement by another state once, and the same state not at all', () => {
    const seen: number[] = [];
    const stop = effect(() => {
      seen.push(appState.version.value);
      void appState.state.value;
    });
    const next = buildState([], [], 1);
    setState(next);
    setState(next);
    setState(buildState([], [], 1));
    stop();
    expect(seen).toEqual([0, 1, 2]);
    expect(appState.version.value).toBe(2);
  });

  it.each([
    [760, true, false],
    [761, false, true],
    [999, false, true],
    [1000, false, false],
  ])('width %i: phone %s, rail %s', (width, phone, rail) => {
    appState.width.value = width;
    expect([appState.phone.value, appState.rail.value]).toEqual([phone, rail]);
  });

  it('derives today from now', () => {
    expect(appState.today.value).toBe('2026-01-01');
    appState.now.value = '2026-03-29T03:00:00';
    expect(appState.today.value).toBe('2026-03-29');
  });
});
