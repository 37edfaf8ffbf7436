import { describe, expect, it, vi } from 'vitest';
import { memo } from '../memo';
import { seededRandom } from '../testing/random';
import { fieldsOf } from '../records/fields';
import { hasFacet } from '../records/item';
import type { FacetName, Rec, WorkspaceState } from '../types';
import { event, folder, note, org, person, place, project, stateOf, todo, topic } from './fixtures';
import { inbound, lookup, resolveRef, type InboundEntry } from './links';
import { RELATIONS } from './relations';
import { normalise } from './text';
import {
  bodySlug, bodyTitle, children, folderByRole, folderPath, folderPathTitles, homeFolder, itemsWithFacet,
  noteBySlug, recordsOfType, recordsWithReminders, resolve,
} from './workspace';
import { noteViews, todoView, todoViews } from './views';

// ------------------------------------------------------------ from-scratch builds

function resolveSlow(state: WorkspaceState, id: string): Rec | undefined {
  if (state.recs.has(id)) return state.recs.get(id);
  return [...state.recs.values()].find((rec) => rec.ids?.includes(id));
}

function inboundSlow(state: WorkspaceState): Map<string, InboundEntry[]> {
  const out = new Map<string, InboundEntry[]>();
  for (const rec of state.recs.values()) {
    for (const row of RELATIONS.filter((r) => r.from === rec.type)) {
      const [head, tail] = row.field.split('.');
      const raw = tail ? (fieldsOf(rec)[head!] as Record<string, unknown> | undefined)?.[tail] : fieldsOf(rec)[head!];
      const values = (Array.isArray(raw) ? raw : [raw]).filter((v): v is string => typeof v === 'string' && v !== '');
      const targets = [...new Set(values.map((v) => resolveSlow(state, v)?.id ?? v))];
      for (const target of targets) out.set(target, [...(out.get(target) ?? []), { from: rec.id, rel: row.key, field: row.field }]);
    }
  }
  return out;
}

function lookupSlow(state: WorkspaceState) {
  const sorted = [...state.recs.values()].sort((a, b) => (a.created + a.id < b.created + b.id ? -1 : 1));
  const first = (pairs: [string, string][]) => {
    const map = new Map<string, string>();
    for (const [key, id] of pairs) if (key && !map.has(key)) map.set(key, id);
    return map;
  };
  const named = sorted.filter((rec) => ['topic', 'person', 'org', 'place', 'project'].includes(rec.type) || (rec.type === 'item' && hasFacet(rec, 'body')));
  return {
    titles: first(named.map((rec) => [normalise(rec.type === 'item' ? bodyTitle(rec) : rec.title ?? ''), rec.id])),
    aliases: first(named.flatMap((rec) => rec.aliases.map((alias): [string, string] => [normalise(alias), rec.id]))),
    handles: first(sorted.filter((rec) => rec.type === 'person' || rec.type === 'org').map((rec) => [String(rec.handle).toLowerCase(), rec.id])),
    tags: first(sorted.filter((rec) => rec.type === 'place' || rec.type === 'project').map((rec) => [String(rec.tag).toLowerCase(), rec.id])),
  };
}

function childrenSlow(state: WorkspaceState, parentId: string | null): string[] {
  return [...state.recs.values()]
    .filter((rec) => {
      if (rec.type === 'folder') return rec.parent === parentId;
      if (rec.type === 'item') return hasFacet(rec, 'body') && rec.body?.folder === parentId;
      return 'folder' in rec && rec.folder === parentId;
    })
    .map((rec) => rec.id);
}

// ------------------------------------------------------------ random workspaces

const WORDS = ['Plan', 'plan', 'Ána', 'Ana', 'Acme', 'Flat', 'Web', 'Ideas', '__proto__', 'constructor'];

