import { describe, expect, it } from 'vitest';
import { folder, note, person, project, stateOf, todo, topic } from '../../data/model/fixtures';
import type { Rec, WorkspaceState } from '../../data/types';
import { backlinkCount, backlinks, snippetOf } from './backlinks';
import { LinkGraph } from './graph';
import { answerKeys, resolveKey } from './resolve';
import { extractTokens } from './tokens';

function withBodies(recs: Rec[], bodies: Record<string, string>): WorkspaceState {
  const state = stateOf(recs);
  return { ...state, bodies: new Map(Object.entries(bodies)) };
}

const ana = person('person:ana', 'Ana Novak', { handle: 'ana' });
const trip = project('project:trip', 'Trip', { tag: 'trip' });

describe('resolution', () => {
  const older = note('item:old', 'Plans', { created: '2025-01-01T00:00:00' });
  const newer = note('item:new', 'plans', { created: '2026-01-01T00:00:00', aliases: ['Roadmap'] });
  const state = stateOf([newer, older, ana, trip]);

  it.each([
    ['the older of two notes with the same title wins', 'page:plans', 'item:old'],
    ['an alias nobody uses as a title', 'page:roadmap', 'item:new'],
    ['a handle', 'person:ana', 'person:ana'],
    ['a tag', 'tag:trip', 'project:trip'],
    ['a handle that does not exist', 'person:nobody', null],
    ['an invoice reference', 'invoice:5/2026', null],
    ['an unknown kind', 'other:x', null],
  ])('%s', (_, key, id) => {
    expect(resolveKey(state, key)).toBe(id);
  });

  it('a note answers to its title and its own aliases only', () => {
    expect(answerKeys(state, newer)).toEqual(['page:plans', 'page:roadmap']);
  });
});

describe('backlinks', () => {
  it('groups mentions by kind, newest first, and leaves out relations and the record itself', () => {
    const recs = [
      ana,
      note('item:a', 'Lunch', { updated: '2026-03-01T10:00:00' }),
      note('item:b', 'Call', { updated: '2026-03-05T10:00:00' }),
      note('item:daily', '2026-01-02', { body: { folder: 'folder:notes-inbox', date: '2026-01-02' }, updated: '2026-04-01T00:00:00' }),
      todo('item:t', 'Ring @ana', { updated: '2026-02-01T00:00:00' }),
      todo('item:linked', 'Ring @ana', { links: { rovivi: ['person:ana'] } }),
      topic('topic:w', 'Wiki'),
    ];
    const state = withBodies(recs, {
      'item:a': 'Met @ana',
      'item:b': '- [ ] ask @Ana about [[Ana Novak|her]] trip',
      'item:daily': 'Saw @ana',
      'person:ana': 'me: @ana',
      'topic:w': 'see @ana',
    });
    const result = backlinks(state, 'person:ana');
    expect(result.mentionedIn.map((g) => [g.type, g.items.map((i) => i.from)])).toEqual([
      ['notes', ['item:b', 'item:a', 'item:daily']],
      ['wiki', ['topic:w']],
      ['todos', ['item:t']],
    ]);
    expect(result.mentionedIn[0]!.items[0]).toEqual({
      from: 'item:b',
      date: '2026-03-05',
      snippet: { before: 'ask ', match: '@Ana', after: ' about [[Ana Novak|her]] trip', more: 1 },
    });
    expect(result.total).toBe(5);
  });

  it('leaves out notes in the record\'s bound folder', () => {
    const state = withBodies([trip, folder('folder:trip', { bind: 'project:trip' }), note('item:in', 'In', { body: { folder: 'folder:trip' } }), note('item:out', 'Out')], {
      'item:in': '#trip',
      'item:out': '#trip',
    });
    expect(backlinks(state, 'project:trip', 'folder:trip').mentionedIn[0]!.items.map((i) => i.from)).toEqual(['item:out']);
  });

  it.each([
    ['a long line before the token is cut from the left', `${'x'.repeat(70)} @ana`, { before: '…' + 'x'.repeat(58) + ' ', match: '@ana', after: '', more: 0 }],
    ['a long line after it is cut at 80', `@ana ${'y'.repeat(90)}`, { before: '', match: '@ana', after: ' ' + 'y'.repeat(78) + '…', more: 0 }],
    ['quote and task marks are dropped', '> - [x] done with @ana', { before: 'done with ', match: '@ana', after: '', more: 0 }],
    ['a wiki link shows its label', 'see [[Ana Novak|Ana]]!', { before: 'see ', match: 'Ana', after: '!', more: 0 }],
    ['no token: the text\'s start', 'nothing here', { before: '', match: '', after: 'nothing here', more: 0 }],
  ])('snippet: %s', (_, text, snippet) => {
    expect(snippetOf(text, extractTokens(text), new Set(['person:ana', 'page:ana novak']))).toEqual(snippet);
  });

  it('reuses the count while only the record itself changes, and recounts when another text does', () => {
    const base = withBodies([ana, note('item:a', 'A')], { 'item:a': '@ana' });
    expect(backlinkCount(base, 'person:ana')).toBe(1);
    const renamedSelf = { ...base, recs: new Map(base.recs).set('person:ana', { ...ana, title: 'Ana N.' }) };
    expect(backlinkCount(renamedSelf, 'person:ana')).toBe(1);
    const otherEdited = { ...renamedSelf, bodies: new Map(renamedSelf.bodies).set('item:a', 'no more') };
    expect(backlinkCount(otherEdited, 'person:ana')).toBe(0);
  });
});

describe('link graph', () => {
  const notes = Array.from({ length: 50 }, (_, n) => note(`item:n${n}`, `N${n}`));
  const bodies = Object.fromEntries(notes.map((rec, n) => [rec.id, `about @p${n % 5} and [[N${(n + 1) % 50}]]`]));
  const start = withBodies(notes, bodies);

  it('after an edit, a deletion and an undo equals a graph built from scratch', () => {
    const graph = new LinkGraph().update(start);
    const edited = { ...start, bodies: new Map(start.bodies).set('item:n3', 'now #trip') };
    const recs = new Map(edited.recs);
    recs.delete('item:n4');
    const deleted = { ...edited, recs };
    for (const state of [edited, deleted, start, deleted]) {
      graph.update(state);
      const fresh = new LinkGraph().update(state);
      for (const key of ['person:p3', 'person:p4', 'tag:trip', 'page:n4', 'page:n5']) {
        expect([...graph.mentioning(key)].sort()).toEqual([...fresh.mentioning(key)].sort());
      }
    }
    expect([...graph.mentioning('person:p4')]).not.toContain('item:n4');
    expect([...graph.outgoing('item:n3')]).toEqual(['tag:trip']);
  });

  it('re-reads only the records whose record or text changed', () => {
    const graph = new LinkGraph().update(start);
    const before = graph.entry('item:n1');
    graph.update({ ...start, bodies: new Map(start.bodies).set('item:n2', '@x') });
    expect(graph.entry('item:n1')).toBe(before);
    expect([...graph.mentioning('person:x')]).toEqual(['item:n2']);
  });
});
