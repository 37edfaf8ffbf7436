import { describe, expect, it } from 'vitest';
import { parseQuick } from '../data/parse';
import { stateOf } from '../data/model/fixtures';
import { place } from '../data/model/fixtures';
import { sessionDispatcher } from './testSession';
import { NEEDS_A_DAY, quickAddProblem, quickChips, type QuickDefaults } from './quickChips';

// Tuesday 10 March 2026.
const TODAY = '2026-03-10';
const home = place('place:home', 'Home', { tag: 'home', color: 'teal' });
const state = stateOf([home]);
const labels = (line: string, defaults: QuickDefaults = {}) => quickChips(parseQuick(line, TODAY, state), defaults, TODAY, state).map((c) => c.label);

describe('the chips of a quick-add line', () => {
  it.each<[string, QuickDefaults, string[]]>([
    ['Call Alex #home fri 17:00 remind 1h', {}, ['Home', 'Fri 13. 3. 17:00', '30 min', 'Remind 16:00']],
    ['lunch 12:30', {}, ['Today 12:30', '30 min']],
    ['lunch tomorrow for 1h', { day: TODAY }, ['Wed 11. 3.', '60 min']],
    ['buy milk', { day: TODAY }, ['Today']],
    ['buy milk', { day: '2026-03-11', context: 'place:home' }, ['Tomorrow', 'Home']],
    ['pay rent every month due 1. 4.', {}, ['Every month', 'Due Wed 1. 4.']],
    ['call mum remind at 9:00', {}, ['Remind 09:00']],
    ['tidy #garage', {}, ['#garage ?']],
  ])('%s with %o', (line, defaults, expected) => {
    expect(labels(line, defaults)).toEqual(expected);
  });

  it.each<[string, QuickDefaults, string | undefined]>([
    ['Call Alex remind 1h', {}, NEEDS_A_DAY],
    ['Call Alex remind 1h', { day: TODAY }, undefined],
    ['Call Alex fri remind 1h', {}, undefined],
    ['Call Alex 17:00 remind 1h', {}, undefined],
    ['Call Alex remind at 9:00', {}, undefined],
  ])('"%s" with %o: %s', (line, defaults, problem) => {
    const parse = parseQuick(line, TODAY, state);
    expect(quickAddProblem(parse, defaults)).toBe(problem);
    const reminderChip = quickChips(parse, defaults, TODAY, state).find((c) => c.chip?.kind === 'reminder');
    expect(reminderChip?.label === NEEDS_A_DAY).toBe(problem !== undefined);
  });

  it('a default chip drops its default; a parsed chip stands for its piece of the line', () => {
    const chips = quickChips(parseQuick('lunch fri', TODAY, state), { context: 'place:home' }, TODAY, state);
    expect(chips.map((c) => [c.label, c.drop, c.chip?.raw])).toEqual([
      ['Home', 'context', undefined],
      ['Fri 13. 3.', undefined, 'fri'],
    ]);
  });
});

describe('adding a line whose reminder needs a day', () => {
  it.each<[string, QuickDefaults, string | undefined]>([
    ['Call Alex remind 1h', {}, NEEDS_A_DAY],
    ['Call Alex remind 1h', { day: TODAY }, undefined],
  ])('"%s" with %o is refused with %s, leaving nothing behind', async (line, defaults, message) => {
    const { session, dispatch } = sessionDispatcher(state);
    const errors: string[] = [];
    const result = await dispatch('todo.add', { id: 'todo:new', text: line, defaults }, { onError: (e) => errors.push(e.message) });
    expect(errors).toEqual(message ? [message] : []);
    expect(session.state.recs.has('todo:new')).toBe(result !== undefined);
  });
});
