// The document rules the write pipeline applies, as one object so that the
// commit path can check only what changed with the same rules as a load.

import type { ActivityEntry, Rec, VaultDocument, WorkspaceState } from '../types';

export interface PipelineRules {
  /** The full document check: throws with the first failure's message. */
  checkDocument(document: VaultDocument): void;
  /**
   * The document check's verdict on one record, apart from the unique-id rule
   * (the commit keys records by id): its message, or null when it passes.
   */
  recordProblem(rec: unknown): string | null;
  /** The notebook check's message, or null when it passes. */
  notebookProblem(notebook: unknown): string | null;
  mergeActivity(log: readonly ActivityEntry[], entries: readonly ActivityEntry[]): ActivityEntry[];
  buildState(recs: readonly Rec[], bodies: readonly (readonly [string, string])[], rev: number): WorkspaceState;
}
