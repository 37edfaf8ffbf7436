import { describe, expect, it } from 'vitest';
import { event, folder, note, org, person, place, project, stateOf, todo } from '../model/fixtures';
import type { Rec, WorkspaceState } from '../types';
import { commandScore } from './commands';
import { searchEntries } from './entries';
import { recordOrder } from './order';
import { searchRecords } from './searchRecords';

const TODAY = '2026-03-10';

function withBodies(recs: Rec[], bodies: Record<string, string> = {}): WorkspaceState {
  const state = stateOf(recs);
  return { ...state, bodies: new Map(Object.entries(bodies)) };
}

const acme = org('org:acme', 'Acme Corporation', { short: 'ACME', emails: [{ value: 'desk@acme.example' }] });
const STATE = withBodies(
  [
    person('person:ann', 'Ann Novak', { org: 'org:acme', phones: [{ value: '041 555 123' }], aliases: ['Annie'] }),
    person('person:alpha', 'Alpha Beta', { handle: 'ab' }),
    acme,
    todo('item:call', 'Call Ann', { task: { status: 'todo', done: '2026-03-01T10:00:00' } }),
    todo('item:open', 'Call Ann', { task: { status: 'todo', done: null } }),
    event('item:far', 'Board meeting', { time: { start: '2026-04-20T09:00:00', end: '2026-04-20T10:00:00', allDay: false, source: 'zumo' } }),
    event('item:near', 'Board meeting', { time: { start: '2026-03-11T09:00:00', end: '2026-03-11T10:00:00', allDay: false, source: 'zumo' } }),
    note('item:trip', 'Trip ideas'),
    note('item:old', 'Old plans', { archived: '2026-01-02T00:00:00' }),
    project('project:garden', 'Garden shed', { tag: 'gshed' }),
    place('place:flat', 'Flat by the river', { tag: 'flat' }),
    folder('folder:garden', { title: 'Garden shed', bind: 'project:garden' }),
  ],
  { 'item:trip': 'We could go to the seaside at Piran in June.' },
);

const scores = (text: string, options: Partial<Parameters<typeof searchRecords>[2]> = {}) =>
  Object.fromEntries(searchRecords(STATE, text, { today: TODAY, ...options }).map((r) => [r.id, `${r.score} ${r.why}`]));

describe('searchRecords', () => {
  it.each([
    ['@ann', 'person:ann', '100 key'],
    ['#gshed', 'project:garden', '100 key'],
    ['call ann', 'item:call', '72 title'],
    ['call ann', 'item:open', '92 title'],
    ['ann novak', 'person:ann', '92 title'],
    ['ann n', 'person:ann', '85 title'],
    ['novak', 'person:ann', '75 title'],
    ['gs', 'project:garden', '72 key'],
    ['ann acme', 'person:ann', '70 related'],
    ['anni', 'person:ann', '65 alias'],
    ['vak', 'person:ann', '55 title'],
    ['041 555', 'person:ann', '40 prop'],
    ['alb', 'person:alpha', '35 fuzzy'],
    ['acme.example', 'org:acme', '40 prop'],
    ['board', 'item:far', '65 title'],
    ['board', 'item:near', '85 title'],
    ['board meeting', 'item:far', '92 title'],
    ['garden', 'folder:garden', '82 title'],
    ['piran', 'item:trip', '10 body'],
  ])('%j scores %s at %s', (text, id, expected) => {
    expect(scores(text)[id]).toBe(expected);
  });

  it.each([
    ['axb', 'person:alpha'],
    ['old', 'item:old'],
    ['@ann', 'item:call'],
    ['#gshed', 'person:ann'],
    ['pi', 'item:trip'],
  ])('%j does not find %s', (text, id) => {
    expect(scores(text)[id]).toBeUndefined();
  });

  it('finds an archived record only by an exact title', () => {
    expect(scores('old plans')['item:old']).toBe('92 title');
  });

  it('skips bodies when asked and keeps to the given kinds and limit', () => {
    expect(scores('piran', { bodies: false })['item:trip']).toBeUndefined();
    expect(Object.keys(scores('a', { types: ['person'] })).every((id) => id.startsWith('person:'))).toBe(true);
    expect(searchRecords(STATE, 'a', { today: TODAY, limit: 1 })).toHaveLength(1);
  });

  it.each([['x'.repeat(10_000)], ['!!!?..'], ['\ud800'], ['@'], ['>'], ['  '], ['שלום']])('survives %#', (text) => {
    expect(() => searchRecords(STATE, text, { today: TODAY })).not.toThrow();
  });

  it('builds the entries once per state', () => {
    expect(searchEntries(STATE)).toBe(searchEntries(STATE));
  });
});

describe('recordOrder', () => {
  const order = recordOrder(TODAY, { 'person:b': 3 });
  const row = (id: string, type: string, title: string, date?: string) => ({ id, type, title, ...(date ? { date } : {}) });
  it.each([
    ['persons before notes', row('note:a', 'note', 'A'), row('person:z', 'person', 'Zed Long')],
    ['shorter title first', row('person:a', 'person', 'Annabel'), row('person:z', 'person', 'Zoe')],
    ['the nearer todo first', row('t:far', 'todo', 'A', '2026-03-20'), row('t:near', 'todo', 'B', '2026-03-09')],
    ['the later event at equal distance', row('e:before', 'event', 'A', '2026-03-09'), row('e:after', 'event', 'B', '2026-03-11')],
    ['more used first', row('person:a', 'person', 'Ann'), row('person:b', 'person', 'Bob')],
  ])('%s', (_name, later, earlier) => {
    expect([later, earlier].sort(order).map((r) => r.id)).toEqual([earlier.id, later.id]);
  });
});

describe('commandScore', () => {
  it.each([
    ['Settings', 'settings', 92],
    ['Settings', 'set', 85],
    ['Open Settings', 'open set', 85],
    ['Toggle split view', 'split v', 75],
    ['New contact', 'write', 60],
    ['New folder…', 'new folder', 92],
    ['Settings', 'xyz', 0],
    ['Settings', '   ', 0],
  ])('%j for %j is %i', (label, query, expected) => {
    expect(commandScore(label, query, label === 'New contact' ? 'write capture add' : '')).toBe(expected);
  });
});
