// Seeded random sequences of real operations: the state after each result is
// the previous one with exactly its changes (records keep their place, new
// ones go last), indexes read the same as on a state built from scratch, and
// undoing everything in reverse returns each earlier state.
import { describe, expect, it } from 'vitest';
import { inbound, lookup } from '../model/links';
import { eventViews, noteViews, todoViews } from '../model/views';
import { buildState } from '../state/workspace';
import { seededRandom, type SeededRandom } from '../testing/random';
import type { Rec, WorkspaceState } from '../types';
import { Session, inbox, note, person, stateOf, todo, wikiTopics } from './executor.fixture';
import type { Args, OpResult } from './types';

const DAYS = ['2026-03-10', '2026-03-12', '2026-03-31', '2026-04-02'];
const TEXTS = ['Call Ana tomorrow', 'Pay rent fri 10:00', 'Water plants every week', 'Send invoice @ana', 'Plan trip'];
const NAMES = ['Ana Novak', 'Bor Kralj', 'Plan', 'Plans', 'Trip notes'];

function nextCall(r: SeededRandom, state: WorkspaceState, n: number): { op: string; args: Args } {
  const of = (test: (rec: Rec) => boolean) => [...state.recs.values()].filter(test).map((rec) => rec.id);
  const todos = of((rec) => rec.type === 'item' && rec.task !== undefined);
  const pages = of((rec) => rec.type === 'person' || (rec.type === 'item' && rec.body !== undefined));
  const todoId = todos.length ? r.pick(todos) : 'todo:a';
  const events = of((rec) => rec.type === 'item' && rec.time !== undefined && rec.task === undefined);
  const notes = of((rec) => rec.type === 'item' && rec.body !== undefined);
  switch (Math.floor(r.next() * 17)) {
    case 0: return { op: 'todo.add', args: { id: `todo:r${n}`, text: r.pick(TEXTS) } };
    case 1: return { op: 'todo.toggle', args: { id: todoId, nextId: `todo:n${n}` } };
    case 2: return { op: 'todo.plan', args: { id: todoId, day: r.pick(DAYS), time: r.pick([undefined, '09:00', null]) } };
    case 3: return { op: 'todo.unplan', args: { id: todoId } };
    case 4: return { op: 'todo.move', args: { id: todoId, status: r.pick(['todo', 'doing', 'waiting', 'done']), nextId: `todo:m${n}` } };
    case 5: return { op: 'prop.set', args: { id: todoId, key: r.pick(['day', 'deadline', 'text']), value: r.pick([...DAYS, '', 'Renamed']) } };
    case 6: return { op: 'page.create', args: { id: `person:p${n}`, type: 'person', title: r.pick(NAMES) } };
    case 7: return { op: 'page.rename', args: { id: pages.length ? r.pick(pages) : 'note:n', title: r.pick(NAMES) } };
    case 8: return { op: 'folder.create', args: { id: `folder:f${n}`, tree: 'notes', title: r.pick(NAMES) } };
    case 9: return { op: 'reminder.add', args: { id: todoId, key: `k${n}`, entry: { at: `${r.pick(DAYS)}T08:00` } } };
    case 10: {
      const day = r.pick(DAYS);
      return { op: 'event.create', args: { id: `event:e${n}`, fields: { title: r.pick(NAMES), start: `${day}T10:00`, end: `${day}T11:00`, attendees: ['person:ana'] } } };
    }
    case 11: return { op: 'time.set', args: { id: events.length ? r.pick(events) : todoId, start: `${r.pick(DAYS)}T14:00`, end: `${r.pick(DAYS)}T15:00`, allDay: false } };
    case 12: return { op: 'link', args: { from: todoId, rel: r.pick(['rovivi', 'people', 'about']), to: r.pick(['person:ana', 'note:n']) } };
    case 13: return { op: 'delete', args: { id: r.pick([...todos, ...notes, 'note:n']) } };
    case 14: return { op: 'body.set', args: { id: notes.length ? r.pick(notes) : 'note:n', body: r.pick(['# Notes\n\nMore', 'Short', '']) } };
    case 15: return { op: 'item.removeFacet', args: { id: todoId, facet: r.pick(['task', 'time', 'links', 'reminders']) } };
    default: return {
      op: 'view.bulk',
      args: { label: 'Done', steps: todos.slice(0, 3).map((id, i) => ({ op: 'todo.toggle', args: { id, nextId: `todo:b${n}x${i}` } })) },
    };
  }
}

// Records and bodies by id, without the stamps, which a replay sets to its
// own time. (A record put back by a replay goes to the end of the order.)
function content(state: WorkspaceState) {
  return {
    recs: new Map([...state.recs.values()].map(({ updated: _u, updatedBy: _b, ...rest }) => [rest.id, rest])),
    bodies: new Map(state.bodies),
  };
}

function indexes(state: WorkspaceState) {
  const look = lookup(state);
  return { look, inbound: inbound(state), todos: todoViews(state), events: eventViews(state), notes: noteViews(state) };
}

describe('random sequences of catalogue operations', () => {
  it.each([11, 23, 57, 2026])('seed %i', (seed) => {
    const r = seededRandom(seed);
    const s = new Session(stateOf([
      inbox, { ...wikiTopics, id: 'folder:wiki-people', slug: 'wiki-people', title: 'Rovivi', dir: 'people', role: 'people', locked: true },
      person('person:ana', 'Ana', { handle: 'ana' }), todo('todo:a', 'Pay rent', { day: '2026-03-12' }),
      note('note:n', 'Notes'),
    ], { 'note:n': '# Notes\n\nText' }));
    // A plain Map that follows every change: what the document order must be.
    const mirror = new Map([...s.state.recs]);
    const history: { before: WorkspaceState; result: OpResult; after: WorkspaceState }[] = [];
    for (let n = 0; n < 60; n++) {
      const before = s.state;
      const { op, args } = nextCall(r, before, n);
      let result: OpResult;
      try {
        result = s.run(op, args);
      } catch {
        expect(s.state).toBe(before);
        continue;
      }
      for (const change of result.changes) {
        if (change.kind !== 'rec') continue;
        if (change.after) mirror.set(change.id, change.after);
        else mirror.delete(change.id);
      }
      expect([...s.state.recs.keys()]).toEqual([...mirror.keys()]);
      if (result.undoable) history.push({ before, result, after: s.state });
    }
    const rebuilt = buildState(s.state.recs.values(), s.state.bodies, s.state.rev);
    expect(indexes(s.state)).toEqual(indexes(rebuilt));
    expect(history.length).toBeGreaterThan(15);

    for (const { before, result } of [...history].reverse()) {
      const undone = s.run('undo', { txId: result.txId }, '2026-03-10T12:00:00');
      expect(undone.toast?.text ?? '').not.toMatch(/kept$/);
      expect(content(s.state)).toEqual(content(before));
    }
    for (const { after, result } of history) {
      s.run('redo', { txId: result.txId }, '2026-03-10T13:00:00');
      expect(content(s.state)).toEqual(content(after));
    }
  });
});
