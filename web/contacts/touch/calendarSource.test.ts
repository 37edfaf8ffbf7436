import { afterEach, describe, expect, it } from 'vitest';
import { calendarLayers, registerCalendarLayer, timeline } from '../../calendar/timeline/query';
import { prefs } from '../../core/workspace/data';
import { TOUCH_LAYER } from './calendarSource';
import { ASSIST_PREF, CALENDAR_LAYER_PREF } from './prefs';
import { contact, person, stateOf } from './touch.fixture';

registerCalendarLayer(TOUCH_LAYER);
const state = stateOf([contact('ana', { birthday: '1996-02-29', followUp: '2027-02-28' }), person('cene', '--02-28')]);
const entries = () => timeline(state, { from: '2027-02-01', to: '2027-02-28' }, '2027-02-10', []);

afterEach(() => {
  prefs.value = {};
});

describe('the keep-in-touch layer in the calendar', () => {
  it.each<[string, Record<string, unknown>, number]>([
    ['off by default: the calendar shows only its own entries', {}, 0],
    ['turned on', { [CALENDAR_LAYER_PREF]: true }, 3],
    ['turned on but the assistance is off', { [CALENDAR_LAYER_PREF]: true, [ASSIST_PREF]: false }, 0],
  ])('%s', (_name, stored, count) => {
    prefs.value = stored;
    expect(entries()).toHaveLength(count);
  });

  it('gives all-day entries that open their contact or person page and never move', () => {
    prefs.value = { [CALENDAR_LAYER_PREF]: true };
    expect(entries().map(({ date, title, allDay, href, fixed }) => ({ date, title, allDay, href, fixed }))).toEqual([
      { date: '2027-02-28', title: 'Birthday · Cene', allDay: true, href: '#/rovivi/cene', fixed: true },
      { date: '2027-02-28', title: 'Birthday · Ana (31)', allDay: true, href: '#/notes/ana', fixed: true },
      { date: '2027-02-28', title: 'Follow up · Ana', allDay: true, href: '#/notes/ana', fixed: true },
    ]);
  });

  it('is switched from the toolbar and remembered with the preferences; the switch goes with the assistance', () => {
    const [layer] = calendarLayers();
    layer!.toggle!();
    expect(prefs.value[CALENDAR_LAYER_PREF]).toBe(true);
    expect(layer!.shown!()).toBe(true);
    layer!.toggle!();
    expect(layer!.shown!()).toBe(false);
    prefs.value = { [ASSIST_PREF]: false };
    expect(layer!.offered!()).toBe(false);
  });
});
