/** The when popover's store: one at a time, for one todo, in "when" or "reminder" mode. */
import { signal } from '@preact/signals';

export type WhenMode = 'when' | 'reminder';

export interface WhenRequest {
  todoId: string;
  anchor?: HTMLElement;
  mode: WhenMode;
  seq: number;
}

export const whenRequest = signal<WhenRequest | undefined>(undefined);
let seq = 0;

export function openWhen(todoId: string, anchor: HTMLElement | undefined, mode: WhenMode = 'when'): void {
  seq += 1;
  whenRequest.value = { todoId, mode, seq, ...(anchor ? { anchor } : {}) };
}

export function closeWhen(): void {
  const anchor = whenRequest.peek()?.anchor;
  whenRequest.value = undefined;
  if (anchor?.isConnected) anchor.focus();
}
