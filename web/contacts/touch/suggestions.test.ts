import { describe, expect, it } from 'vitest';
import { emptyDetails } from '../../data/contact/details';
import type { ContactDetails } from '../../data/types';
import { offerAfterSave, shownOffer } from './suggestions';

const details = (fields: Partial<ContactDetails>): ContactDetails => ({ ...emptyDetails(), ...fields });
const TODAY = '2026-03-10';

describe('offer after saving an interaction', () => {
  it.each<[string, Partial<ContactDetails>, string, boolean]>([
    ['Last in touch empty', {}, '2026-01-01', true],
    ['the interaction later', { lastContact: '2026-02-10' }, '2026-03-10', true],
    ['the same day', { lastContact: '2026-03-10' }, '2026-03-10', false],
    ['the interaction earlier', { lastContact: '2026-03-10' }, '2026-02-01', false],
  ])('%s: offered %s', (_name, fields, day, offered) => {
    expect(offerAfterSave('note:a', details(fields), day) !== null).toBe(offered);
  });

  it.each<[string, Partial<ContactDetails>, string | null, string[]]>([
    ['all buttons while nothing changed', { lastContact: '2026-02-10' }, '2026-03-09', ['2026-03-24', '2026-04-10', '2026-06-10']],
    ['Last in touch moved up to the day: its button goes', { lastContact: '2026-03-09' }, null, ['2026-03-24', '2026-04-10', '2026-06-10']],
    ['a follow-up today is not in the future', { lastContact: '2026-02-10', followUp: TODAY }, '2026-03-09', ['2026-03-24', '2026-04-10', '2026-06-10']],
    ['a follow-up in the future: no follow-up buttons', { lastContact: '2026-02-10', followUp: '2026-03-11' }, '2026-03-09', []],
  ])('%s', (_name, fields, lastInTouch, followUps) => {
    const shown = shownOffer({ contactId: 'note:a', day: '2026-03-09' }, details(fields), TODAY);
    expect(shown.lastInTouch).toBe(lastInTouch);
    expect(shown.followUps.map((button) => button.day)).toEqual(followUps);
  });

  it('counts months from the end of a month to the last day of the shorter one', () => {
    const shown = shownOffer({ contactId: 'note:a', day: '2026-01-31' }, details({}), '2026-01-31');
    expect(shown.followUps.map((button) => [button.label, button.day])).toEqual([
      ['Follow up in 2 weeks', '2026-02-14'],
      ['Follow up in 1 month', '2026-02-28'],
      ['Follow up in 3 months', '2026-04-30'],
    ]);
  });
});