function randomRecord(rnd: () => number, n: number, ids: string[]): Rec {
  const pick = <T,>(list: readonly T[]): T => list[Math.floor(rnd() * list.length)]!;
  const word = () => pick(WORDS);
  const target = () => (rnd() < 0.2 ? `note:alias${Math.floor(rnd() * 5)}` : rnd() < 0.1 ? 'person:gone' : pick(ids.length ? ids : ['person:me']));
  const stamps = { created: `2026-01-0${1 + Math.floor(rnd() * 3)}T00:00:00`, aliases: rnd() < 0.3 ? [word()] : [], ids: rnd() < 0.2 ? [`note:alias${Math.floor(rnd() * 5)}`] : undefined };
  const folders = ids.filter((id) => id.startsWith('folder:'));
  const parent = () => (rnd() < 0.2 || !folders.length ? null : pick(folders));
  switch (pick(['folder', 'note', 'todo', 'event', 'person', 'org', 'place', 'project', 'topic'])) {
    case 'folder': return folder(`folder:f${n}`, { ...stamps, parent: parent(), role: rnd() < 0.3 ? pick(['people', 'rovivi', 'inbox', 'orgs'] as const) : undefined });
    case 'note': return note(`note:n${n}`, word(), { ...stamps, slug: word().toLowerCase(), body: { folder: parent() ?? 'folder:none', slug: rnd() < 0.2 ? 'meeting' : undefined }, links: { about: target() } });
    case 'todo': return todo(`todo:t${n}`, word(), { ...stamps, reminders: rnd() < 0.3 ? [{ key: 'r1', offset: 0 }] : rnd() < 0.5 ? [] : undefined, links: { rovivi: [target(), target()], project: rnd() < 0.5 ? target() : undefined, place: target() } });
    case 'event': return event(`event:e${n}`, word(), { ...stamps, links: { about: target() } });
    case 'person': return person(`person:p${n}`, word(), { ...stamps, handle: rnd() < 0.5 ? 'ana' : `p${n}`, org: target() });
    case 'org': return org(`org:o${n}`, word(), { ...stamps, handle: rnd() < 0.5 ? 'Ana' : `o${n}`, related: target() });
    case 'place': return place(`place:l${n}`, word(), { ...stamps, tag: rnd() < 0.5 ? 'flat' : `l${n}` });
    case 'project': return project(`project:j${n}`, word(), { ...stamps, tag: rnd() < 0.5 ? 'Flat' : `j${n}`, client: target() });
    default: return topic(`topic:c${n}`, word(), { ...stamps, sources: [target(), target(), target()] });
  }
}

function expectIndexesMatch(state: WorkspaceState): void {
  const all = [...state.recs.values()];
  expect(new Map([...inbound(state)].map(([k, v]) => [k, [...v]]))).toEqual(inboundSlow(state));
  const fast = lookup(state);
  const slow = lookupSlow(state);
  expect([fast.titles, fast.aliases, fast.handles, fast.tags]).toEqual([slow.titles, slow.aliases, slow.handles, slow.tags]);
  for (const type of ['item', 'folder', 'person', 'org', 'place', 'project', 'topic', 'settings']) {
    expect(recordsOfType(state, type)).toEqual(all.filter((rec) => rec.type === type));
  }
  for (const facet of ['task', 'time', 'body', 'links', 'reminders'] as FacetName[]) {
    expect(itemsWithFacet(state, facet)).toEqual(all.filter((rec) => rec.type === 'item' && hasFacet(rec, facet)));
  }
  expect(recordsWithReminders(state)).toEqual(all.filter((rec) => Array.isArray(rec.reminders) && rec.reminders.length > 0));
  expect(todoViews(state)).toEqual(all.filter((rec) => rec.type === 'item' && rec.task).map((rec) => todoView(rec)));
  expect(noteViews(state).map((view) => view.id)).toEqual(all.filter((rec) => rec.type === 'item' && rec.body).map((rec) => rec.id));
  for (const id of [...state.recs.keys(), 'note:alias0', 'note:alias3', 'person:gone']) {
    expect(resolve(state, id)).toBe(resolveSlow(state, id));
  }
  for (const slug of ['plan', 'meeting', 'ana', 'nothing']) {
    expect(noteBySlug(state, slug)).toBe(all.find((rec) => rec.type === 'item' && hasFacet(rec, 'body') && bodySlug(rec) === slug));
  }
  for (const parentId of [null, ...all.filter((rec) => rec.type === 'folder').map((rec) => rec.id)]) {
    expect(children(state, parentId).map((rec) => rec.id)).toEqual(childrenSlow(state, parentId));
  }
  for (const role of ['people', 'rovivi', 'inbox', 'orgs', 'daily']) {
    const canonical = role === 'rovivi' ? 'people' : role;
    expect(folderByRole(state, role)).toBe(all.find((rec) => rec.type === 'folder' && (rec.role === 'rovivi' ? 'people' : rec.role) === canonical));
  }
}

