// The in-memory workspace: immutable, and changed by making a new state that
// shares every map the change does not touch.

import type { ActivityEntry, Change, Rec, VaultDocument, WorkspaceState } from '../types';
import { EtagMap } from './etags';
import { SharedMap } from './shared-map';

/**
 * A state built from records and bodies in document order. Every body's etag
 * is its blob hash, computed when it is first read.
 */
export function buildState(recs: Iterable<Rec>, bodies: Iterable<readonly [string, string]>, rev: number): WorkspaceState {
  const recMap = new Map<string, Rec>();
  for (const rec of recs) recMap.set(rec.id, rec);
  const bodyMap = SharedMap.from(bodies);
  return { recs: SharedMap.of(recMap), bodies: bodyMap, etags: EtagMap.of(bodyMap), rev };
}

/** A state with nothing in it (before the first load, and after locking). */
export function emptyState(): WorkspaceState {
  return buildState([], [], 0);
}

/**
 * The state after the changes: a record is set to `after` or removed when it
 * is null; a body and its etag likewise. Only the maps a change touches are
 * new. `rev` is the given one or the old one plus 1; with no changes and no
 * rev the same state comes back.
 */
export function applyChanges(state: WorkspaceState, changes: readonly Change[], rev?: number): WorkspaceState {
  if (changes.length === 0 && rev === undefined) return state;
  const recEdits: [string, Rec | undefined][] = [];
  const bodyEdits: [string, string | undefined][] = [];
  for (const change of changes) {
    if (change.kind === 'rec') recEdits.push([change.id, change.after ?? undefined]);
    else bodyEdits.push([change.id, change.after ?? undefined]);
  }
  const bodies = bodyEdits.length ? SharedMap.of(state.bodies).with(bodyEdits) : state.bodies;
  return {
    recs: recEdits.length ? SharedMap.of(state.recs).with(recEdits) : state.recs,
    bodies,
    etags: bodyEdits.length ? EtagMap.after(state.etags, bodies) : state.etags,
    rev: rev ?? state.rev + 1,
  };
}

/** The parts of a document that the workspace state does not hold. */
export type DocumentRest = Pick<VaultDocument, 'meta' | 'prefs' | 'notebook'> & { activity: readonly ActivityEntry[] };

/** The document of a state, in the document's key order; records and bodies in workspace order. */
export function toDocument(state: WorkspaceState, rest: DocumentRest): VaultDocument {
  const document: VaultDocument = {
    version: 2,
    recs: [...state.recs.values()],
    bodies: [...state.bodies],
    activity: [...rest.activity],
    meta: rest.meta,
    prefs: rest.prefs,
  };
  if (rest.notebook !== undefined) document.notebook = rest.notebook;
  return document;
}

/** The state of a loaded document, at the document's revision. */
export function stateOf(document: VaultDocument): WorkspaceState {
  return buildState(document.recs, document.bodies, document.meta.rev);
}
