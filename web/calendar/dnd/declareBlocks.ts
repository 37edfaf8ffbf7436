import { declareDraggable } from '../../core/dnd';
import { REFUSE_OUTSIDE } from '../grid/drops';

/**
 * Declares the block under a press just before the engine sees it (capture on
 * the grid runs before the block's own listeners), so a week of hundreds of
 * blocks costs nothing until one is touched.
 */
export function declareBlockUnder(event: PointerEvent): void {
  const block = (event.target as Element | null)?.closest?.<HTMLElement>('.plan-block[data-block-id]');
  // Entries of other layers (birthdays, follow-ups) open but never move.
  if (!block || block.dataset.fixed !== undefined) return;
  declareDraggable(block, {
    id: block.dataset.blockId!,
    card: block.classList.contains('plan-timed'),
    touch: false,
    // Another calendar's event lifts only to say why it stays.
    ...(block.classList.contains('read-only') ? { readOnly: REFUSE_OUTSIDE } : {}),
  });
}
