import { describe, expect, it } from 'vitest';
import { addReminderPresets, snoozeToDay, snoozeUntil, type SnoozeKey } from './presets';

describe('snoozing', () => {
  it.each<[SnoozeKey, string, string]>([
    ['tomorrow', '2026-03-10T09:30:00', '2026-03-11T09:00:00'],
    ['next-week', '2026-03-15T20:00:00', '2026-03-16T09:00:00'],
    ['1h', '2026-03-10T23:30:00', '2026-03-11T00:30:00'],
    ['evening', '2026-03-10T17:59:00', '2026-03-10T18:00:00'],
    ['evening', '2026-03-10T18:00:00', '2026-03-11T18:00:00'],
  ])('%s from %s is %s', (key, now, until) => {
    expect(snoozeUntil(key, now)).toBe(until);
  });

  it.each([
    ['a day before today snoozes to 09:00 today while that is ahead', '2026-03-01', '2026-03-10T08:00:00', '2026-03-10T09:00:00'],
    ['a day before today after 09:00 goes to tomorrow', '2026-03-01', '2026-03-10T12:00:00', '2026-03-11T09:00:00'],
    ['today after 09:00 goes to tomorrow', '2026-03-10', '2026-03-10T09:00:00', '2026-03-11T09:00:00'],
    ['a later day is its 09:00', '2026-03-20', '2026-03-10T12:00:00', '2026-03-20T09:00:00'],
  ])('%s', (_name, day, now, until) => {
    expect(snoozeToDay(day, now)).toBe(until);
  });
});

describe('the add-reminder list', () => {
  it.each([
    ['2026-03-10T17:29:00', ['Today 18:00', 'Tomorrow 09:00', 'Next Monday 09:00']],
    ['2026-03-10T17:30:00', ['Tomorrow 09:00', 'Next Monday 09:00']],
  ])('at %s offers %o', (now, labels) => {
    expect(addReminderPresets(now).map((p) => p.label)).toEqual(labels);
  });

  it('next Monday is tomorrow on a Sunday', () => {
    expect(addReminderPresets('2026-03-15T20:00:00').map((p) => p.at)).toEqual(['2026-03-16T09:00:00', '2026-03-16T09:00:00']);
  });
});
