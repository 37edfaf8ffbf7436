// Swipe and long press on todo rows (phone layout): a pure tracker fed with
// pointer positions and times, so the thresholds can be tested without a screen.

export const LONG_PRESS_MS = 400;
export const START_PX = 10;
export const ARM_PX = 72;
export const LIMIT_PX = 160;
export const SWALLOW_MS = 450;

export type SwipeState = 'idle' | 'swiping' | 'scrolling' | 'done';

export interface SwipeOptions {
  right: boolean;
  left: boolean;
  longPress: boolean;
}

export class SwipeTracker {
  state: SwipeState = 'idle';
  offset = 0;
  private x0 = 0;
  private y0 = 0;
  private t0 = 0;

  constructor(private readonly options: SwipeOptions) {}

  press(x: number, y: number, t: number): void {
    this.state = 'idle';
    this.offset = 0;
    [this.x0, this.y0, this.t0] = [x, y, t];
  }

  /** A long press is due when the press stayed idle for 400 ms. */
  longPressDue(t: number): boolean {
    return this.options.longPress && this.state === 'idle' && t - this.t0 >= LONG_PRESS_MS;
  }

  move(x: number, y: number, t: number): void {
    const dx = x - this.x0;
    const dy = y - this.y0;
    if (this.state === 'idle') {
      if (Math.abs(dx) <= START_PX && Math.abs(dy) <= START_PX) return;
      const horizontal = Math.abs(dx) > START_PX && Math.abs(dx) > 1.5 * Math.abs(dy) && t - this.t0 <= LONG_PRESS_MS;
      this.state = horizontal ? 'swiping' : 'scrolling';
    }
    if (this.state !== 'swiping') return;
    const low = this.options.left ? -LIMIT_PX : 0;
    const high = this.options.right ? LIMIT_PX : 0;
    this.offset = Math.max(low, Math.min(high, dx));
  }

  get armed(): boolean {
    return Math.abs(this.offset) >= ARM_PX;
  }

  /** The action a release runs: right (done), left (snooze menu), or none. */
  release(): 'right' | 'left' | undefined {
    const swiped = this.state === 'swiping';
    const offset = this.offset;
    this.state = 'done';
    this.offset = 0;
    if (!swiped) return undefined;
    if (offset >= ARM_PX) return 'right';
    if (offset <= -ARM_PX) return 'left';
    return undefined;
  }
}

const GESTURE_MOUSE_EVENTS = ['mousedown', 'mouseup', 'click'] as const;
const CAPTURE = { capture: true };

/**
 * Swallows the mouse events a touch sends after its gesture ran, for 450 ms,
 * wherever they land: what the gesture opened (a menu sheet's backdrop) now
 * lies under the finger and would take them for a tap of its own. A new press
 * is a tap of its own and ends the swallowing.
 */
export function swallowGestureClick(target: EventTarget = window, now: () => number = Date.now): void {
  const until = now() + SWALLOW_MS;
  const forget = () => {
    GESTURE_MOUSE_EVENTS.forEach((type) => target.removeEventListener(type, swallow, CAPTURE));
    target.removeEventListener('pointerdown', forget, CAPTURE);
  };
  const swallow = (event: Event) => {
    if (now() > until) return forget();
    event.preventDefault();
    event.stopPropagation();
    if (event.type === 'click') forget();
  };
  GESTURE_MOUSE_EVENTS.forEach((type) => target.addEventListener(type, swallow, CAPTURE));
  target.addEventListener('pointerdown', forget, CAPTURE);
}
