import { describe, expect, it } from 'vitest';
import { settingsDefaults } from '../records/settings';
import type { Rec, SettingsRec } from '../types';
import { Session, call, stateOf } from './executor.fixture';
import { execute } from './executor';
import { OpError, type Args } from './types';

const SEEDED = '2026-01-01T00:00:00';
const settings = {
  id: 'settings:main', type: 'settings', slug: 'main', title: null, aliases: [], archived: null,
  created: SEEDED, createdBy: 'manual', updated: SEEDED, updatedBy: 'manual', ...settingsDefaults(),
} as SettingsRec;

const stored = (s: Session) => s.state.recs.get('settings:main') as SettingsRec;

function refusal(recs: Rec[], args: Args): OpError {
  try {
    execute(stateOf(recs), call('settings.set', args));
  } catch (error) {
    if (error instanceof OpError) return error;
    throw error;
  }
  throw new Error('settings.set was not refused');
}

describe('settings.set', () => {
  it.each<[string, unknown, Partial<SettingsRec>]>([
    ['business.name', 'Studio Kos', { business: { ...settings.business, name: 'Studio Kos' } }],
    ['vatNote', null, { vatNote: '' }],
    ['paymentTerms', '14.6', { paymentTerms: 15 }],
    ['ddv.threshold', 5_000_000, { ddv: { threshold: 5_000_000, countRent: true } }],
    ['ddv.countRent', 'no', { ddv: { threshold: 6_000_000, countRent: false } }],
    ['reminders.lockScreenSafe', false, { reminders: { lockScreenSafe: false } }],
    ['categories', [' Rent ', 'Travel', 'Rent'], { categories: ['Rent', 'Travel'] }],
    ['touristTaxPayment.purpose', 'GOVT', { touristTaxPayment: { ...settings.touristTaxPayment, purpose: 'GOVT' } }],
  ])('sets %s', (path, value, after) => {
    const s = new Session(stateOf([settings]));
    const result = s.run('settings.set', { path, value });
    expect(stored(s)).toMatchObject(after);
    expect(result.activity).toMatchObject([{ verb: 'settings', subject: 'settings:main', text: `Changed ${path}` }]);
  });

  it('changes nothing for the same value', () => {
    const s = new Session(stateOf([settings]));
    expect(s.run('settings.set', { path: 'paymentTerms', value: 7 }).changes).toEqual([]);
  });

  it.each<[string, Args, string]>([
    ['an unknown path', { path: 'business', value: {} }, 'Unknown setting business'],
    ['a path into another record', { path: 'groups', value: [] }, 'Unknown setting groups'],
    ['a negative number', { path: 'paymentTerms', value: -1 }, 'Enter a number'],
    ['a word for a number', { path: 'ddv.threshold', value: 'lots' }, 'Enter a number'],
    ['a number beyond what is stored exactly', { path: 'ddv.threshold', value: 1e300 }, 'Enter a number'],
    ['a blank category', { path: 'categories', value: ['Rent', ' '] }, 'Categories are names'],
    ['a text for categories', { path: 'categories', value: 'Rent' }, 'Categories are names'],
    ['an object for a text', { path: 'business.name', value: { a: 1 } }, 'Enter a text'],
  ])('refuses %s', (_label, args, message) => {
    expect(refusal([settings], args)).toMatchObject({ code: 'invalid', message });
  });
});
