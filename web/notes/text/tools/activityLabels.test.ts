import { describe, expect, it } from 'vitest';
import type { ActivityEntry } from '../../../data/types';
import { activityLine, activityText, activityWhen, actorLabel } from './activityLabels';

const TODAY = '2026-03-12'; // a Thursday

describe('activity labels', () => {
  it.each([
    ['today', '2026-03-12T09:05:00', 'today 09:05'],
    ['yesterday', '2026-03-11T23:59:00', 'yesterday 23:59'],
    ['two days ago: the short weekday', '2026-03-10T08:00:00', 'Tue 08:00'],
    ['six days ago', '2026-03-06T08:00:00', 'Fri 08:00'],
    ['seven days ago: the short date', '2026-03-05T08:00:00', '5. 3.'],
    ['another year', '2025-12-31T08:00:00', '31. 12. 2025'],
    ['a later day (another device’s clock) is no "today"', '2026-03-13T08:00:00', '13. 3.'],
  ])('%s', (_name, at, label) => {
    expect(activityWhen(at, TODAY)).toBe(label);
  });

  it.each([
    ['tovik@mac', 'you'],
    ['tovik/cli', 'you'],
    ['tovik', 'you'],
    ['rule', 'rule'],
    ['tovikova', 'tovikova'],
  ])('%s reads as %s', (actor, label) => {
    expect(actorLabel(actor)).toBe(label);
  });

  it('lowers only the first letter of the text, whatever it is', () => {
    expect([activityText('Edited Ana'), activityText('Čakalo'), activityText('')]).toEqual(['edited Ana', 'čakalo', '']);
  });

  it('names the count and the newest entry in the line', () => {
    const entry = (at: string, actor: string): ActivityEntry => ({ verb: 'edited', subject: 'person:a', text: 'Edited A', tx: at, at, actor });
    expect(activityLine([entry('2026-03-12T10:30:00', 'tovik@mac'), entry('2026-03-01T10:00:00', 'import')], TODAY)).toBe(
      'Activity · 2 · last by you today 10:30',
    );
  });
});
