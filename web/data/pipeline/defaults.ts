// The pipeline wired to the data layer's own document rules and application state.

import { checkNotebook } from '../notebook/check';
import { appState, setState } from '../state/app';
import { checkDocument } from '../state/check';
import { mergeActivity } from '../state/activity';
import { buildState } from '../state/workspace';
import type { VaultDocument } from '../types';
import type { PipelineRules } from './rules';
import type { AppStatePort } from './workspace';

const EMPTY_META = { schemaVersion: 4, seedVersion: 0, rev: 0, origin: 'baseline', writes: 0 } as const;

/**
 * One record through the document check exactly as a whole document would
 * put it (a document holding only that record), so both agree on every message.
 */
function recordProblem(rec: unknown): string | null {
  try {
    checkDocument({ version: 2, recs: [rec], bodies: [], activity: [], meta: EMPTY_META, prefs: {} });
    return null;
  } catch (error) {
    return error instanceof Error ? error.message : String(error);
  }
}

export const dataRules: PipelineRules = {
  checkDocument: (document: VaultDocument) => void checkDocument(document),
  recordProblem,
  notebookProblem: (notebook) => (notebook === null ? null : checkNotebook(notebook)),
  mergeActivity,
  buildState,
};

export const appStatePort: AppStatePort = {
  setState,
  setReady: (ready) => (appState.ready.value = ready),
  setNow: (now) => (appState.now.value = now),
  setStatus: (status) => (appState.status.value = status),
  setError: (error) => (appState.error.value = error),
  setActivity: (activity) => (appState.activity.value = activity),
  setNotebook: (notebook) => (appState.notebook.value = notebook),
};
