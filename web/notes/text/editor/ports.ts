// How note text editors reach the workspace: the quiet dispatch of the contact
// editors, the current state, and the identity of the open storage.

import { appState } from '../../../data/state/app';
import { blobHash } from '../../../data/model/hash';
import type { WorkspaceState } from '../../../data/types';
import { windowPorts, type EditorPorts } from '../../../contacts/ports';

export interface NotePorts extends EditorPorts {
  /** The open storage's identity; empty while the vault is closed. */
  channel(): string;
}

export const noteWindowPorts: NotePorts = {
  ...windowPorts,
  channel: () => appState.status.peek().channel,
};

/** The stored text of a note; showing it needs no hash, which costs a pass over the text. */
export function storedBody(state: WorkspaceState, note: string): string {
  return state.bodies.get(note) ?? '';
}

/** The stored text of a note and its hash. */
export function storedText(state: WorkspaceState, note: string): { text: string; hash: string } {
  const text = storedBody(state, note);
  return { text, hash: state.etags.get(note) ?? blobHash(text) };
}

export const SAVE_FAILED = 'Zumo could not save this note.';

/**
 * Sends the buffer's text with the hash of the text it started from. True
 * when the store took it (or nothing was left to save).
 */
export async function sendText(
  buffer: { note: string; body: { peek(): string }; sent: string; base: string },
  ports: EditorPorts,
): Promise<{ ok: true; text: string } | { ok: false; message: string }> {
  const text = buffer.body.peek();
  try {
    const outcome = await ports.dispatch('body.set', { id: buffer.note, body: text, base: buffer.base });
    return outcome.ok ? { ok: true, text } : { ok: false, message: outcome.message || SAVE_FAILED };
  } catch (error) {
    return { ok: false, message: error instanceof Error && error.message ? error.message : SAVE_FAILED };
  }
}
