import { describe, expect, it } from 'vitest';
import { emptyDetails } from '../../data/contact/details';
import { birthdayReminder, followUpReminder } from './reminderPlans';

describe('reminder moments', () => {
  it.each<[string, string, string, string | null]>([
    ['later this year', '1990-06-15', '2026-03-10T12:00:00', '2026-06-15T09:00:00'],
    ['passed this year: next year', '1990-01-15', '2026-03-10T12:00:00', '2027-01-15T09:00:00'],
    ['today before 09:00', '1990-03-10', '2026-03-10T08:59:00', '2026-03-10T09:00:00'],
    ['today after 09:00: next year', '1990-03-10', '2026-03-10T09:00:00', '2027-03-10T09:00:00'],
    ['a leap-day birthday in a non-leap year', '1996-02-29', '2026-01-01T00:00:00', '2026-02-28T09:00:00'],
    ['a leap-day birthday in a leap year', '1996-02-29', '2028-01-01T00:00:00', '2028-02-29T09:00:00'],
    ['a year-less birthday', '--12-24', '2026-03-10T12:00:00', '2026-12-24T09:00:00'],
    ['no birthday', '', '2026-03-10T12:00:00', null],
  ])('birthday %s', (_name, birthday, now, at) => {
    expect(birthdayReminder('Ana', birthday, now)?.at ?? null).toBe(at);
  });

  it.each<[string, string, string | null]>([
    ['a follow-up ahead', '2026-03-12', '2026-03-12T09:00:00'],
    ['a follow-up today before 09:00', '2026-03-10', '2026-03-10T09:00:00'],
    ['a follow-up that has passed', '2026-03-09', null],
    ['no follow-up', '', null],
  ])('follow-up: %s', (_name, followUp, at) => {
    expect(followUpReminder('Ana', { ...emptyDetails(), followUp }, '2026-03-10T08:00:00')?.at ?? null).toBe(at);
  });

  it('keeps the label within the 80 characters a reminder allows', () => {
    expect(birthdayReminder('x'.repeat(100), '1990-06-15', '2026-03-10T12:00:00')!.label).toHaveLength(80);
  });
});
