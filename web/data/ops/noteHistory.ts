// Keeps the texts a write replaced in the notebook's revision history.

import { readNotebook, type Notebook } from '../notebook/check';
import { recordRevisions, type ReplacedText } from '../notebook/history';
import type { Change, OpCall, WorkspaceState } from '../types';

/**
 * The texts a write replaced. A note the write deleted keeps no revision:
 * its history would outlive it with nothing left to restore to.
 */
export function replacedTexts(changes: readonly Change[], state: WorkspaceState): ReplacedText[] {
  const deleted = new Set(changes.filter((change) => change.kind === 'rec' && change.after === null).map((change) => change.id));
  const replaced: ReplacedText[] = [];
  for (const change of changes) {
    if (change.kind !== 'body' || change.before === null || change.after === null || deleted.has(change.id)) continue;
    if (change.before === change.after) continue;
    const title = state.recs.get(change.id)?.title;
    replaced.push({ note: change.id, title: typeof title === 'string' && title ? title : 'Note', before: change.before, after: change.after });
  }
  return replaced;
}

/** The write pipeline's history hook: runs after the notebook operations' own changes. */
export function updateHistory(
  notebook: Record<string, unknown> | undefined,
  commit: { call: OpCall; result: { txId: string; changes: readonly Change[] }; state: WorkspaceState },
): Record<string, unknown> | undefined {
  const replaced = replacedTexts(commit.result.changes, commit.state);
  if (replaced.length === 0) return notebook;
  const current = readNotebook(notebook as Partial<Notebook> | undefined);
  const history = recordRevisions(current.history, replaced, commit.result.txId, commit.call.at);
  return { ...(notebook ?? {}), history };
}
