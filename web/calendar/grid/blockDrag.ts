// Lifting blocks and todo rows onto the calendar's drop targets. The targets
// are marked the way the shared drag-and-drop engine marks them
// (data-dnd-target / data-dnd-key), so they can move onto it unchanged.

import { signal } from '@preact/signals';
import { toast } from '../../core/overlays/toasts';
import { dispatch, undo } from '../../data/pipeline';
import { dropOn, resizeTo, type CalendarTarget, type Dragged, type DropResult, type Landing } from './drops';
import { DAY_MINUTES } from './slots';

export const START_DISTANCE = 4;

export interface LiveDrag {
  dragged: Dragged;
  mode: 'move' | 'resize';
  x: number;
  y: number;
  label: string;
  refused: boolean;
  /** Where the block would land in a day column, for the preview. */
  preview?: Landing;
}

export const liveDrag = signal<LiveDrag | undefined>(undefined);

/** The calendar target under a point, read from the marks on the page. */
export function targetAt(x: number, y: number, grab: number, doc: Document = document): CalendarTarget | undefined {
  const element = doc.elementFromPoint(x, y)?.closest<HTMLElement>('[data-dnd-target^="calendar."]');
  if (!element) return undefined;
  const id = element.dataset.dndTarget;
  const day = (element.dataset.dndKey ?? '').replace(/^day:/, '');
  switch (id) {
    case 'calendar.slot': {
      const rect = element.getBoundingClientRect();
      const pointer = ((y - rect.top) / rect.height) * DAY_MINUTES;
      return { id, day, pointer, grab };
    }
    case 'calendar.allday':
    case 'calendar.month':
      return { id, day };
    case 'calendar.list':
      return { id };
    default:
      return undefined;
  }
}

function resultAt(drag: LiveDrag, x: number, y: number, grab: number): { result?: DropResult; target?: CalendarTarget } {
  const target = targetAt(x, y, grab);
  if (!target) return {};
  if (drag.mode === 'resize') {
    if (target.id !== 'calendar.slot') return { target };
    return { target, result: resizeTo(drag.dragged, target.day, target.pointer) };
  }
  return { target, result: dropOn(drag.dragged, target) };
}


/** Runs a drop's call; an event move says where it went, with Undo. */
async function commit(drag: LiveDrag, result: DropResult): Promise<void> {
  if (!('call' in result)) return;
  const { op, args } = result.call;
  const custom = drag.dragged.kind === 'event' && op === 'event.edit';
  const done = await dispatch(op, args, custom ? { quiet: true } : {});
  if (done && custom) {
    const text = drag.mode === 'resize' ? `Changed ${drag.dragged.title} · ${result.label}` : `Moved ${drag.dragged.title} · ${result.label}`;
    toast(text, { undo: () => void undo(done.txId) });
  }
  flashBlock(drag.dragged.id);
}

/** The moved block flashes once it is drawn in its new place. */
function flashBlock(id: string): void {
  requestAnimationFrame(() => {
    for (const block of document.querySelectorAll<HTMLElement>(`[data-block-id="${CSS.escape(id)}"]`)) {
      block.classList.remove('flash');
      void block.offsetWidth;
      block.classList.add('flash');
    }
  });
}

/**
 * Follows the pointer from a press on a block (or todo row) until release.
 * Nothing happens below 4 px; the click that ends a drag is swallowed.
 */
export function pressBlock(event: PointerEvent, dragged: Dragged, mode: 'move' | 'resize', grab: number): void {
  if (event.button !== 0 || event.pointerType === 'touch') return;
  const origin = { x: event.clientX, y: event.clientY };
  const source = event.currentTarget as HTMLElement;
  let started = false;
  let frame = 0;
  let last: { x: number; y: number } = origin;

  const update = () => {
    frame = 0;
    const current = liveDrag.peek();
    if (!current) return;
    const { result } = resultAt(current, last.x, last.y, grab);
    const refused = !!result && 'refuse' in result;
    const label = !result ? '' : 'refuse' in result ? result.refuse : result.label;
    liveDrag.value = { ...current, x: last.x, y: last.y, label, refused, preview: result && !('refuse' in result) ? result.at : undefined };
  };
  const move = (e: PointerEvent) => {
    last = { x: e.clientX, y: e.clientY };
    if (!started) {
      if (Math.hypot(last.x - origin.x, last.y - origin.y) < START_DISTANCE) return;
      started = true;
      source.setPointerCapture?.(e.pointerId);
      liveDrag.value = { dragged, mode, x: last.x, y: last.y, label: '', refused: false };
    }
    // One layout read per frame, however many events arrive.
    if (!frame) frame = requestAnimationFrame(update);
  };
  const finish = (e: PointerEvent | KeyboardEvent, cancel: boolean) => {
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerup', up);
    window.removeEventListener('pointercancel', cancelled);
    window.removeEventListener('keydown', key, true);
    if (frame) cancelAnimationFrame(frame);
    const current = liveDrag.peek();
    liveDrag.value = undefined;
    if (!started || !current) return;
    // The click that ends a drag is not a click on what lies below.
    const swallow = (c: Event) => (c.stopPropagation(), c.preventDefault());
    window.addEventListener('click', swallow, { capture: true, once: true });
    setTimeout(() => window.removeEventListener('click', swallow, true), 0);
    if (cancel || !('clientX' in e)) return;
    const { result } = resultAt(current, e.clientX, e.clientY, grab);
    if (result) void commit(current, result);
  };
  const up = (e: PointerEvent) => finish(e, false);
  const cancelled = (e: PointerEvent) => finish(e, true);
  const key = (e: KeyboardEvent) => {
    if (e.key !== 'Escape') return;
    e.stopPropagation();
    finish(e, true);
  };
  window.addEventListener('pointermove', move);
  window.addEventListener('pointerup', up);
  window.addEventListener('pointercancel', cancelled);
  window.addEventListener('keydown', key, true);
}
