import { describe, expect, it } from 'vitest';
import { noteBySlug } from '../model/workspace';
import type { ItemRec } from '../types';
import { execute } from './executor';
import { call, inbox, note, stateOf } from './executor.fixture';
import { OpError, type Args } from './types';

function refusal(args: Args, state = stateOf([inbox])): Pick<OpError, 'code' | 'message'> {
  try {
    execute(state, call('note.daily', args));
  } catch (error) {
    if (error instanceof OpError) return { code: error.code, message: error.message };
    throw error;
  }
  throw new Error('the call was not refused');
}

describe('note.daily', () => {
  it('creates the day note in the vault root with its heading and opens it', () => {
    const { state, result } = execute(stateOf([inbox]), call('note.daily', { date: '2026-02-03' }));
    expect(state.recs.get('note:2026-02-03')).toMatchObject({
      type: 'item', slug: '2026-02-03', title: 'Tue 3 Feb', body: { folder: inbox.id, date: '2026-02-03' },
    });
    expect(state.bodies.get('note:2026-02-03')).toBe('# Tuesday, 3 February 2026\n\n');
    expect(result.nav).toBe('#/notes/2026-02-03');
    expect(result.undoable).toBe(true);
  });

  it('appends the year when another note already has the short title', () => {
    const lastYear = note('note:2025-02-03', 'Tue 3 Feb');
    const { state } = execute(stateOf([inbox, lastYear]), call('note.daily', { date: '2026-02-03' }));
    expect((state.recs.get('note:2026-02-03') as ItemRec).title).toBe('Tue 3 Feb 2026');
  });

  it('only opens a day note that exists', () => {
    const start = stateOf([inbox, note('note:2026-02-03', 'Tue 3 Feb')]);
    const { state, result } = execute(start, call('note.daily', { date: '2026-02-03' }));
    expect(state).toBe(start);
    expect(result).toMatchObject({ changes: [], undoable: false, nav: '#/notes/2026-02-03' });
  });

  it.each([
    ['a day that does not exist', { date: '2026-02-29' }, stateOf([inbox]), 'Bad date'],
    ['a date-time', { date: '2026-02-03T10:00:00' }, stateOf([inbox]), 'Bad date'],
    ['no date', {}, stateOf([inbox]), 'Bad date'],
    ['a vault without its root', { date: '2026-02-03' }, stateOf([]), 'The vault root is missing'],
  ])('refuses %s', (_name, args, state, message) => {
    expect(refusal(args, state)).toEqual({ code: 'invalid', message });
  });
});

describe('day-shaped slugs', () => {
  it('resolve to the daily note of that day even when another note holds the slug first', () => {
    const squatter = note('note:squatter', 'Squatter', { slug: '2026-02-03' });
    const daily = note('note:2026-02-03', 'Tue 3 Feb', { body: { folder: inbox.id, date: '2026-02-03' } });
    expect(noteBySlug(stateOf([inbox, squatter, daily]), '2026-02-03')?.id).toBe(daily.id);
  });

  it.each([
    ['titled like a day', { title: '2026-02-03' }],
    ['given a day as its slug', { title: 'Plans', slug: '2026-02-03' }],
  ])('are never taken by a note %s', (_name, args) => {
    const { state } = execute(stateOf([inbox]), call('page.create', { id: 'note:n', type: 'note', ...args }));
    expect(state.recs.get('note:n')?.slug).not.toMatch(/^\d{4}-\d{2}-\d{2}$/);
    // The day's note, made afterwards, is what the day's address opens.
    const withDaily = execute(state, call('note.daily', { date: '2026-02-03' })).state;
    expect(noteBySlug(withDaily, '2026-02-03')?.id).toBe('note:2026-02-03');
  });
});

