// One click and one key handler per grid instead of listeners on every block:
// a week holds hundreds of blocks, and paging re-renders them all.

import type { TimelineKind } from '../timeline/types';
import { openEntry, toggleEntry } from './open';

function blockOf(target: EventTarget | null): HTMLElement | null {
  return (target as Element | null)?.closest?.<HTMLElement>('.plan-block[data-block-id]') ?? null;
}

const entryOf = (block: HTMLElement) => ({ id: block.dataset.blockId!, kind: block.dataset.kind as TimelineKind, href: block.dataset.href });

/** A click on a block opens it; on its check box, toggles the todo. */
export function clickBlock(event: MouseEvent): void {
  const block = blockOf(event.target);
  if (!block) return;
  if ((event.target as Element).closest('.plan-check')) void toggleEntry(entryOf(block));
  else openEntry(entryOf(block));
}

/** Enter on a focused block opens it. */
export function keyBlock(event: KeyboardEvent): void {
  const block = blockOf(event.target);
  if (event.key !== 'Enter' || !block || event.target !== block) return;
  event.preventDefault();
  openEntry(entryOf(block));
}
