import { describe, expect, it } from 'vitest';
import { event, folder, note, org, person, place, project, settings, topic, todo } from '../model/fixtures';
import type { Rec } from '../types';
import { checkRecord, recordError } from './index';

const valid: [string, Rec][] = [
  ['note', note('note:a', 'A', { body: { folder: 'folder:notes-inbox', date: '2026-03-10', properties: [] } })],
  ['todo', todo('todo:a', 'A', { task: { status: 'done', done: '2026-03-10T09:00:00', day: '2026-03-10', rank: 'a0V', duration: 30, repeat: 'weekly' } })],
  ['event', event('event:a', 'A', { links: { rovivi: ['person:me'], about: 'note:a' } })],
  ['all-day event', event('event:b', 'B', { time: { start: '2026-03-10', end: '2026-03-11', allDay: true, source: 'ical', uid: 'u1' } })],
  ['reminder-only item', { ...todo('item:r', 'R'), task: undefined, reminders: [{ key: 'r1', at: '2026-03-10T08:00' }] } as Rec],
  ['folder', folder('folder:ideas', { kestoOrder: ['note:a', 'folder:x'] })],
  ['person', person('person:ana', 'Ana Novak', {
    emails: [{ value: 'ana@example.com', pref: true }, { value: 'a@b.c', label: 'work' }],
    birthday: '--02-29', metOn: '2020-05-01', groups: ['family'],
    dates: [{ kind: 'nameday', date: '--07-26' }], relations: [{ kind: 'introducedBy', to: 'person:me' }],
  })],
  ['org', org('org:acme', 'Acme d.o.o.', { kind: 'Company', paymentTerms: 30, custom: { anything: true } })],
  ['place', place('place:flat', 'Flat', { touristTax: { adult: 250, child: 0 } })],
  ['project', project('project:web', 'Web', { color: 'teal', rate: 6000 })],
  ['topic', topic('topic:t', 'T', { kind: 'index' })],
  ['settings', settings()],
  ['optional fields held as null', person('person:n', 'N', { org: null, channel: null } as never)],
];

