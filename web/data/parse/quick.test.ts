import { describe, expect, it } from 'vitest';
import type { Rec, WorkspaceState } from '../types';
import { acceptSuggestion, parseQuick, unparse, type QuickParse } from './quick';

// A Friday.
const TODAY = '2026-10-23';

function rec(id: string, fields: Record<string, unknown>): Rec {
  return {
    id, type: id.slice(0, id.indexOf(':')), slug: id.slice(id.indexOf(':') + 1), title: null, aliases: [],
    archived: null, created: '2026-01-01T00:00:00', createdBy: 't', updated: '2026-01-01T00:00:00', updatedBy: 't',
    ...fields,
  } as unknown as Rec;
}

function workspace(recs: Rec[]): WorkspaceState {
  return { recs: new Map(recs.map((r) => [r.id, r])), bodies: new Map(), etags: new Map(), rev: 0 };
}

const WS = workspace([
  rec('project:home', { title: 'Home', tag: 'home', folder: 'folder:wiki-projects', status: 'Active' }),
  rec('place:cottage', { title: 'Cottage', tag: 'cottage', folder: 'folder:wiki-places' }),
  rec('person:me', { title: 'Me', handle: 'me', isYou: true, tags: [], folder: 'f' }),
  rec('person:alex', { title: 'Alex Novak', handle: 'alex', tags: [], folder: 'f' }),
  rec('person:ana', { title: 'Ana Kos', handle: 'ana', tags: [], folder: 'f' }),
  rec('person:bojan', { title: 'Bojan Zupan', handle: 'bojan', tags: [], folder: 'f', archived: '2026-02-01T00:00:00' }),
  rec('person:eva1', { title: 'Eva Horvat', handle: 'eva', tags: [], folder: 'f' }),
  rec('person:eva2', { title: 'Eva Kralj', handle: 'eva-k', tags: [], folder: 'f' }),
  rec('org:acme', { title: 'Acme', handle: 'acme', folder: 'f' }),
]);

/** The parse without its chips, for comparing the fields. */
function fields(parse: QuickParse): Omit<QuickParse, 'chips'> {
  const { chips: _chips, ...rest } = parse;
  return rest;
}

