// Sends one operation for the notes' properties, templates and bookmarks
// after the drafts are saved; a refusal comes back as its message instead
// of a toast, so the form or panel can show it where it belongs.

import { flush } from '../../core/workspace/data';
import type { Args, OpResult } from '../../data/ops/types';
import { workspace } from '../../data/pipeline';

export type Sent = { ok: true; result: OpResult } | { ok: false; message: string };

/** `args` may be a function, read after the drafts are saved (for a call that carries a note's text). */
export async function send(op: string, args: Args | (() => Args), fallback: string, options: { nav?: boolean; quiet?: boolean } = {}): Promise<Sent> {
  try {
    await flush();
  } catch (error) {
    return { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
  let message = '';
  const result = await workspace.dispatch(op, typeof args === 'function' ? args() : args, { ...options, onError: (error) => (message = error.message) });
  return result ? { ok: true, result } : { ok: false, message: message || fallback };
}
