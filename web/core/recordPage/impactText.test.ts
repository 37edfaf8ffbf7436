import { describe, expect, it } from 'vitest';
import type { Impact } from '../../data/ops/executorImpact';
import type { Rec } from '../../data/types';
import { deleteWording } from './impactText';

const recs = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `x:${i}` }) as Rec);
const impact = (todos: number, projects: number, people: number, notes = 0): Impact => ({
  todos: recs(todos), projects: recs(projects), people: recs(people), linked: [], notes, total: todos + projects + people,
});

describe('deleteWording', () => {
  it.each([
    [impact(2, 1, 3), [], 'Linked to 2 todos, 1 project and 3 people.'],
    [impact(1, 0, 1), [], 'Linked to 1 todo and 1 person.'],
    [impact(0, 0, 0), ['Trip'], '1 page links here (Trip); its link turns into broken links.'],
    [impact(1, 0, 0), ['A', 'B', 'C', 'D'], 'Linked to 1 todo. 4 pages link here (A, B, C, …); their links turn into broken links.'],
  ])('%#: words the links', (given, pages, text) => {
    expect(deleteWording('Ann', 'person', given, pages).text).toBe(text);
  });

  it.each([
    ['person', impact(0, 0, 0), false],
    ['person', impact(0, 0, 1), true],
    ['place', impact(0, 0, 0), true],
    ['project', impact(0, 0, 0), true],
  ])('a %s with %o asks: %s', (type, given, ask) => {
    expect(deleteWording('X', type, given, []).ask).toBe(ask);
  });

  it('offers to move the notes of a bound folder to its parent, else to archive', () => {
    const withParent = deleteWording('Shed', 'project', impact(0, 0, 0, 2), [], { path: 'Projects › Shed', parent: 'Projects' });
    expect(withParent.text2).toBe('Delete keeps its 2 notes in Projects › Shed; the folder becomes a normal folder.');
    expect(withParent.alt).toEqual({ label: 'Move notes to Projects', value: 'move' });
    const one = deleteWording('Shed', 'project', impact(0, 0, 0, 1), [], { path: 'Shed' });
    expect(one.text2).toBe('Delete keeps its 1 note in Shed; the folder becomes a normal folder.');
    expect(one.alt).toEqual({ label: 'Archive instead', value: 'archive' });
  });
});
