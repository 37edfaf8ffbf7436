import { describe, expect, it } from 'vitest';
import { touchItems } from './calendarLayer';
import { contact, person, stateOf } from './touch.fixture';

const titlesOn = (state: ReturnType<typeof stateOf>, day: string) =>
  touchItems(state, { from: day, to: day }).map((item) => item.title);

describe('keep-in-touch calendar layer', () => {
  const state = stateOf([
    contact('ana', { birthday: '1996-02-29' }),
    contact('bor', { birthday: '1990-03-01', followUp: '2026-03-01' }),
    person('cene', '--02-29'),
    person('dan', '--07-04'),
    contact('eva', { birthday: '2026-05-05' }),
    contact('old', { birthday: '1990-03-01' }, undefined, { archived: '2026-01-01T00:00:00' }),
  ]);

  it.each<[string, string, string[]]>([
    ['29 February falls on 28 February in a non-leap year, with the age', '2027-02-28', ['Birthday · Ana (31)', 'Birthday · Cene']],
    ['and on 29 February in a leap year', '2028-02-29', ['Birthday · Ana (32)', 'Birthday · Cene']],
    ['not twice in a leap year', '2028-02-28', []],
    ['a birthday with a follow-up on the same day; archived contacts stay out', '2026-03-01', ['Birthday · Bor (36)', 'Follow up · Bor']],
    ['a year-less birthday has no age', '2026-07-04', ['Birthday · Dan']],
    ['the day of birth itself has no age', '2026-05-05', ['Birthday · Eva']],
    ['nothing before the day of birth', '2025-05-05', []],
  ])('%s', (_name, day, titles) => {
    expect(titlesOn(state, day)).toEqual(titles);
  });

  it('yields one all-day item per day of a range, each opening its record', () => {
    const items = touchItems(state, { from: '2026-02-27', to: '2026-03-02' });
    expect(items.map((item) => [item.date, item.kind, item.id])).toEqual([
      ['2026-02-28', 'birthday', 'note:ana'],
      ['2026-02-28', 'birthday', 'person:cene'],
      ['2026-03-01', 'birthday', 'note:bor'],
      ['2026-03-01', 'followUp', 'note:bor'],
    ]);
  });
});
