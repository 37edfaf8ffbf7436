// Scrolling the list under a drag when the pointer is near its top or bottom
// edge, by a step that grows towards the edge; each frame while it stays there.

export const EDGE_PX = 48;
export const MAX_STEP_PX = 18;

/** The scroll step for a pointer at y inside [top, bottom]: negative up, positive down, 0 away from the edges. */
export function edgeStep(y: number, top: number, bottom: number): number {
  const edge = Math.min(EDGE_PX, (bottom - top) / 3);
  if (edge <= 0) return 0;
  if (y < top + edge) return -Math.ceil(MAX_STEP_PX * Math.min(1, (top + edge - y) / edge));
  if (y > bottom - edge) return Math.ceil(MAX_STEP_PX * Math.min(1, (y - (bottom - edge)) / edge));
  return 0;
}

function scrolls(element: Element): boolean {
  if (element.scrollHeight <= element.clientHeight) return false;
  const overflow = getComputedStyle(element).overflowY;
  return overflow === 'auto' || overflow === 'scroll';
}

/** The nearest vertically scrolling ancestor, else the document's scroller. */
export function scrollerOf(element: Element | null): Element | undefined {
  for (let at = element; at && at !== document.documentElement; at = at.parentElement) {
    if (at !== document.body && scrolls(at)) return at;
  }
  const root = document.scrollingElement;
  return root && root.scrollHeight > root.clientHeight ? root : undefined;
}

export class AutoScroller {
  private scroller: Element | undefined;
  private step = 0;
  private frame: number | undefined;

  /** `scrolled` runs after each step, so the drop position follows the moving list. */
  constructor(private readonly scrolled: () => void) {}

  update(under: Element | null, y: number): void {
    const scroller = scrollerOf(under) ?? this.scroller;
    if (!scroller) return this.stop();
    const box = scroller === document.scrollingElement ? { top: 0, bottom: innerHeight } : scroller.getBoundingClientRect();
    this.scroller = scroller;
    this.step = edgeStep(y, box.top, box.bottom);
    if (this.step === 0) this.stop();
    else if (this.frame === undefined) this.frame = requestAnimationFrame(this.tick);
  }

  private readonly tick = (): void => {
    this.frame = undefined;
    const scroller = this.scroller;
    if (!scroller || this.step === 0) return;
    const before = scroller.scrollTop;
    scroller.scrollTop = before + this.step;
    if (scroller.scrollTop === before) return;
    this.scrolled();
    this.frame = requestAnimationFrame(this.tick);
  };

  stop(): void {
    this.step = 0;
    if (this.frame !== undefined) cancelAnimationFrame(this.frame);
    this.frame = undefined;
  }
}
