// How the contact editors reach the workspace: a quiet dispatch that answers
// with the refusal's message instead of showing a toast, and the current state.

import { appState, workspace, type Args, type Workspace, type WorkspaceState } from '../data';

export type Outcome = { ok: true } | { ok: false; message: string };

export interface EditorPorts {
  /** Runs an op; with `toast` its own result toast (and Undo) shows. */
  dispatch(op: string, args: Args, options?: { toast?: boolean }): Promise<Outcome>;
  state(): WorkspaceState;
}

/** Ports onto a workspace; its ops run without their own success toasts. */
export function workspacePorts(ws: Workspace, state: () => WorkspaceState | null = () => ws.state()): EditorPorts {
  return {
    async dispatch(op, args, options) {
      let message = '';
      const quiet = !options?.toast;
      const result = await ws.dispatch(op, args, { quiet, onError: (error) => (message = error.message) });
      return result ? { ok: true } : { ok: false, message };
    },
    state: () => state() ?? appState.state.peek(),
  };
}

/** The window's workspace, read through the reactive application state. */
export const windowPorts: EditorPorts = workspacePorts(workspace, () => appState.state.peek());

/** The message a failure carries, or the fallback. */
export function messageOf(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === 'string' && error) return error;
  return fallback;
}

const STILL_HERE = 'Your draft is still here.';

/** An error line that says the draft is kept, without saying it twice. */
export function draftLine(message: string): string {
  return message.endsWith(STILL_HERE) ? message : `${message} ${STILL_HERE}`;
}
