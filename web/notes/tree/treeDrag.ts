// Dragging rows of the Files tree: a press arms, 180 ms (260 ms for touch)
// or a 6 px move lifts, moving picks a drop from `dropAt`, release places.
// It keeps its own small state machine so a shared drag engine can replace
// the pointer plumbing later without touching the drop rules.

import { useEffect, useRef, useState } from 'preact/hooks';
import { announce } from '../../core/workspace/store';
import type { WorkspaceState } from '../../data/types';
import { place } from './actions';
import { dropAt, type Drop } from './drop';
import type { TreeRow } from './rows';

const LIFT_MS = 180;
const TOUCH_LIFT_MS = 260;
const LIFT_PX = 6;
const EXPAND_MS = 500;
const EDGE_PX = 32;
const EDGE_STEP = 10;

export interface Dragging {
  row: TreeRow;
  x: number;
  y: number;
  drop?: Drop;
  moved: boolean;
}

interface Options {
  enabled: boolean;
  rows: () => readonly TreeRow[];
  state: () => WorkspaceState;
  rowHeight: number;
  /** The element the rows are laid out in (its top is row 0). */
  list: () => HTMLElement | null;
  scroller: () => HTMLElement | null;
  expand(folderId: string): void;
}

let active = false;

/** Whether a row of the tree is being dragged (the shell waits with reloads meanwhile). */
export const isTreeDragging = (): boolean => active;

export function useTreeDrag(options: Options) {
  const [dragging, setDragging] = useState<Dragging | null>(null);
  const ref = useRef(options);
  ref.current = options;
  const session = useRef<{ cleanup: () => void } | null>(null);
  const swallowClick = useRef(false);
  const writing = useRef(false);

  useEffect(() => () => session.current?.cleanup(), []);

  const onPointerDown = (event: PointerEvent, row: TreeRow) => {
    const o = ref.current;
    if (!o.enabled || writing.current || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
    if (row.fixed || (event.target as HTMLElement).closest('button, input')) return;
    const startX = event.clientX;
    const startY = event.clientY;
    const touch = event.pointerType === 'touch';
    let current: Dragging | null = null;
    let expandTimer: ReturnType<typeof setTimeout> | undefined;
    let hovering: string | undefined;
    let frame = 0;
    let lastX = startX;
    let lastY = startY;

    const locate = (x: number, y: number): Drop | undefined => {
      const list = o.list();
      if (!list) return undefined;
      const box = list.getBoundingClientRect();
      return dropAt(o.state(), o.rows(), row.id, x - box.left, y - box.top, o.rowHeight);
    };
    const update = (x: number, y: number, moved: boolean) => {
      const drop = moved ? locate(x, y) : undefined;
      current = { row, x, y, moved, ...(drop ? { drop } : {}) };
      setDragging(current);
      const target = drop?.inside;
      if (target !== hovering) {
        clearTimeout(expandTimer);
        hovering = target;
        const folder = target ? o.rows().find((r) => r.id === target) : undefined;
        if (folder && !folder.expanded) expandTimer = setTimeout(() => o.expand(folder.id), EXPAND_MS);
      }
    };
    const lift = () => {
      if (current) return;
      active = true;
      update(lastX, lastY, Math.hypot(lastX - startX, lastY - startY) >= LIFT_PX);
      announce(`Picked up ${row.title}. Drag to place; Escape cancels.`);
      frame = requestAnimationFrame(edgeScroll);
    };
    const edgeScroll = () => {
      const scroller = o.scroller();
      if (!current || !scroller) return;
      const box = scroller.getBoundingClientRect();
      const up = box.top + EDGE_PX - lastY;
      const down = lastY - (box.bottom - EDGE_PX);
      if (up > 0) scroller.scrollTop -= Math.min(EDGE_STEP, up);
      else if (down > 0) scroller.scrollTop += Math.min(EDGE_STEP, down);
      frame = requestAnimationFrame(edgeScroll);
    };
    const liftTimer = setTimeout(lift, touch ? TOUCH_LIFT_MS : LIFT_MS);

    const end = () => {
      clearTimeout(liftTimer);
      clearTimeout(expandTimer);
      cancelAnimationFrame(frame);
      removeEventListener('pointermove', onMove);
      removeEventListener('pointerup', onUp);
      removeEventListener('pointercancel', onCancel);
      removeEventListener('keydown', onKey, true);
      removeEventListener('blur', onCancel);
      session.current = null;
      active = false;
      setDragging(null);
    };
    const onMove = (e: PointerEvent) => {
      lastX = e.clientX;
      lastY = e.clientY;
      const far = Math.hypot(e.clientX - startX, e.clientY - startY) >= LIFT_PX;
      if (!current) {
        // A touch that moves before the lift is a scroll.
        if (far && touch) return end();
        if (far) lift();
        return;
      }
      update(e.clientX, e.clientY, current.moved || far);
    };
    const onCancel = () => {
      if (current) announce('Returned to original position.');
      end();
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      onCancel();
    };
    const onUp = () => {
      const drop = current?.drop;
      const lifted = current !== null;
      end();
      if (!lifted) return;
      swallowClick.current = true;
      if (!drop) return announce('Returned to original position.');
      writing.current = true;
      void place(drop.args).then((outcome) => {
        writing.current = false;
        if (outcome.ok) {
          o.expand(String(drop.args.folder));
          announce('Item placed.');
        } else {
          announce('Returned to original position.');
        }
      });
    };
    addEventListener('pointermove', onMove);
    addEventListener('pointerup', onUp);
    addEventListener('pointercancel', onCancel);
    addEventListener('keydown', onKey, true);
    addEventListener('blur', onCancel);
    session.current?.cleanup();
    session.current = { cleanup: end };
  };

  /** A click right after a drag belongs to the drag. */
  const takeClick = (): boolean => {
    const swallow = swallowClick.current;
    swallowClick.current = false;
    return swallow;
  };

  return { dragging, onPointerDown, takeClick };
}
