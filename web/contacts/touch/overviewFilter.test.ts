import { afterEach, describe, expect, it } from 'vitest';
import { prefs } from '../../core/workspace/data';
import { effectiveFilter, overviewFilters, overviewList, type OverviewFilter } from './overviewFilter';
import { ASSIST_PREF } from './prefs';
import { contact, stateOf } from './touch.fixture';

const state = stateOf([
  contact('ana', { lastContact: '2026-01-01' }, '1m'),
  contact('bor', { followUp: '2026-03-01' }),
]);
const list = (filter: OverviewFilter) =>
  overviewList(state, { query: '', filter, sort: 'title', today: '2026-03-10' }).entries.map((entry) => entry.id.slice(5));

afterEach(() => {
  prefs.value = {};
});

describe('the overview filters with and without the assistance', () => {
  it.each<[string, Record<string, unknown>, string[], Record<OverviewFilter, string[]>]>([
    ['on (the default)', {}, ['All contacts', 'Follow-ups due', 'Out of touch'], { all: ['ana', 'bor'], due: ['bor'], out: ['ana'] }],
    ['off', { [ASSIST_PREF]: false }, ['All contacts', 'Follow-ups due'], { all: ['ana', 'bor'], due: ['bor'], out: ['ana', 'bor'] }],
  ])('%s', (_name, stored, labels, lists) => {
    prefs.value = stored;
    expect(overviewFilters().map((filter) => filter.label)).toEqual(labels);
    // The filter menu names a filter it offers, also when "Out of touch" was chosen before the switch.
    expect(overviewFilters().map((filter) => filter.id)).toContain(effectiveFilter('out'));
    for (const [filter, ids] of Object.entries(lists)) expect(list(filter as OverviewFilter)).toEqual(ids);
  });
});
