// Dragging rows of a sidebar panel: a press arms, 180 ms (260 ms for touch)
// or a 6 px move lifts, moving picks a drop from the panel's `locate`,
// release hands it to the panel's `commit`. It keeps its own small state
// machine so a shared drag engine can replace the pointer plumbing later
// without touching the drop rules. The Files tree and the Bookmarks panel
// both drag through it.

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

interface DragRow {
  id: string;
  title: string;
  /** Fixed rows never lift. */
  fixed?: boolean;
}

export interface Dragging<R extends DragRow = TreeRow, D = Drop> {
  row: R;
  x: number;
  y: number;
  drop?: D;
  moved: boolean;
}

interface RowDragOptions<R extends DragRow, D extends { inside?: string }> {
  enabled: boolean;
  rowHeight: number;
  /** The element the rows are laid out in (its top is row 0). */
  list: () => HTMLElement | null;
  scroller: () => HTMLElement | null;
  /** The drop for a pointer position relative to the list's top left corner. */
  locate(row: R, x: number, y: number): D | undefined;
  /** Whether a drop target row is closed (hovering inside it opens it after a while). */
  collapsed(id: string): boolean;
  expand(id: string): void;
  /** Writes the drop; true when it was taken. */
  commit(drop: D): Promise<boolean>;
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

/** The Files tree's drag: drops are tree placements. */
export function useTreeDrag(options: Options) {
  return useRowDrag<TreeRow, Drop>({
    ...options,
    locate: (row, x, y) => dropAt(options.state(), options.rows(), row.id, x, y, options.rowHeight),
    collapsed: (id) => options.rows().find((r) => r.id === id)?.expanded === false,
    commit: (drop) =>
      place(drop.args).then((outcome) => {
        if (outcome.ok) options.expand(String(drop.args.folder));
        return outcome.ok;
      }),
  });
}

export function useRowDrag<R extends DragRow, D extends { inside?: string }>(options: RowDragOptions<R, D>) {
  const [dragging, setDragging] = useState<Dragging<R, D> | null>(null);
  const ref = useRef(options);
  ref.current = options;
  const session = useRef<{ cleanup: () => void } | null>(null);
  const swallowClick = useRef(false);
  const writing = useRef(false);

  useEffect(() => () => session.current?.cleanup(), []);

  const onPointerDown = (event: PointerEvent, row: R) => {
    const o = ref.current;
    if (!o.enabled || writing.current || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
    if (row.fixed || (event.target as HTMLElement).closest('button, input')) return;
    const startX = event.clientX;
    const startY = event.clientY;
    const touch = event.pointerType === 'touch';
    let current: Dragging<R, D> | null = null;
    let expandTimer: ReturnType<typeof setTimeout> | undefined;
    let hovering: string | undefined;
    let frame = 0;
    let lastX = startX;
    let lastY = startY;

    const locate = (x: number, y: number): D | undefined => {
      const list = o.list();
      if (!list) return undefined;
      const box = list.getBoundingClientRect();
      return o.locate(row, x - box.left, y - box.top);
    };
    const update = (x: number, y: number, moved: boolean) => {
      const drop = moved ? locate(x, y) : undefined;
      current = { row, x, y, moved, ...(drop ? { drop } : {}) };
      setDragging(current);
      const target = drop?.inside;
      if (target !== hovering) {
        clearTimeout(expandTimer);
        hovering = target;
        if (target && o.collapsed(target)) expandTimer = setTimeout(() => o.expand(target), EXPAND_MS);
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
      void o.commit(drop).then((ok) => {
        writing.current = false;
        announce(ok ? 'Item placed.' : 'Returned to original position.');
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
