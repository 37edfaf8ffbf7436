// The drag state machine of one window: idle → pending (pressed) → live, or
// lifted first for a touch long press → dropped or cancelled → idle.
// Pointer moves only record the position; the hit test, the ghost and the
// insertion line are updated once per animation frame.

import { phone } from '../workspace/layout';
import { announce } from './announce';
import { AutoScroller } from './autoScroll';
import { pickUpHooks } from './hooks';
import { runDrop } from './drop';
import { env } from './env';
import { Ghost, InsertionLine } from './layers';
import { defaultLocate, lineFor } from './locate';
import { clearMarks, dimContainers, highlightDropped, markOver, markSources, setLifted, setMode } from './markers';
import { acceptsAll, whatIsDragged } from './records';
import { targetById } from './targets';
import type { DragSource, DropPosition, ResizeHandler, TargetDefinition } from './types';

export const MOUSE_START_PX = 4;
export const TOUCH_SLOP_PX = 8;
export const LONG_PRESS_MS = 400;
/** Pointer moves smaller than this since the last hit test keep the current target. */
const HIT_TEST_PX = 2;
export const CANCELLED = 'Cancelled, back in place';
export const TARGET_GONE = 'That place is gone, so nothing was moved.';

// Presses here never start a drag: they belong to the control under them.
const NOT_A_HANDLE =
  'input, textarea, select, [role="checkbox"], [contenteditable=""], [contenteditable="true"], [data-dnd-skip], [open]';

type Phase = 'pending' | 'lifted' | 'live';

interface Hover {
  container: HTMLElement;
  definition: TargetDefinition;
  position: DropPosition;
  refusal: string | undefined;
  label: string;
}

interface Drag {
  phase: Phase;
  element: HTMLElement;
  source: DragSource;
  pointerId: number;
  touch: boolean;
  /** Touch dragging is off: a long press only runs the source's long-press action. */
  pressOnly: boolean;
  start: { x: number; y: number };
  at: { x: number; y: number };
  lastHit: { x: number; y: number } | undefined;
  ids: readonly string[];
  resize: ResizeHandler | undefined;
  ghost: Ghost | undefined;
  grab: { x: number; y: number } | undefined;
  line: InsertionLine;
  hover: Hover | undefined;
  /** The container hovered last went away (a re-render, another window's change). */
  lost: boolean;
  timer: ReturnType<typeof setTimeout> | undefined;
  frame: number | undefined;
  scroller: AutoScroller;
}

let drag: Drag | undefined;

/** The phase of the current drag, or idle. */
export function dragPhase(): Phase | 'idle' {
  return drag?.phase ?? 'idle';
}

/** The ids being dragged while a drag is live. */
export function draggedIds(): readonly string[] {
  return drag?.phase === 'live' ? drag.ids : [];
}

const distance = (a: { x: number; y: number }, b: { x: number; y: number }) => Math.hypot(a.x - b.x, a.y - b.y);

/** A press on a declared draggable: starts a pending drag when it may. */
export function press(element: HTMLElement, event: PointerEvent, source: DragSource): void {
  if (drag || event.button !== 0 || !event.isPrimary) return;
  const handle = (event.target as Element | null)?.closest?.(NOT_A_HANDLE);
  if (handle && element.contains(handle)) return;
  const touch = event.pointerType === 'touch';
  const touchDrags = touch && source.touch !== false && env.touchAllowed();
  if (touch && !touchDrags && !source.longPress) return;
  let resize: ResizeHandler | undefined;
  for (const hook of pickUpHooks()) {
    const answer = hook(element, event, source);
    if (answer && 'refuse' in answer) return;
    if (answer && 'resize' in answer) resize = answer.resize;
  }
  const at = { x: event.clientX, y: event.clientY };
  drag = {
    phase: 'pending', element, source, pointerId: event.pointerId, touch, pressOnly: touch && !touchDrags,
    start: at, at, lastHit: undefined, ids: [], resize, ghost: undefined, grab: undefined, line: new InsertionLine(),
    hover: undefined, lost: false, timer: undefined, frame: undefined, scroller: new AutoScroller(() => hitTest(true)),
  };
  if (touch) drag.timer = setTimeout(longPressed, LONG_PRESS_MS);
  listen(true);
}

function listen(on: boolean): void {
  const method = on ? addEventListener : removeEventListener;
  method('pointermove', onMove, true);
  method('pointerup', onUp, true);
  method('pointercancel', onCancel, true);
  method('keydown', onKey, true);
  method('contextmenu', onContextMenu, true);
  method('blur', onBlur);
  if (on) document.addEventListener('touchmove', onTouchMove, { capture: true, passive: false });
  else document.removeEventListener('touchmove', onTouchMove, true);
}

