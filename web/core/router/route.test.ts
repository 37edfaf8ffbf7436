import { describe, expect, it } from 'vitest';
import { parseHash, type Route } from './route';
import { objectOf, slugIndex } from './objects';

const ctx = { today: '2026-03-12', phone: false };
const route = (hash: string, extra: Partial<typeof ctx & { calendarView: string }> = {}): Route =>
  parseHash(hash, { ...ctx, ...extra }).route;
const page = (name: string, params: Record<string, string> = {}) => ({ kind: 'page', page: name, params });
const to = (target: string) => ({ kind: 'redirect', to: target });
const notfound = { kind: 'notfound' };

describe('parseHash', () => {
  it.each<[string, unknown]>([
    ['', to('#/inbox')],
    ['#', to('#/inbox')],
    ['#/', to('#/inbox')],
    ['#/inbox', page('inbox')],
    ['#/inbox/x', notfound],
    ['#/plan?x=1', to('#/calendar?x=1')],
    ['#/calendar?x=1', to('#/calendar/week/2026-03-09?x=1')],
    ['#/calendar/week/2026-03-12', to('#/calendar/week/2026-03-09')],
    ['#/calendar/week/2026-03-09', page('plan', { view: 'week', date: '2026-03-09' })],
    ['#/calendar/month/2026-03-12', to('#/calendar/month/2026-03')],
    ['#/calendar/month/2026-13', to('#/calendar/month/2026-03')],
    ['#/calendar/month/2026-02', page('plan', { view: 'month', date: '2026-02' })],
    ['#/calendar/month/2025-11-04', to('#/calendar/month/2025-11')],
    ['#/calendar/day/2026-02-30', to('#/calendar/day/2026-03-12')],
    ['#/calendar/day/2026-03-01/extra', to('#/calendar/day/2026-03-01')],
    ['#/calendar/day/2026-03', to('#/calendar/day/2026-03-01')],
    ['#/todos', page('todos', { view: 'all' })],
    ['#/todos/', to('#/todos')],
    ['#/todos/all', to('#/todos')],
    ['#/todos/upcoming', page('todos', { view: 'upcoming' })],
    ['#/todos/upcoming/x', to('#/todos/upcoming')],
    ['#/todos/p', to('#/todos')],
    ['#/todos/p/home', page('todos', { view: 'project', slug: 'home' })],
    ['#/todos/at/a%20b/c', to('#/todos/at/a%20b')],
    ['#/todos/call-ann', page('todos', { view: 'all', todo: 'call-ann' })],
    ['#/todos/call ann/x', to('#/todos/call%20ann')],
    ['#/notes', page('notes')],
    ['#/notes/f/abc', page('notes', { folder: 'abc' })],
    ['#/notes/f/abc/def', notfound],
    ['#/notes/f', page('notes', { slug: 'f' })],
    ['#/notes/ann/x', notfound],
    ['#/notes/%C5%BEiga', page('notes', { slug: 'žiga' })],
    ['#/notes/%E0%A4%A', page('notes', { slug: '%E0%A4%A' })],
    ['#/wiki/f/wiki-projects/x', to('#/todos')],
    ['#/projects', to('#/todos')],
    ['#/projects/home', { kind: 'object', base: 'projects', params: { slug: 'home' } }],
    ['#/projects/home/x', notfound],
    ['#/rovivi', page('rovivi')],
    ['#/rovivi/ann', { kind: 'object', base: 'people', params: { slug: 'ann' } }],
    ['#/rovivi/ann/x', notfound],
    ['#/people/ann', { kind: 'object', base: 'people', params: { slug: 'ann' } }],
    ['#/places', notfound],
    ['#/places/lake', { kind: 'object', base: 'places', params: { slug: 'lake' } }],
    ['#/settings', { kind: 'settings' }],
    ['#/settings/x', notfound],
    ['#/constructor', notfound],
    ['#/__proto__/x', notfound],
    ['#/hasOwnProperty', notfound],
    ['#/toString', notfound],
  ])('%j', (hash, expected) => {
    expect(route(hash)).toEqual(expected);
  });

  it.each([
    [{ phone: true }, to('#/calendar/day/2026-03-12')],
    [{ calendarView: 'month' }, to('#/calendar/month/2026-03')],
    [{ calendarView: 'constructor' }, to('#/calendar/week/2026-03-09')],
  ])('a calendar address without a view follows %j', (extra, expected) => {
    expect(route('#/calendar', extra)).toEqual(expected);
  });

  it('splits path and query', () => {
    const loc = parseHash('#/notes/ann?view=pane&sheet=todo%2Fid%3Dx', ctx);
    expect(loc.path).toBe('/notes/ann');
    expect(loc.query.get('sheet')).toBe('todo/id=x');
    expect(parseHash('', ctx).path).toBe('/');
  });
});

describe('objectOf', () => {
  const find = slugIndex([
    { id: 'org:1', type: 'org', slug: 'ann' },
    { id: 'person:2', type: 'person', slug: 'bob' },
    { id: 'org:3', type: 'org', slug: 'bob' },
    { id: 'place:4', type: 'place', slug: 'lake' },
  ]);
  it.each([
    ['#/rovivi/ann', 'org:1'],
    ['#/rovivi/bob', 'person:2'],
    ['#/people/bob', 'person:2'],
    ['#/places/lake', 'place:4'],
    ['#/projects/lake', undefined],
    ['#/rovivi/constructor', undefined],
    ['#/rovivi/__proto__', undefined],
  ])('%s names %s', (hash, id) => {
    expect(objectOf(find, route(hash))?.id).toBe(id);
  });
});
