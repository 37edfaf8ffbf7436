// A dropped block glides from where its ghost was let go to its new place in
// the grid, then flashes; with reduced motion it only appears there.

import type { DropPosition } from '../../core/dnd';

export const LANDING_MS = 200;

const reducedMotion = () => typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;

/** The blocks showing the ids on the day the position names (its key is "<kind>|<day>|…"), once the drop has been drawn. */
function landedBlocks(position: DropPosition, ids: readonly string[]): HTMLElement[] {
  const day = position.key.split('|')[1];
  if (!day) return [];
  const containers = [...document.querySelectorAll(`[data-dnd-target^="calendar."][data-dnd-key="day:${day}"]`)];
  return containers.flatMap((container) => ids.flatMap((id) => [...container.querySelectorAll<HTMLElement>(`.plan-block[data-block-id="${CSS.escape(id)}"]`)]));
}

/** Runs after a drop or a creation on a day: the blocks fly in from the ghost's last place, then flash. */
export function landFromGhost(ids: readonly string[], position: DropPosition, ghost: DOMRect | undefined): void {
  // The change is drawn on the next frame; the blocks are measured after it.
  requestAnimationFrame(() => {
    for (const block of landedBlocks(position, ids)) {
      block.classList.remove('flash');
      if (ghost && !reducedMotion() && typeof block.animate === 'function') {
        const box = block.getBoundingClientRect();
        const from = `translate(${Math.round(ghost.left - box.left)}px, ${Math.round(ghost.top - box.top)}px)`;
        block.animate([{ transform: from }, { transform: 'none' }], { duration: LANDING_MS, easing: 'ease-out' });
      }
      // Restarted for a block that flashed a moment ago.
      void block.offsetWidth;
      block.classList.add('flash');
      block.addEventListener('animationend', () => block.classList.remove('flash'), { once: true });
    }
  });
}
