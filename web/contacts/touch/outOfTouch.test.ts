import { describe, expect, it } from 'vitest';
import type { Rhythm } from './rhythm';
import { outOfTouch, overdueText } from './outOfTouch';
import { contact, stateOf } from './touch.fixture';

const ids = (state: ReturnType<typeof stateOf>, today: string, query = '') =>
  outOfTouch(state, { query, today }).entries.map((entry) => entry.id.slice(5));

describe('out of touch', () => {
  // Each row: last in touch, rhythm, the last day it is not yet listed, the first day it is.
  it.each<[string, string, Rhythm, string, string]>([
    ['two weeks', '2026-03-01', '2w', '2026-03-15', '2026-03-16'],
    ['a month from the 31st clamps to the short month', '2026-01-31', '1m', '2026-02-28', '2026-03-01'],
    ['a month from 31 January in a leap year ends on the leap day', '2024-01-31', '1m', '2024-02-29', '2024-03-01'],
    ['a year from a leap day falls on 28 February', '2024-02-29', '1y', '2025-02-28', '2025-03-01'],
    ['three months across the year end', '2025-11-30', '3m', '2026-02-28', '2026-03-01'],
    ['six months', '2026-01-15', '6m', '2026-07-15', '2026-07-16'],
    ['a month at the end of December', '2025-12-31', '1m', '2026-01-31', '2026-02-01'],
  ])('%s', (_name, lastContact, rhythm, notYet, listed) => {
    const state = stateOf([contact('ana', { lastContact }, rhythm)]);
    expect(ids(state, notYet)).toEqual([]);
    expect(ids(state, listed)).toEqual(['ana']);
    expect(outOfTouch(state, { query: '', today: listed }).overdue.get('note:ana')).toBe(1);
  });

  it.each<[string, ReturnType<typeof contact>]>([
    ['without a rhythm', contact('ana', { lastContact: '2020-01-01' })],
    ['without a last-in-touch day', contact('ana', {}, '2w')],
    ['with a rhythm value edited into something else', contact('ana', { lastContact: '2020-01-01' }, 'weekly')],
    ['archived', contact('ana', { lastContact: '2020-01-01' }, '2w', { archived: '2026-01-01T00:00:00' })],
  ])('leaves out a contact %s', (_name, rec) => {
    expect(ids(stateOf([rec]), '2026-06-01')).toEqual([]);
  });

  it('lists the longest overdue first with how overdue, and searches within them', () => {
    const state = stateOf([
      contact('bor', { lastContact: '2026-05-01', tags: 'ski' }, '2w'),
      contact('ana', { lastContact: '2026-01-01' }, '1m'),
      contact('cene', { lastContact: '2026-05-20', tags: 'ski' }, '1m'),
      contact('dan', { lastContact: '2026-04-01' }, '1m'),
    ]);
    const result = outOfTouch(state, { query: '', today: '2026-06-01' });
    expect(result.entries.map((entry) => entry.id.slice(5))).toEqual(['ana', 'dan', 'bor']);
    expect([...result.overdue.values()]).toEqual([120, 31, 17]);
    expect(ids(state, '2026-06-01', 'SKI')).toEqual(['bor']);
  });

  it.each([[1, '1 day overdue'], [45, '45 days overdue']])('says %i as "%s"', (days, text) => {
    expect(overdueText(days)).toBe(text);
  });
});
