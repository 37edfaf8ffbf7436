import { describe, expect, it } from 'vitest';
import type { Rec } from '../types';
import { deletability } from './deletability';
import { event, folder, note, org, person, place, project, settings, stateOf, todo, topic } from './fixtures';
import { route, shortName, title } from './naming';

describe('title', () => {
  it.each<[string, Rec | undefined, string]>([
    ['a missing record', undefined, 'Deleted'],
    ['a titled record', person('person:a', 'Ana Novak'), 'Ana Novak'],
    ['the settings record', settings(), 'Settings'],
    ['an untitled folder', folder('folder:x', { title: null, slug: 'x-slug' }), 'x-slug'],
  ])('of %s', (_label, rec, expected) => {
    expect(title(rec)).toBe(expected);
  });
});

describe('shortName', () => {
  it.each<[string, Rec | undefined, string]>([
    ['nothing', undefined, ''],
    ['a person', person('person:a', 'Ana Novak'), 'Ana'],
    ['a one-word person', person('person:a', 'Ana'), 'Ana'],
    ['a couple', person('person:a', 'Ana & Bor'), 'Ana & Bor'],
    ['a family', person('person:a', 'The Novak FAMILY'), 'The Novak FAMILY'],
    ['an org with a short name', org('org:a', 'Acme Holdings d.o.o.', { short: 'Acme' }), 'Acme'],
    ['an org without one', org('org:a', 'Acme Holdings'), 'Acme Holdings'],
    ['a project', project('project:a', 'Web Shop'), 'Web Shop'],
  ])('of %s', (_label, rec, expected) => {
    expect(shortName(rec)).toBe(expected);
  });
});

describe('route', () => {
  it.each<[string, Rec | undefined, string]>([
    ['nothing', undefined, '#/inbox'],
    ['a note', note('note:1', 'A', { slug: 'plan' }), '#/notes/plan'],
    ['a meeting note', event('event:e', 'E', { body: { folder: 'folder:m', slug: 'board-notes' } }), '#/notes/board-notes'],
    ['a todo', todo('todo:01abc', 'A', { time: { start: '2026-03-10T09:00', end: '2026-03-10T10:00', allDay: false, source: 'zumo' } }), '#/todos/01abc'],
    ['an event', event('event:01x', 'E'), '#/calendar/day/2026-03-10?sheet=event/01x'],
    ['a reminder-only item', { ...todo('item:r', 'R'), task: undefined, reminders: [{ key: 'r1', offset: 0 }] } as Rec, '#/inbox'],
    ['a notes folder', folder('folder:ideas'), '#/notes/f/ideas'],
    ['a wiki folder', folder('folder:wiki-topics', { tree: 'wiki' }), '#/wiki/f/wiki-topics'],
    ['the settings', settings(), '#/settings'],
    ['a person', person('person:01p', 'Ana', { slug: 'ana' }), '#/rovivi/ana'],
    ['an org', org('org:01o', 'Acme', { slug: 'acme' }), '#/rovivi/acme'],
    ['a project', project('project:01j', 'Web', { slug: 'web' }), '#/projects/web'],
    ['a place', place('place:01l', 'Flat', { slug: 'flat' }), '#/places/flat'],
    ['a topic', topic('topic:01t', 'T', { slug: 'notes-on-x' }), '#/wiki/notes-on-x'],
    // Ids may hold any non-space character; the route must survive the router's split and decode.
    ['a todo whose id holds a slash', todo('todo:a/b?c#d', 'A'), '#/todos/a%2Fb%3Fc%23d'],
  ])('of %s', (_label, rec, expected) => {
    expect(route(rec)).toBe(expected);
  });
});

describe('deletability', () => {
  const bound = folder('folder:proj-web', { bind: 'project:web' });
  const state = stateOf([project('project:web', 'Website'), place('place:flat', 'Flat'), bound]);
  const outside = { start: '2026-03-10T09:00', end: '2026-03-10T10:00', allDay: false, source: 'google' } as const;

  it.each<[string, Rec, string | null]>([
    ['the user', person('person:me', 'Me', { isYou: true }), "This is you. It can't be deleted."],
    ['the settings', settings(), "Settings can't be deleted."],
    ['a locked role folder', folder('folder:daily', { locked: true, role: 'daily' }), 'Daily notes live here.'],
    ['the persons’ folder under the old role name', folder('folder:p', { locked: true, role: 'rovivi' }), 'Person pages live here.'],
    ['the persons’ folder', folder('folder:p', { locked: true, role: 'people' }), 'Person pages live here.'],
    ['a locked folder', folder('folder:x', { locked: true }), 'This folder is locked.'],
    ['a bound folder', bound, 'Belongs to Website. Delete the project instead.'],
    ['a folder bound to a place', folder('folder:f', { bind: 'place:flat' }), 'Belongs to Flat. Delete the place instead.'],
    ['a folder bound to nothing', folder('folder:f', { bind: 'project:gone' }), null],
    ['an outside event', event('event:g', 'G', { time: outside }), 'Events from Google Calendar are changed there.'],
    ['an outside event with a todo', event('event:g', 'G', { time: outside, task: { status: 'todo', done: null } }), 'Events from Google Calendar are changed there. Remove the todo or the note on its own.'],
    ['an own event', event('event:z', 'Z'), null],
    ['a person', person('person:a', 'A'), null],
  ])('of %s', (_label, rec, reason) => {
    expect(deletability(rec, state)).toBe(reason);
  });
});
