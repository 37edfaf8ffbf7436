/** Placing menus and pickers next to their anchor, inside the viewport. */

export interface Rect {
  left: number;
  top: number;
  bottom: number;
}

export interface Size {
  width: number;
  height: number;
}

export interface Placement {
  x: number;
  y: number;
  maxHeight: number;
}

const MARGIN = 8;
const GAP = 4;

const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high));

export function placeFloating(
  anchor: Rect | undefined,
  size: Size,
  viewport: Size,
  point: { x: number; y: number },
): Placement {
  const x = clamp(anchor ? anchor.left : point.x, MARGIN, Math.max(MARGIN, viewport.width - size.width - MARGIN));
  if (!anchor) {
    return {
      x,
      y: clamp(point.y, MARGIN, Math.max(MARGIN, viewport.height - size.height - MARGIN)),
      maxHeight: viewport.height - 2 * MARGIN,
    };
  }
  const bottom = clamp(anchor.bottom, 0, viewport.height);
  const top = clamp(anchor.top, 0, viewport.height);
  const below = viewport.height - MARGIN - bottom - GAP;
  const above = top - GAP - MARGIN;
  const atBelow = { x, y: bottom + GAP, maxHeight: below };
  const atAbove = { x, y: Math.max(MARGIN, top - GAP - size.height), maxHeight: above };
  if (size.height <= below) return atBelow;
  if (size.height <= above) return atAbove;
  return above > below ? { x, y: MARGIN, maxHeight: above } : atBelow;
}

/** Keeps an element placed while it or the window resizes or anything scrolls; one computation per frame. */
export function followFloating(element: HTMLElement, place: () => void): () => void {
  let frame = 0;
  const schedule = () => {
    if (frame) return;
    frame = requestAnimationFrame(() => {
      frame = 0;
      place();
    });
  };
  const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(schedule) : undefined;
  observer?.observe(element);
  window.addEventListener('resize', schedule);
  window.addEventListener('scroll', schedule, true);
  place();
  return () => {
    if (frame) cancelAnimationFrame(frame);
    observer?.disconnect();
    window.removeEventListener('resize', schedule);
    window.removeEventListener('scroll', schedule, true);
  };
}