function longPressed(): void {
  const current = drag;
  if (!current || current.phase !== 'pending') return;
  current.timer = undefined;
  if (current.pressOnly) {
    end();
    current.source.longPress?.(current.at);
    return;
  }
  current.phase = 'lifted';
  setLifted(true);
  navigator.vibrate?.(10);
}

function onMove(event: PointerEvent): void {
  const current = drag;
  if (!current || event.pointerId !== current.pointerId) return;
  current.at = { x: event.clientX, y: event.clientY };
  const moved = distance(current.at, current.start);
  if (current.phase === 'pending') {
    if (!current.touch) {
      if (moved >= MOUSE_START_PX) goLive();
    } else if (moved > TOUCH_SLOP_PX) {
      // The finger is scrolling the page.
      end();
    }
    return;
  }
  if (current.phase === 'lifted') {
    if (moved > TOUCH_SLOP_PX) goLive();
    return;
  }
  if (current.frame === undefined) current.frame = requestAnimationFrame(frame);
}

function onTouchMove(event: TouchEvent): void {
  if (drag && (drag.phase === 'lifted' || drag.phase === 'live') && event.cancelable) event.preventDefault();
}

function onContextMenu(event: Event): void {
  // A long press on a touch screen also asks for the context menu.
  if (drag?.touch) event.preventDefault();
}

function goLive(): void {
  const current = drag!;
  getSelection()?.removeAllRanges();
  current.phase = 'live';
  if (current.resize) {
    setMode('resize');
    current.frame = requestAnimationFrame(frame);
    return;
  }
  const state = env.state();
  const { source } = current;
  const group = source.readOnly === undefined ? source.group?.() ?? [] : [];
  current.ids = group.includes(source.id) ? [...group] : [source.id];
  if (current.ids.some((id) => !state.recs.has(id))) {
    end();
    return;
  }
  const box = current.element.getBoundingClientRect();
  if (source.card) current.grab = { x: current.start.x - box.left, y: current.start.y - box.top };
  const what = whatIsDragged(current.ids, state);
  current.ghost = new Ghost({
    title: whatIsDragged(current.ids.slice(0, 1), state),
    ...(current.ids.length > 1 ? { count: what } : {}),
    ...(source.card ? { width: box.width } : {}),
  });
  markSources(current.ids);
  dimContainers((container) => {
    const definition = targetById(container.dataset.dndTarget);
    return definition !== undefined && acceptsAll(definition, current.ids, state);
  });
  setMode('none');
  announce(`Picked up ${what}`);
  frame();
}

function ghostPoint(current: Drag): { x: number; y: number } {
  const { x, y } = current.at;
  if (current.grab) return { x: x - current.grab.x, y: y - current.grab.y };
  if (current.touch) return { x: x - 24, y: y - (phone.peek() ? 56 : 48) };
  return { x: x + 12, y: y + 10 };
}

function frame(): void {
  const current = drag;
  if (!current) return;
  current.frame = undefined;
  if (current.resize) {
    current.resize.move(current.at.x, current.at.y);
    return;
  }
  const point = ghostPoint(current);
  current.ghost?.moveTo(point.x, point.y);
  hitTest(false);
}

/** The topmost page element at the point, the engine's own layers left out. */
function elementUnder(x: number, y: number): Element | null {
  const top = document.elementFromPoint(x, y);
  if (!top?.closest('[data-dnd-layer]')) return top;
  return document.elementsFromPoint(x, y).find((el) => !el.closest('[data-dnd-layer]')) ?? null;
}

function hitTest(force: boolean): void {
  const current = drag;
  if (!current || current.phase !== 'live' || current.resize) return;
  const { x, y } = current.at;
  if (!force && current.lastHit && distance(current.lastHit, current.at) < HIT_TEST_PX) return;
  current.lastHit = { x, y };
  if (current.hover && gone(current.hover)) current.lost = true;
  const under = elementUnder(x, y);
  current.scroller.update(under, y);
  const container = under?.closest<HTMLElement>('[data-dnd-target]') ?? undefined;
  const definition = targetById(container?.dataset.dndTarget);
  const state = env.state();
  const { readOnly } = current.source;
  if (readOnly !== undefined) {
    if (container && definition) showHover(current, { container, definition, position: { key: '' }, refusal: readOnly, label: readOnly });
    else showNothing(current);
    return;
  }
  if (!container || !definition || !acceptsAll(definition, current.ids, state)) return showNothing(current);
  const position = definition.locate ? definition.locate(container, x, y, current.ids) : defaultLocate(container, x, y, current.ids);
  if (!position) return showNothing(current);
  const refusal = definition.can?.(current.ids, position, state);
  showHover(current, { container, definition, position, refusal, label: refusal ?? definition.label(current.ids, position, state) });
}

