import { describe, expect, it } from 'vitest';
import { blobHash } from '../model/hash';
import { inbound, lookup } from '../model/links';
import { children, itemsWithFacet, noteBySlug, recordsOfType, resolve } from '../model/workspace';
import type { Change, ItemRec, PersonRec, Rec, WorkspaceState } from '../types';
import { contact } from './fixtures';
import { SharedMap } from './shared-map';
import { applyChanges, buildState, toDocument } from './workspace';

const recChange = (after: Rec | null, id = after?.id ?? ''): Change => ({ kind: 'rec', id, before: null, after });
const bodyChange = (id: string, after: string | null): Change => ({ kind: 'body', id, before: null, after });

function small(): WorkspaceState {
  return buildState([contact('note:1'), contact('note:2'), contact('note:3')], [['note:1', 'one'], ['note:2', 'two']], 7);
}

describe('buildState', () => {
  it('keeps the document order and hashes every body', () => {
    const state = small();
    expect([...state.recs.keys()]).toEqual(['note:1', 'note:2', 'note:3']);
    expect([...state.etags]).toEqual([['note:1', blobHash('one')], ['note:2', blobHash('two')]]);
    expect(state.rev).toBe(7);
  });
});

describe('applyChanges', () => {
  it('copies only the records map for a record change', () => {
    const state = small();
    const renamed = { ...contact('note:2'), title: 'Bo' };
    const next = applyChanges(state, [recChange(renamed)]);
    expect(next.recs).not.toBe(state.recs);
    expect(next.bodies).toBe(state.bodies);
    expect(next.etags).toBe(state.etags);
    expect(next.recs.get('note:2')).toBe(renamed);
    expect(next.recs.get('note:1')).toBe(state.recs.get('note:1'));
    expect([...next.recs.keys()]).toEqual(['note:1', 'note:2', 'note:3']);
    expect(state.recs.get('note:2')?.title).toBe('Ana Novak');
    expect(next.rev).toBe(8);
  });

  it('copies only the bodies and etags for a body change, and removes both for null', () => {
    const state = small();
    const next = applyChanges(state, [bodyChange('note:3', 'three'), bodyChange('note:1', null)], 20);
    expect(next.recs).toBe(state.recs);
    expect([...next.bodies]).toEqual([['note:2', 'two'], ['note:3', 'three']]);
    expect([...next.etags]).toEqual([['note:2', blobHash('two')], ['note:3', blobHash('three')]]);
    expect(next.rev).toBe(20);
    expect(state.bodies.get('note:1')).toBe('one');
  });

  it('removes a record, appends a new one, and lets the last change of an id win', () => {
    const state = small();
    const next = applyChanges(state, [
      recChange(null, 'note:1'),
      recChange(contact('note:4')),
      recChange({ ...contact('note:3'), title: 'first' }),
      recChange({ ...contact('note:3'), title: 'second' }),
    ]);
    expect([...next.recs.values()].map((rec) => [rec.id, rec.title])).toEqual([
      ['note:2', 'Ana Novak'], ['note:3', 'second'], ['note:4', 'Ana Novak'],
    ]);
    expect(next.recs.size).toBe(3);
  });

  it('returns the same state for no changes, and a new revision when one is given', () => {
    const state = small();
    expect(applyChanges(state, [])).toBe(state);
    const bumped = applyChanges(state, [], 9);
    expect(bumped).not.toBe(state);
    expect([bumped.rev, bumped.recs, bumped.bodies, bumped.etags]).toEqual([9, state.recs, state.bodies, state.etags]);
  });

  it('accepts a state whose maps are plain Maps', () => {
    const state: WorkspaceState = { recs: new Map([['note:1', contact()]]), bodies: new Map(), etags: new Map(), rev: 0 };
    const next = applyChanges(state, [recChange(contact('note:2'))]);
    expect([...next.recs.keys()]).toEqual(['note:1', 'note:2']);
    expect(state.recs.size).toBe(1);
  });
});

