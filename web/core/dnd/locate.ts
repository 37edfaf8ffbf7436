// Where a drop lands inside a container, and where its insertion line goes.

import type { DropPosition } from './types';

/** The draggable rows that belong to this container (not to a nested one). */
export function rowsOf(container: HTMLElement): HTMLElement[] {
  return [...container.querySelectorAll<HTMLElement>('[data-dnd-id]')].filter(
    (row) => row.closest('[data-dnd-target]') === container,
  );
}

/** The container's key and the place among its rows by vertical midpoints, the dragged rows left out. */
export function defaultLocate(container: HTMLElement, _x: number, y: number, dragged: readonly string[] = []): DropPosition | undefined {
  const key = container.dataset.dndKey;
  if (key === undefined) return undefined;
  const rows = rowsOf(container).filter((row) => !dragged.includes(row.dataset.dndId!));
  const order = rows.map((row) => row.dataset.dndId!);
  let after: string | undefined;
  for (const row of rows) {
    const box = row.getBoundingClientRect();
    if (y < box.top + box.height / 2) {
      const position: DropPosition = { key, before: row.dataset.dndId!, order };
      if (after !== undefined) position.after = after;
      return position;
    }
    after = row.dataset.dndId;
  }
  return after === undefined ? { key, order } : { key, after, order };
}

export interface Line {
  x: number;
  y: number;
  width: number;
  inset: boolean;
}

function rowById(container: HTMLElement, id: string | undefined): HTMLElement | undefined {
  if (id === undefined) return undefined;
  return rowsOf(container).find((row) => row.dataset.dndId === id);
}

/**
 * At the top of the row the drop lands before, else the bottom of the row it
 * lands after, else under the container's anchor (its header) or at its top.
 */
export function lineFor(container: HTMLElement, position: DropPosition): Line {
  const box = container.getBoundingClientRect();
  const inset = container.dataset.dndInset !== undefined;
  const before = rowById(container, position.before);
  if (before) return { x: box.left, y: before.getBoundingClientRect().top, width: box.width, inset };
  const after = rowById(container, position.after);
  if (after) return { x: box.left, y: after.getBoundingClientRect().bottom, width: box.width, inset };
  const anchor = container.querySelector<HTMLElement>('[data-dnd-anchor]');
  const y = anchor ? anchor.getBoundingClientRect().bottom : box.top;
  return { x: box.left, y, width: box.width, inset };
}
