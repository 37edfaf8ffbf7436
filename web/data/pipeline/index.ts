// The window's workspace and the functions features call to change data.

import { updateNotebook } from '../ops/notebook';
import { updateHistory } from '../ops/noteHistory';
import type { Args } from '../ops/types';
import { appStatePort, dataRules } from './defaults';
import { Workspace, type DispatchOptions, type WorkspaceUi } from './workspace';

/** The one workspace of this window; the vault controller starts and stops it. */
export const workspace = new Workspace({
  rules: dataRules,
  app: appStatePort,
  backend: { notebookUpdaters: [updateNotebook, updateHistory] },
});

/** The shell connects toasts, navigation, the task tracker and focus. */
export function setWorkspaceUi(ui: WorkspaceUi): void {
  workspace.ui = ui;
}

export const dispatch = (op: string, args: Args = {}, options: DispatchOptions = {}) =>
  workspace.dispatch(op, args, options);
export const dispatchMany = (steps: readonly { op: string; args?: Args }[], label: string, options: DispatchOptions = {}) =>
  workspace.dispatchMany(steps, label, options);
export const undo = (txId?: string) => workspace.undo(txId);
export const redo = () => workspace.redo();
export const flush = () => workspace.flush();

export { Workspace, SaveTracker, parentRoute, undoDestination, UNDO_GONE } from './workspace';
export type { WorkspaceUi, WorkspaceToast, AppStatePort, DispatchOptions, FlushStep, WorkspaceOptions } from './workspace';
export { LocalBackend, JOURNAL_SIZE, type SubmitOutcome, type ReloadEvent, type NotebookUpdater } from './backend';
export { UndoStack } from './undoStack';
export { soloAccess, type VaultAccess, type VaultCommit, type VaultPort, type WorkspaceDriver } from './port';
export { applyDelta, deltaOf, type CommitDelta } from './delta';
export { dataRules, appStatePort } from './defaults';
export type { PipelineRules } from './rules';