function showNothing(current: Drag): void {
  current.hover = undefined;
  markOver(undefined);
  setMode('none');
  current.line.hide();
  current.ghost?.label('', false);
}

/** True when the hovered container left the page or its definition is no longer registered. */
function gone(hover: Hover): boolean {
  return !hover.container.isConnected || targetById(hover.definition.id) !== hover.definition;
}

function showHover(current: Drag, hover: Hover): void {
  const entered = current.hover?.container !== hover.container;
  current.hover = hover;
  current.lost = false;
  if (entered) announce(hover.label);
  const refused = hover.refusal !== undefined;
  markOver(hover.container, refused);
  setMode(refused ? 'refused' : 'move');
  const line = refused ? undefined : hover.definition.line ? hover.definition.line(hover.container, hover.position, current.ids, env.state()) : lineFor(hover.container, hover.position);
  if (line) current.line.show(line);
  else current.line.hide();
  current.ghost?.label(hover.label, refused);
}

function onUp(event: PointerEvent): void {
  const current = drag;
  if (!current || event.pointerId !== current.pointerId) return;
  current.at = { x: event.clientX, y: event.clientY };
  if (current.phase === 'pending') return end();
  if (current.phase === 'lifted') {
    end();
    current.source.longPress?.(current.at);
    return;
  }
  swallowNextClick();
  void drop(current);
}

async function drop(current: Drag): Promise<void> {
  if (current.resize) {
    const { resize, at } = current;
    end();
    resize.drop(at.x, at.y);
    return;
  }
  if (current.frame !== undefined) {
    // Moves since the last frame decide the target too.
    cancelAnimationFrame(current.frame);
    current.frame = undefined;
    hitTest(true);
  }
  const { hover, ids } = current;
  if (current.source.readOnly !== undefined) return cancel(current, current.source.readOnly);
  // The list may have changed under the pointer since the last frame.
  if (hover ? gone(hover) : current.lost) return cancel(current, TARGET_GONE);
  if (!hover) return cancel(current);
  const refusal = hover.definition.can?.(ids, hover.position, env.state());
  if (refusal !== undefined) return cancel(current, refusal);
  const ghost = current.ghost?.rect();
  end();
  const outcome = await runDrop(hover.definition, ids, hover.position, hover.label);
  if (outcome.kind !== 'done') return;
  highlightDropped(ids, env.flashMs() + env.moveMs());
  announce(outcome.text || hover.label);
  hover.definition.settled?.(ids, hover.position, ghost);
}

/** Ends the drag with the ghost flying back to the element; a reason shows as a toast. */
function cancel(current: Drag, reason?: string): void {
  const ghost = current.ghost;
  current.ghost = undefined;
  const home = current.element.isConnected ? current.element.getBoundingClientRect() : undefined;
  end();
  if (ghost) void (home ? ghost.flyBack(home.left, home.top, env.moveMs()) : Promise.resolve(ghost.remove()));
  if (reason) env.refuse(reason);
  announce(CANCELLED);
}

/** Cancels the current drag, if any (Escape, a cancelled pointer, a lost window). */
export function cancelDrag(): void {
  const current = drag;
  if (!current) return;
  if (current.phase !== 'live') return end();
  if (current.resize) {
    const { resize } = current;
    end();
    resize.cancel();
    return;
  }
  cancel(current);
}

function onCancel(event: PointerEvent): void {
  if (drag && event.pointerId === drag.pointerId) cancelDrag();
}

function onKey(event: KeyboardEvent): void {
  if (event.key !== 'Escape' || !drag) return;
  if (drag.phase !== 'pending') {
    // The Escape is the drag's: no layer under it may close as well.
    event.preventDefault();
    event.stopPropagation();
  }
  cancelDrag();
}

function onBlur(): void {
  cancelDrag();
}

/** The click that follows a drop is the drop's; a release outside the page sends none, so the next press forgets it. */
function swallowNextClick(): void {
  const swallow = (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    forget();
  };
  const forget = () => {
    removeEventListener('click', swallow, true);
    removeEventListener('pointerdown', forget, true);
  };
  addEventListener('click', swallow, true);
  addEventListener('pointerdown', forget, true);
}

function end(): void {
  const current = drag;
  if (!current) return;
  drag = undefined;
  listen(false);
  clearTimeout(current.timer);
  if (current.frame !== undefined) cancelAnimationFrame(current.frame);
  current.scroller.stop();
  current.line.remove();
  current.ghost?.remove();
  clearMarks();
}