describe('checkRecord', () => {
  it.each(valid)('accepts a valid %s', (_label, rec) => {
    expect(checkRecord(rec)).toEqual([]);
  });

  // Each case breaks one rule of a valid record.
  it.each<[string, Rec, string[]]>([
    ['unknown type', { ...note('note:a', 'A'), type: 'invoice' } as unknown as Rec, ['unknown type invoice']],
    ['bad id', note('NOTE:a', 'A'), ["id: isn't a valid id"]],
    ['id with a space', note('note:a b', 'A'), ["id: isn't a valid id"]],
    ['empty slug', note('note:a', 'A', { slug: '' }), ['slug: must not be empty']],
    ['missing created', { ...note('note:a', 'A'), created: undefined } as unknown as Rec, ['created: is required']],
    ['bad updated', note('note:a', 'A', { updated: '10.3.2026' }), ["updated: isn't a date-time"]],
    ['aliases not a list', note('note:a', 'A', { aliases: 'x' as never }), ['aliases: must be a list']],
    ['item without a title', note('note:a', '' ), ['title: must not be empty']],
    ['item title too long', note('note:a', 'x'.repeat(2001)), ['title: must be at most 2000 characters']],
    ['page title too long', person('person:a', 'x'.repeat(301)), ['title: must be at most 300 characters']],
    ['done without status done', todo('todo:a', 'A', { task: { status: 'todo', done: '2026-03-10T09:00:00' } }), ['task.done: status done must match done']],
    ['status done without done', todo('todo:a', 'A', { task: { status: 'done', done: null } }), ['task.done: status done must match done']],
    ['bad status', todo('todo:a', 'A', { task: { status: 'later' as never, done: null } }), ['task.status: must be one of todo, doing, waiting, done']],
    ['task day beside a time', event('event:a', 'A', { task: { status: 'todo', done: null, day: '2026-03-10' } }), ['task.day: only allowed without a time facet']],
    ['not a real day', todo('todo:a', 'A', { task: { status: 'todo', done: null, deadline: '2026-02-30' } }), ["task.deadline: isn't a day"]],
    ['zero duration', todo('todo:a', 'A', { task: { status: 'todo', done: null, duration: 0 } }), ['task.duration: must be at least 1']],
    ['bad rank', todo('todo:a', 'A', { task: { status: 'todo', done: null, rank: 'a-0' } }), ['task.rank: must be 1 to 64 letters or digits']],
    ['time without source', event('event:a', 'A', { time: { start: '2026-03-10T09:00', end: '2026-03-10T10:00', allDay: false } as never }), ['time.source: is required']],
    ['all-day time with a clock', event('event:a', 'A', { time: { start: '2026-03-10T09:00', end: '2026-03-11', allDay: true, source: 'zumo' } }), ['time.start: must be a day for an all-day time']],
    ['body without folder', note('note:a', 'A', { body: {} as never }), ['body.folder: is required']],
    ['link to a non-id', todo('todo:a', 'A', { links: { rovivi: ['me'] } }), ["links.rovivi.0: isn't a valid id"]],
    ['reminder without key', todo('todo:a', 'A', { reminders: [{ key: '', at: '2026-03-10T08:00' }] }), ['reminders.0.key: must not be empty']],
    ['reminder with at and offset', todo('todo:a', 'A', { reminders: [{ key: 'r1', at: '2026-03-10T08:00', offset: -10 }] }), ['reminders.0: needs exactly one of at or offset']],
    ['reminder keys twice', todo('todo:a', 'A', { reminders: [{ key: 'r1', offset: 0 }, { key: 'r1', offset: 5 }] }), ['reminders.1.key: is used twice']],
    ['reminder label too long', todo('todo:a', 'A', { reminders: [{ key: 'r1', offset: 0, label: 'x'.repeat(81) }] }), ['reminders.0.label: must be at most 80 characters']],
    ['folder in no tree', folder('folder:a', { tree: 'docs' as never }), ['tree: must be one of notes, wiki']],
    ['folder with an empty dir', folder('folder:a', { dir: '' }), ['dir: must not be empty']],
    ['folder role unknown', folder('folder:a', { role: 'misc' as never }), ['role: must be one of inbox, meetings, people, rovivi, orgs, wiki-places, wiki-projects, topics, daily, places, projects, corrections']],
    ['folder order with a repeat', folder('folder:a', { kestoOrder: ['note:a', 'note:a'] }), ['kestoOrder: must be distinct ids, at most 20000']],
    ['handle with capitals', person('person:a', 'A', { handle: 'Ana' }), ['handle: must be lower-case letters, digits and dashes']],
    ['person without tags', { ...person('person:a', 'A'), tags: undefined } as unknown as Rec, ['tags: is required']],
    ['two primary emails', person('person:a', 'A', { emails: [{ value: 'a@x.si', pref: true }, { value: 'b@x.si', pref: true }] }), ['emails: only one entry can be primary']],
    ['21 phones', person('person:a', 'A', { phones: Array.from({ length: 21 }, (_, i) => ({ value: String(i) })) }), ['phones: must have at most 20 entries']],
    ['empty address value', person('person:a', 'A', { addresses: [{ value: '' }] }), ['addresses.0.value: must not be empty']],
    ['yearless 30 February', person('person:a', 'A', { birthday: '--02-30' }), ["birthday: isn't a date (write 2026-03-14, or --03-14 without the year)"]],
    ['29 February 2025', person('person:a', 'A', { metOn: '2025-02-29' }), ["metOn: isn't a date (write 2026-03-14, or --03-14 without the year)"]],
    ['bad date entry', person('person:a', 'A', { dates: [{ kind: 'birthday' as never, date: '14.3.' }] }), ['dates.0.kind: must be one of anniversary, nameday, other', "dates.0.date: isn't a date (write 2026-03-14, or --03-14 without the year)"]],
    ['bad group key', person('person:a', 'A', { groups: ['Family'] }), ["groups.0: isn't a group key"]],
    ['payment terms out of range', person('person:a', 'A', { paymentTerms: 400 }), ['paymentTerms: must be from 0 to 365']],
    ['bad channel', person('person:a', 'A', { channel: 'Fax' as never }), ['channel: must be one of WhatsApp, Viber, Email, SMS']],
    ['org kind', org('org:a', 'A', { kind: 'Club' as never }), ['kind: must be one of Company, Sole proprietor, Public body, Own company']],
    ['place tag starting with a digit', place('place:a', 'A', { tag: '2nd' }), ['tag: must start with a letter; then letters, digits and dashes']],
    ['place without colour', { ...place('place:a', 'A'), color: undefined } as unknown as Rec, ['color: is required']],
    ['negative reading', place('place:a', 'A', { readings: [{ id: 'r', unit: 'A', date: '2026-01-01', liters: -1 }] }), ['readings.0.liters: must be at least 0']],
    ['project status', project('project:a', 'A', { status: 'Open' as never }), ['status: must be one of Active, Paused, Done']],
    ['project rate in euros', project('project:a', 'A', { rate: 60.5 }), ['rate: must be a whole number']],
    ['topic sources', topic('topic:a', 'A', { sources: 'x' as never }), ['sources: must be a list']],
    ['settings without reminders', { ...settings(), reminders: undefined } as unknown as Rec, ['reminders: is required']],
    ['settings group label', settings({ groups: [{ key: 'g', label: '', rank: 1, auto: false }] }), ['groups.0.label: must not be empty']],
  ])('refuses %s', (_label, rec, problems) => {
    expect(checkRecord(rec)).toEqual(problems);
  });

  it('ignores unknown fields, even one named constructor', () => {
    const parsed = JSON.parse(JSON.stringify(person('person:a', 'A'))) as Record<string, unknown>;
    delete parsed.tags;
    parsed['constructor'] = 'x';
    expect(checkRecord(parsed)).toEqual(['tags: is required']);
  });

  it.each([[null], [[]], ['note:a']])('refuses %j as a record', (value) => {
    expect(checkRecord(value)).toEqual(['must be an object']);
  });
});

describe('recordError', () => {
  it('writes up to three problems after "Invalid record: "', () => {
    const rec = { ...note('note:a', ''), slug: '', created: 'x', updated: 'y' };
    expect(recordError(rec)).toBe("Invalid record: slug: must not be empty; title: must not be empty; created: isn't a date-time");
    expect(recordError({ ...rec, type: 'bill' })).toBe('Invalid record: unknown type bill');
    expect(recordError(note('note:a', 'A'))).toBeNull();
  });
});