// A small seeded generator, so that a failing sequence can be replayed.
function random(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function person(n: number): PersonRec {
  return {
    id: `person:${n}`, type: 'person', slug: `p${n}`, title: `Person ${n}`, aliases: [], archived: null,
    created: `2026-01-01T00:00:${String(n % 60).padStart(2, '0')}`, createdBy: 'manual', updated: '2026-01-01T00:00:00', updatedBy: 'manual',
    folder: 'folder:wiki-people', handle: `p${n % 7}`, tags: [],
  };
}

function note(n: number, pick: () => number): ItemRec {
  return contact(`note:${n}`, {
    title: `Note ${Math.floor(pick() * 20)}`,
    slug: `n${Math.floor(pick() * 30)}`,
    created: `2026-01-0${1 + Math.floor(pick() * 9)}T00:00:00`,
    ids: pick() < 0.2 ? [`note:${Math.floor(pick() * 300)}`, `old:${n}`] : undefined,
    links: pick() < 0.5 ? { rovivi: [`person:${Math.floor(pick() * 20)}`] } : undefined,
  });
}

/** Random batches of changes applied both to the state and to plain Maps. */
function run(seed: number, steps: number) {
  const pick = random(seed);
  let state = buildState([], [], 0);
  const recs = new Map<string, Rec>();
  const bodies = new Map<string, string>();
  const history: { state: WorkspaceState; recs: [string, Rec][]; bodies: [string, string][] }[] = [];
  for (let step = 0; step < steps; step++) {
    const changes: Change[] = [];
    const size = 1 + Math.floor(pick() * (pick() < 0.03 ? 600 : 4));
    for (let i = 0; i < size; i++) {
      const n = Math.floor(pick() * 300);
      const roll = pick();
      let change: Change;
      if (roll < 0.35) change = recChange(n < 40 ? person(n) : note(n, pick));
      else if (roll < 0.5) change = recChange(null, n < 40 ? `person:${n}` : `note:${n}`);
      else if (roll < 0.8) change = bodyChange(`note:${n}`, `text ${Math.floor(pick() * 5)} @p${n % 7}`);
      else change = bodyChange(`note:${n}`, null);
      changes.push(change);
      if (change.kind === 'rec') {
        if (change.after) recs.set(change.id, change.after);
        else recs.delete(change.id);
      } else if (change.after !== null) bodies.set(change.id, change.after);
      else bodies.delete(change.id);
    }
    state = applyChanges(state, changes);
    history.push({ state, recs: [...recs], bodies: [...bodies] });
  }
  return history;
}

/** True when the map holds exactly these entries, in this order, with the same value objects. */
function sameEntries<K, V>(map: ReadonlyMap<K, V>, expected: [K, V][]): boolean {
  const entries = [...map];
  return (
    map.size === expected.length &&
    entries.length === expected.length &&
    entries.every(([key, value], i) => key === expected[i]?.[0] && value === expected[i]?.[1])
  );
}

describe('changed states against a rebuild', () => {
  it.each([1, 2, 3, 20260219])('seed %i: every state holds what plain Maps hold, and old states stay as they were', (seed) => {
    const history = run(seed, 400);
    const probes = Array.from({ length: 300 }, (_, n) => [`note:${n}`, `person:${n}`]).flat();
    history.forEach(({ state, recs, bodies }, step) => {
      const expected = new Map(recs);
      const wrong = step % 4 ? [] : probes.filter((id) => state.recs.get(id) !== expected.get(id) || state.recs.has(id) !== expected.has(id));
      const etags = bodies.map(([id, text]): [string, string] => [id, blobHash(text)]);
      expect({ step, recs: sameEntries(state.recs, recs), bodies: sameEntries(state.bodies, bodies), etags: sameEntries(state.etags, etags), wrong })
        .toEqual({ step, recs: true, bodies: true, etags: true, wrong: [] });
    });
  }, 30_000);

  it.each([7, 8])('seed %i: memoised indexes of a changed state equal those of a state built afresh', (seed) => {
    const history = run(seed, 300);
    for (const { state, recs, bodies } of history.filter((_, i) => i % 20 === 19)) {
      const fresh = buildState(recs.map(([, rec]) => rec), bodies, state.rev);
      expect(recordsOfType(state, 'item')).toEqual(recordsOfType(fresh, 'item'));
      expect(recordsOfType(state, 'person')).toEqual(recordsOfType(fresh, 'person'));
      expect(itemsWithFacet(state, 'links')).toEqual(itemsWithFacet(fresh, 'links'));
      expect(children(state, 'folder:notes-inbox')).toEqual(children(fresh, 'folder:notes-inbox'));
      expect(inbound(state)).toEqual(inbound(fresh));
      expect(lookup(state)).toEqual(lookup(fresh));
      for (let n = 0; n < 30; n++) {
        expect(noteBySlug(state, `n${n}`)).toBe(noteBySlug(fresh, `n${n}`));
        expect(resolve(state, `old:${n + 20}`)).toBe(resolve(fresh, `old:${n + 20}`));
      }
    }
  }, 30_000);

  it.each([11, 12])('seed %i: the keys changed since an earlier state name every record that differs', (seed) => {
    const history = run(seed, 300);
    let answered = 0;
    for (let i = 1; i < history.length; i++) {
      for (const back of [1, 3]) {
        const older = history[i - back]?.state;
        const newer = history[i]!.state;
        const keys = older && (newer.recs as SharedMap<string, Rec>).keysChangedSince(older.recs);
        // Without a shared base the caller compares everything.
        if (!older || !keys) continue;
        answered++;
        const ids = new Set([...older.recs.keys(), ...newer.recs.keys()]);
        expect([...ids].filter((id) => older.recs.get(id) !== newer.recs.get(id) && !keys.has(id))).toEqual([]);
      }
    }
    expect(answered).toBeGreaterThan(history.length);
  });

  it('writes a changed state back as the document it would load from', () => {
    const { state } = run(5, 120).at(-1)!;
    const document = toDocument(state, { activity: [], meta: { schemaVersion: 4, seedVersion: 0, rev: state.rev, origin: 'baseline', writes: 0 }, prefs: {} });
    const again = buildState(document.recs, document.bodies, document.meta.rev);
    expect(sameEntries(again.recs, [...state.recs])).toBe(true);
    expect(sameEntries(again.bodies, [...state.bodies])).toBe(true);
  });
});

describe('SharedMap', () => {
  it('moves a removed and re-added key to the end, as a Map does', () => {
    const map = SharedMap.from([['a', 1], ['b', 2], ['c', 3]]);
    const next = map.with([['a', undefined], ['a', 4], ['b', 5]]);
    expect([...next]).toEqual([['b', 5], ['c', 3], ['a', 4]]);
    expect([...next.with([['a', 6]])]).toEqual([['b', 5], ['c', 3], ['a', 6]]);
    expect([...map]).toEqual([['a', 1], ['b', 2], ['c', 3]]);
  });

  it('reads as a ReadonlyMap: size, has, keys, values, forEach', () => {
    const map = SharedMap.from([['a', 1]]).with([['b', 2], ['a', undefined], ['z', undefined]]);
    const seen: string[] = [];
    map.forEach((value, key) => seen.push(`${key}=${value}`));
    expect([map.size, map.has('a'), map.has('b'), [...map.keys()], [...map.values()], seen]).toEqual([1, false, true, ['b'], [2], ['b=2']]);
    expect(new Map(map)).toEqual(new Map([['b', 2]]));
  });
});
