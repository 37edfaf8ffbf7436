import { describe, expect, it } from 'vitest';
import { note, org, person, place, project, stateOf } from '../../data/model/fixtures';
import { applyCompletion, completionCandidates, completionTrigger, nameScore } from './completion';

describe('completion trigger', () => {
  it.each([
    ['an open wiki link', 'see [[Ana No', { char: '[[', query: 'Ana No', start: 4 }],
    ['a closed wiki link', 'see [[Ana]] x', null],
    ['a wiki link broken by a line end', 'see [[Ana\nx', null],
    ['a mention at the start', '@an', { char: '@', query: 'an', start: 0 }],
    ['a bare at sign after a parenthesis', 'x (@', { char: '@', query: '', start: 3 }],
    ['an at sign inside an address', 'ana@ex', null],
    ['a tag after a space', 'plan #tri', { char: '#', query: 'tri', start: 5 }],
    ['over 40 characters of query', '@' + 'a'.repeat(41), null],
  ])('%s', (_, text, trigger) => {
    expect(completionTrigger(text, text.length)).toEqual(trigger);
  });

  it('looks only at the 200 characters before the caret', () => {
    const text = '[[' + 'x'.repeat(250);
    expect(completionTrigger(text, text.length)).toBeNull();
  });
});

describe('completion candidates', () => {
  const state = stateOf([
    person('person:ana', 'Ana Novak', { handle: 'ana' }),
    person('person:mira', 'Mira Ana', { handle: 'mira' }),
    person('person:old', 'Anabel', { handle: 'anabel', archived: '2026-01-01T00:00:00' }),
    org('org:banana', 'Banana Co', { handle: 'banana' }),
    project('project:trip', 'Trip', { tag: 'trip' }),
    place('place:tri', 'Trieste', { tag: 'trieste' }),
    note('item:n', 'Anything'),
  ]);

  it.each([
    ['"@" ranks a start, then a word, then anything holding it; create last', '@', 'ana', ['Ana Novak', 'Mira Ana', 'Banana Co', "Create person 'Ana'"]],
    ['"@" with an empty query lists everyone, no create entry', '@', '', ['Ana Novak', 'Banana Co', 'Mira Ana']],
    ['"#" offers a project and a place to create', '#', 'tri', ['Trieste', 'Trip', "Create project 'Tri'", "Create place 'Tri'"]],
    ['"[[" lists notes and pages by title', '[[', 'any', ['Anything', "Create note 'any'"]],
  ] as const)('%s', (_, char, query, labels) => {
    expect(completionCandidates(state, { char, query, start: 0 }).map((c) => c.label)).toEqual(labels);
  });

  it('keeps create entries within the limit', () => {
    const labels = completionCandidates(state, { char: '@', query: 'a', start: 0 }, 2).map((c) => c.label);
    expect(labels).toEqual(['Ana Novak', "Create person 'A'"]);
  });

  it.each([
    ['start of the name', 'Ana Novak', 'an', 3],
    ['start of a later word, across a hyphen', 'Mira Ana-Marija', 'mar', 2],
    ['inside the name, accents ignored', 'Banána', 'nan', 1],
    ['nowhere', 'Bor', 'x', 0],
  ])('score: %s', (_, name, query, score) => {
    expect(nameScore(name, query)).toBe(score);
  });
});

describe('applying a completion', () => {
  it.each([
    ['a mention gets a space after it', 'hi @an', 6, { char: '@', query: 'an', start: 3 }, '@ana', 'hi @ana ', 8],
    ['a wiki link swallows a following "]]" and gets no space', 'see [[An]] x', 8, { char: '[[', query: 'An', start: 4 }, '[[Ana Novak]]', 'see [[Ana Novak]] x', 17],
  ] as const)('%s', (_, text, caret, trigger, insert, result, at) => {
    expect(applyCompletion(text, caret, trigger, insert)).toEqual({ text: result, caret: at });
  });
});
