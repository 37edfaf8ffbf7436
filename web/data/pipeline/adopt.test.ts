import { describe, expect, it } from 'vitest';
import { loadAfterDeltas } from '../state/loadDeltas';
import { loadDocument } from '../state/load';
import { newDocument } from '../state/seed';
import { buildState } from '../state/workspace';
import type { Rec, VaultDocument, WorkspaceState } from '../types';
import { LocalBackend } from './backend';
import { dataRules } from './defaults';
import { applyDelta, type CommitDelta } from './delta';
import type { CaughtUp, VaultPort } from './port';

const ME = 'person:me';
const TOPICS = 'folder:wiki-topics';

/** A backend in a window session whose next catch-up gives `next`. */
function backendCatchingUp(document: VaultDocument, next: () => CaughtUp | null): LocalBackend {
  const vault: VaultPort = {
    saveText: async () => undefined,
    access: { enabled: () => true, run: (task) => task(), load: async () => null, catchUp: async () => next(), changed: () => undefined },
  };
  return new LocalBackend({ document, vault, rules: dataRules, owned: true });
}

/** Deltas of another window's commits on `base`, each on the next revision. */
function deltasOn(base: VaultDocument, steps: Partial<CommitDelta>[]): CommitDelta[] {
  let document = base;
  return steps.map((changes) => {
    const meta = { ...document.meta, rev: document.meta.rev + 1, writes: document.meta.writes + 1 };
    const delta: CommitDelta = { puts: [], deletes: [], bodyPuts: [], bodyDeletes: [], activity: null, meta, ...changes };
    document = applyDelta(document, delta);
    return delta;
  });
}

const entries = (state: WorkspaceState) => ({ recs: [...state.recs], bodies: [...state.bodies], etags: [...state.bodies.keys()].map((id) => state.etags.get(id)), rev: state.rev });

const topics = (document: VaultDocument): Rec => document.recs.find((rec) => rec.id === TOPICS)!;

describe("adopting another window's commits", () => {
  it.each<[string, (base: VaultDocument) => Partial<CommitDelta>[]]>([
    ['a body put', () => [{ bodyPuts: [[ME, 'from the other window']] }]],
    ['a record created, then its body', (d) => [{ puts: [{ ...topics(d), id: 'folder:wiki-extra', slug: 'wiki-extra' }] }, { bodyPuts: [['folder:wiki-extra', 'text']] }]],
    ['a record and its body deleted', () => [{ bodyPuts: [[TOPICS, 'text']] }, { deletes: [TOPICS], bodyDeletes: [TOPICS] }]],
    ['a record deleted and made again', (d) => [{ deletes: [TOPICS] }, { puts: [{ ...topics(d), title: 'Again' } as Rec] }]],
    ['only a preference', (d) => [{ prefs: { ...d.prefs, theme: 'dark' } }]],
  ])('gives the state a whole load would build: %s', async (_name, steps) => {
    const base = loadDocument(newDocument());
    const deltas = deltasOn(base, steps(base));
    const document = loadAfterDeltas(base, deltas)!;
    const backend = backendCatchingUp(base, () => ({ document, replayed: { base, deltas } }));
    const before = backend.currentState();

    await backend.refresh();

    expect(entries(backend.currentState())).toEqual(entries(buildState(document.recs, document.bodies, document.meta.rev)));
    // Only what changed is rebuilt: untouched records stay the same objects.
    expect(backend.currentState().recs.get('settings:main')).toBe(before.recs.get('settings:main'));
  });

  it('checks the records the commits made and keeps its state when one fails', async () => {
    const base = loadDocument(newDocument());
    const deltas = deltasOn(base, [{ puts: [{ ...topics(base), slug: '' } as Rec] }]);
    const document = deltas.reduce(applyDelta, base);
    const backend = backendCatchingUp(base, () => ({ document, replayed: { base, deltas } }));
    const before = backend.currentState();

    await expect(backend.refresh()).rejects.toThrow();
    expect(backend.currentState()).toBe(before);
  });

  it('rebuilds from the whole document when the commits follow a document it does not hold', async () => {
    const base = loadDocument(newDocument());
    const elsewhere = loadDocument(newDocument());
    const deltas = deltasOn(elsewhere, [{ bodyPuts: [[ME, 'x']] }]);
    const document = loadAfterDeltas(elsewhere, deltas)!;
    const backend = backendCatchingUp(base, () => ({ document, replayed: { base: elsewhere, deltas } }));

    await backend.refresh();

    expect(entries(backend.currentState())).toEqual(entries(buildState(document.recs, document.bodies, document.meta.rev)));
  });
});
