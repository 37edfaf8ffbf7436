// "Add files" from any menu reaches the attachments panel of the pane that
// shows the contact. A contact seen only in the details sidebar has no such
// pane yet: it opens full width first, and its panel reveals itself on arrival.

import { router } from '../../core/router';
import { routeOf, state } from '../../core/workspace/data';

type Reveal = () => void;

const hosts = new Map<string, Reveal>();
let pending: string | null = null;

/** A mounted panel offers its reveal for its note; the returned function withdraws it. */
export function hostAttachments(note: string, reveal: Reveal): () => void {
  hosts.set(note, reveal);
  if (pending === note) {
    pending = null;
    reveal();
  }
  return () => {
    if (hosts.get(note) === reveal) hosts.delete(note);
  };
}

/** Shows the note's attachment controls, opening the note in pane 1 when no pane shows it. */
export function revealAttachments(note: string, go: (to: string) => void = (to) => router.go(to)): void {
  const reveal = hosts.get(note);
  if (reveal) {
    reveal();
    return;
  }
  if (!state.peek().recs.has(note)) return;
  pending = note;
  go(`${routeOf(state.peek(), note)}?view=pane`);
}
