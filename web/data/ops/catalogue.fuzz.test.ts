// Every operation meets hostile arguments with a clear OpError and leaves
// the state as it was; none of them crashes on the way.
import { describe, expect, it } from 'vitest';
import { seededRandom, type SeededRandom } from '../testing/random';
import type { Rec } from '../types';
import { catalogue } from './catalogue';
import { execute } from './executor';
import { call, inbox, note, person, stateOf, todo } from './executor.fixture';
import { OpError } from './types';

const IDS = ['todo:a', 'note:n', 'person:ana', 'folder:notes-inbox', 'settings:main', 'note:none', 'event:e'];
const SCALARS: readonly unknown[] = [
  undefined, null, '', ' ', 0, -1, 1.5, Number.NaN, 1e308, true, false, 'x'.repeat(5000), '2026-03-10', '10:00',
  '2026-02-30', '\u0000', '<b>', '__proto__', 'constructor', ...IDS,
];
const KEYS = [
  'id', 'title', 'text', 'key', 'value', 'day', 'time', 'duration', 'steps', 'rows', 'fields', 'facet', 'body', 'base',
  'to', 'from', 'rel', 'folder', 'type', 'entry', 'until', 'reminder', 'details', 'path', 'nextId', 'txId', 'ids',
  'status', 'rank', 'project', 'label', 'expected', 'tree', 'parent', 'links', 'context', '__proto__',
];

function value(r: SeededRandom, depth: number): unknown {
  const roll = r.next();
  if (depth > 1 || roll < 0.6) return r.pick(SCALARS);
  if (roll < 0.8) return Array.from({ length: Math.floor(r.next() * 3) }, () => value(r, depth + 1));
  return Object.fromEntries(Array.from({ length: Math.floor(r.next() * 4) }, () => [r.pick(KEYS), value(r, depth + 1)]));
}

const event = { ...todo('event:e', 'Standup'), task: undefined, time: { start: '2026-03-12T09:00:00', end: '2026-03-12T09:30:00', allDay: false, source: 'zumo' } } as unknown as Rec;
const state = stateOf([inbox, todo('todo:a', 'Pay', { day: '2026-03-12' }), note('note:n', 'Notes'), person('person:ana', 'Ana'), event],
  { 'note:n': '# Notes\n\nText' });
const snapshot = JSON.stringify([[...state.recs], [...state.bodies]]);

// Messages that betray a crash inside an operation rather than a refusal. (A
// refusal may still name the bad value as it came, "undefined is not a page type".)
const CRASH = /Cannot read|Cannot set|Cannot convert|is not a function|is not iterable|is not defined|of undefined|of null|Maximum call stack|Invalid time value|Invalid array length|toISOString/;

describe('hostile arguments', () => {
  it.each(catalogue().map((def) => [def.name]))('%s refuses them clearly and changes nothing it was given', (op) => {
    const r = seededRandom([...op].reduce((sum, c) => sum * 31 + c.charCodeAt(0), 7) >>> 0);
    const crashes: string[] = [];
    for (let i = 0; i < 150; i++) {
      const args = Object.fromEntries(Array.from({ length: 1 + Math.floor(r.next() * 5) }, () => [r.pick(KEYS), value(r, 0)]));
      try {
        execute(state, call(op, args));
      } catch (error) {
        if (!(error instanceof OpError)) crashes.push(`not an OpError: ${String(error)}`);
        else if (!error.message || CRASH.test(error.message)) crashes.push(`${error.message} ← ${JSON.stringify(args).slice(0, 200)}`);
      }
    }
    expect(crashes.slice(0, 5)).toEqual([]);
    expect(JSON.stringify([[...state.recs], [...state.bodies]])).toBe(snapshot);
  });
});