describe('derived indexes', () => {
  it.each([1, 2, 3, 42, 1234])('equal a from-scratch build over a changing workspace (seed %i)', (seed) => {
    const rnd = seededRandom(seed).next;
    let state = stateOf([]);
    for (let step = 0; step < 60; step++) {
      const ids = [...state.recs.keys()];
      const recs = new Map(state.recs);
      if (ids.length > 5 && rnd() < 0.25) recs.delete(ids[Math.floor(rnd() * ids.length)]!);
      else {
        const rec = randomRecord(rnd, rnd() < 0.3 && ids.length ? Math.floor(rnd() * step) : step, ids);
        recs.set(rec.id, rec);
      }
      // Read the old state's indexes first, so a cache shared between states would show.
      lookup(state);
      inbound(state);
      state = { ...state, recs, rev: state.rev + 1 };
      if (step % 6 === 5) expectIndexesMatch(state);
    }
    expectIndexesMatch(state);
  });
});

describe('memo', () => {
  it('computes once per state and key', () => {
    const a = stateOf([]);
    const b = stateOf([]);
    const compute = vi.fn(() => ({}));
    const first = memo(a, 'k', compute);
    expect(memo(a, 'k', compute)).toBe(first);
    expect(memo(b, 'k', compute)).not.toBe(first);
    memo(a, 'other', compute);
    expect(compute).toHaveBeenCalledTimes(3);
  });

  it('caches a computed undefined too', () => {
    const state = stateOf([]);
    const compute = vi.fn(() => undefined);
    memo(state, 'k', compute);
    memo(state, 'k', compute);
    expect(compute).toHaveBeenCalledTimes(1);
  });
});

describe('resolve', () => {
  it('prefers an exact id over another record’s ids alias', () => {
    const a = note('note:a', 'A', { ids: ['note:b', 'note:c'] });
    const b = note('note:b', 'B');
    const state = stateOf([a, b]);
    expect(resolve(state, 'note:b')).toBe(b);
    expect(resolve(state, 'note:c')).toBe(a);
    expect(resolve(state, 'note:d')).toBeUndefined();
  });
});

describe('resolveRef', () => {
  const state = stateOf([
    note('note:1', 'Čevapčiči Recipe', { aliases: ['Old Recipe'] }),
    person('person:ana', 'Ana', { handle: 'ana' }),
    org('org:acme', 'Acme', { handle: 'acme', created: '2025-12-01T00:00:00' }),
    person('person:acme', 'Acme', { handle: 'ACME' }),
    project('project:web', 'Web', { tag: 'web' }),
  ]);

  it.each([
    ['page:cevapcici recipe', 'note:1'],
    ['page:  Čevapčiči   RECIPE ', 'note:1'],
    ['page:old recipe', 'note:1'],
    ['page:acme', 'org:acme'],
    ['person:Ana', 'person:ana'],
    ['person:acme', 'org:acme'],
    ['tag:WEB', 'project:web'],
    ['tag:flat', null],
    ['page:__proto__', null],
    ['person:constructor', null],
    ['nothing', null],
    ['topic:web', null],
  ])('%j → %j', (reference, id) => {
    expect(resolveRef(state, reference)).toBe(id);
  });
});

describe('folders', () => {
  const state = stateOf([
    folder('folder:notes-inbox', { title: 'Vault', parent: null, role: 'inbox' }),
    folder('folder:a', { title: 'A', parent: 'folder:notes-inbox' }),
    folder('folder:b', { title: '', dir: 'bee', parent: 'folder:a' }),
    folder('folder:loop1', { parent: 'folder:loop2' }),
    folder('folder:loop2', { parent: 'folder:loop1' }),
    folder('folder:wiki-people', { tree: 'wiki', parent: null, role: 'rovivi' }),
    folder('folder:orgs', { tree: 'wiki', parent: 'folder:wiki-people', role: 'orgs' }),
  ]);

  it('walks from the root to a folder and stops at a cycle', () => {
    expect(folderPathTitles(state, 'folder:b')).toEqual(['Vault', 'A', 'bee']);
    expect(folderPath(state, 'folder:loop1').map((f) => f.id)).toEqual(['folder:loop2', 'folder:loop1']);
    expect(folderPath(state, 'folder:missing')).toEqual([]);
  });

  it('finds the persons’ home folder under either name of its role', () => {
    expect(homeFolder(state, 'person')?.id).toBe('folder:wiki-people');
    expect(folderByRole(state, 'people')?.id).toBe('folder:wiki-people');
    expect(homeFolder(state, 'org')?.id).toBe('folder:orgs');
    expect(homeFolder(state, 'note')?.id).toBe('folder:notes-inbox');
    expect(homeFolder(state, 'todo')).toBeUndefined();
  });

  it('lists the roots when no parent is given', () => {
    expect(children(state).map((rec) => rec.id)).toEqual(['folder:notes-inbox', 'folder:wiki-people']);
  });
});
