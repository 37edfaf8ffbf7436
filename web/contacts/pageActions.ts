// Page actions that open views publish for the shell's actions menu, by owner
// key. The shell reads `pageActions`; a view withdraws its own when it closes.

import { signal } from '@preact/signals';
import type { Action } from '../core/registry/ui';

export const pageActions = signal<ReadonlyMap<string, readonly Action[]>>(new Map());

/** Publishes the owner's actions; returns their withdrawal. */
export function publishPageActions(owner: string, actions: readonly Action[]): () => void {
  const next = new Map(pageActions.peek());
  next.set(owner, actions);
  pageActions.value = next;
  return () => {
    if (pageActions.peek().get(owner) !== actions) return;
    const without = new Map(pageActions.peek());
    without.delete(owner);
    pageActions.value = without;
  };
}