describe('parseQuick', () => {
  it.each<[string, Omit<QuickParse, 'chips'>]>([
    ['Call Alex #home fri 17:00 remind 1h', {
      kind: 'todo', title: 'Call Alex', context: 'project:home', day: '2026-10-30', time: '17:00', duration: 30,
      reminder: { offset: -60 }, people: [],
      suggestion: { id: 'person:alex', label: 'Link @Alex?', word: 'Alex', start: 5, end: 9, insert: '@alex' },
    }],
    ['pay rent every month due 1. 12.', {
      kind: 'todo', title: 'pay rent', repeat: 'monthly', deadline: '2026-12-01', people: [],
    }],
    ['call mum remind at 9:00', { kind: 'todo', title: 'call mum', reminder: { at: '2026-10-23T09:00' }, people: [] }],
    ['Pokliči Ano jutri 9:30 za 1,5 h opomni 15 min prej #cottage', {
      kind: 'todo', title: 'Pokliči Ano', day: '2026-10-24', time: '09:30', duration: 90,
      reminder: { offset: -15 }, context: 'place:cottage', people: [],
    }],
    ['sestanek pet 10:00 vsak teden rok 30. 10.', {
      kind: 'todo', title: 'sestanek', day: '2026-10-30', time: '10:00', duration: 30, repeat: 'weekly',
      deadline: '2026-10-30', people: [],
    }],
    ['opomni ob 8.30 jutri plačaj', {
      kind: 'todo', title: 'plačaj', day: '2026-10-24', reminder: { at: '2026-10-24T08:30' }, people: [],
    }],
    ['standup 9:15', { kind: 'todo', title: 'standup', day: TODAY, time: '09:15', duration: 30, people: [] }],
    ['Lunch @Alex @alex and @ana', {
      kind: 'todo', title: 'Lunch @Alex @alex and @ana', people: ['person:alex', 'person:ana'],
    }],
    ['#nowhere fix #home #cottage', { kind: 'todo', title: '#nowhere fix #cottage', context: 'project:home', people: [] }],
    ['meet 1. 11. 2026', { kind: 'todo', title: 'meet', day: '2026-11-01', people: [] }],
    ['meet 1. 11 2026', { kind: 'todo', title: 'meet 2026', day: '2026-11-01', people: [] }],
    ['review next week', { kind: 'todo', title: 'review', day: '2026-10-26', people: [] }],
    ['ship +2w', { kind: 'todo', title: 'ship', day: '2026-11-06', people: [] }],
    ['book 2026-12-24 flights', { kind: 'todo', title: 'book flights', day: '2026-12-24', people: [] }],
    ['fri tomorrow', { kind: 'todo', title: 'tomorrow', day: '2026-10-30', people: [] }], // the first day wins
    ['Trip tmr', { kind: 'todo', title: 'Trip tmr', people: [] }], // short words are not days in a sentence
    ['x 25:00 31. 2.', { kind: 'todo', title: 'x 25:00 31. 2.', people: [] }],
    ['remind', { kind: 'todo', title: 'remind', people: [] }],
    ['remind me', { kind: 'todo', title: 'remind me', people: [] }],
    ['read for 0.001h', { kind: 'todo', title: 'read for 0.001h', people: [] }],
    ['Call mum tomorrow !', { kind: 'todo', title: 'Call mum!', day: '2026-10-24', people: [] }],
    ['note: Meeting with @alex #home tomorrow', {
      kind: 'note', title: 'Meeting with @alex #home tomorrow', people: ['person:alex'],
    }],
    ['  NOTE:   plan', { kind: 'note', title: 'plan', people: [] }],
    ['', { kind: 'todo', title: '', people: [] }],
  ])('%j', (line, expected) => {
    expect(fields(parseQuick(line, TODAY, WS))).toEqual(expected);
  });

  it('marks each recognised piece with its offsets, sorted by start', () => {
    const line = 'Call #home  fri 17:00 @alex remind 1h before #zzz';
    const chips = parseQuick(line, TODAY, WS).chips;
    expect(chips.map((c) => [c.kind, c.raw, c.value, c.id])).toEqual([
      ['context', '#home', 'home', 'project:home'],
      ['day', 'fri', '2026-10-30', undefined],
      ['time', '17:00', '17:00', undefined],
      ['person', '@alex', 'alex', 'person:alex'],
      ['reminder', 'remind 1h before', { offset: -60 }, undefined],
      ['unknown-tag', '#zzz', 'zzz', undefined],
    ]);
    for (const chip of chips) expect(line.slice(chip.start, chip.end)).toBe(chip.raw);
  });

  it('resolves an absolute reminder on the day found later in the line', () => {
    const parse = parseQuick('remind at 9:00 dentist mon', TODAY, WS);
    expect(parse.reminder).toEqual({ at: '2026-10-26T09:00' });
    expect(parse.chips[0]).toMatchObject({ kind: 'reminder', raw: 'remind at 9:00', value: { at: '2026-10-26T09:00' } });
  });

  it('knows no tags or people without a workspace', () => {
    expect(fields(parseQuick('Call @alex #home fri', TODAY))).toEqual({
      kind: 'todo', title: 'Call @alex #home', day: '2026-10-30', people: [],
    });
  });

  it('leaves a removed chip as quoted title words', () => {
    const line = 'lunch fri';
    const day = parseQuick(line, TODAY, WS).chips.find((c) => c.kind === 'day');
    expect(day).toBeDefined();
    const quoted = unparse(line, day!);
    expect(quoted).toBe('lunch "fri"');
    expect(fields(parseQuick(quoted, TODAY, WS))).toEqual({ kind: 'todo', title: 'lunch "fri"', people: [] });
  });

  it('keeps quoted words of a longer chip out of every rule', () => {
    const line = 'water plants remind 1h';
    const chip = parseQuick(line, TODAY, WS).chips[0]!;
    const parse = parseQuick(unparse(line, chip), TODAY, WS);
    expect(parse.reminder).toBeUndefined();
    expect(parse.title).toBe('water plants "remind 1h"');
  });

  it.each<[string, string | undefined, string]>([
    ['Call alex', 'Link @Alex?', 'Call @alex'],
    ['coffee with ana.', 'Link @Ana?', 'coffee with @ana.'],
    ['Ask Ána', 'Link @Ana?', 'Ask @ana'], // compared without accents
    ['Call @alex and Alex', undefined, 'Call @alex and Alex'], // already linked
    ['Call Bojan', undefined, 'Call Bojan'], // archived
    ['Call Eva', undefined, 'Call Eva'], // two people answer to it
    ['Call eva-k', 'Link @Eva?', 'Call @eva-k'], // a handle names one
    ['Call me', undefined, 'Call me'], // the user
    ['Visit Acme', undefined, 'Visit Acme'], // organizations are not people
  ])('suggests a link in %j', (line, label, accepted) => {
    const parse = parseQuick(line, TODAY, WS);
    expect(parse.suggestion?.label).toBe(label);
    expect(acceptSuggestion(line, parse)).toBe(accepted);
  });

  it('links the person once the suggestion is accepted', () => {
    const line = acceptSuggestion('Call alex fri', parseQuick('Call alex fri', TODAY, WS));
    const parse = parseQuick(line, TODAY, WS);
    expect(parse.people).toEqual(['person:alex']);
    expect(parse.suggestion).toBeUndefined();
  });

  it('never throws on random input', () => {
    const alphabet = ['a', 'Z', 'č', ' ', '  ', '#', '@', '"', '.', ',', ':', '+', '-', '1', '9', '0', 'remind', 'at',
      'for', 'due', 'every', 'h', 'min', 'fri', 'next', 'week', 'note:', '⏰', '\t', '\u00a0', '€', '2026-02-29', '31.'];
    let seed = 7;
    const random = (): number => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648;
    };
    for (let n = 0; n < 2000; n++) {
      let line = '';
      const length = Math.floor(random() * 12);
      for (let k = 0; k < length; k++) line += alphabet[Math.floor(random() * alphabet.length)];
      const parse = parseQuick(line, TODAY, WS);
      for (const chip of parse.chips) expect(line.slice(chip.start, chip.end)).toBe(chip.raw);
      expect(typeof acceptSuggestion(line, parse)).toBe('string');
    }
  });
});
