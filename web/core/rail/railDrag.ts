/** Dragging a rail tool between places and areas. */
import { signal } from '@preact/signals';
import type { Area } from './order';

export interface RailDragState {
  id: string;
  area?: Area | undefined;
  /** The drop line's top, relative to the viewport. */
  line?: number | undefined;
  ghost?: { x: number; y: number };
}

export const railDrag = signal<RailDragState | undefined>(undefined);

const START_PX = 8;
const WIDEN = 12;

function dropAt(x: number, y: number, id: string): { area: Area; index: number; line: number } | undefined {
  for (const el of document.querySelectorAll<HTMLElement>('[data-rail-area]')) {
    const r = el.getBoundingClientRect();
    if (x < r.left - WIDEN || x > r.right + WIDEN || y < r.top - WIDEN || y > r.bottom + WIDEN) continue;
    const area = el.dataset.railArea as Area;
    const tools = [...el.querySelectorAll<HTMLElement>('[data-rail-tool]')].filter((t) => t.dataset.railTool !== id);
    const index = tools.findIndex((t) => {
      const b = t.getBoundingClientRect();
      return b.top + b.height / 2 > y;
    });
    if (tools.length === 0) return { area, index: 0, line: area === 'top' ? r.top + 4 : r.bottom - 4 };
    if (index < 0) return { area, index: tools.length, line: tools[tools.length - 1]!.getBoundingClientRect().bottom + 1 };
    return { area, index, line: tools[index]!.getBoundingClientRect().top - 1 };
  }
  return undefined;
}

export function startRailDrag(event: PointerEvent, tool: { id: string }, drop: (area: Area, index: number) => void): void {
  if (event.button !== 0 || event.ctrlKey || event.metaKey || event.altKey || event.shiftKey) return;
  const sx = event.clientX;
  const sy = event.clientY;
  let started = false;
  let target: ReturnType<typeof dropAt>;
  const nav = (event.currentTarget as HTMLElement).closest('.rail');
  const offset = () => nav?.getBoundingClientRect().top ?? 0;
  const onMove = (e: PointerEvent) => {
    if (!started && Math.hypot(e.clientX - sx, e.clientY - sy) < START_PX) return;
    started = true;
    target = dropAt(e.clientX, e.clientY, tool.id);
    railDrag.value = {
      id: tool.id,
      area: target?.area,
      line: target ? target.line - offset() : undefined,
      ghost: { x: e.clientX - 18, y: e.clientY - 20 - offset() },
    };
  };
  const finish = (apply: boolean) => {
    removeEventListener('pointermove', onMove, true);
    removeEventListener('pointerup', onUp, true);
    removeEventListener('pointercancel', onCancel, true);
    removeEventListener('keydown', onKey, true);
    removeEventListener('blur', onCancel);
    railDrag.value = undefined;
    if (!started) return;
    // The click that ends a drag does not activate the tool.
    const swallow = (e: Event) => {
      e.stopPropagation();
      e.preventDefault();
    };
    addEventListener('click', swallow, { capture: true, once: true });
    setTimeout(() => removeEventListener('click', swallow, true), 0);
    if (apply && target) drop(target.area, target.index);
  };
  const onUp = () => finish(true);
  const onCancel = () => finish(false);
  const onKey = (e: KeyboardEvent) => {
    if (e.key === 'Escape' && started) {
      e.preventDefault();
      e.stopPropagation();
      finish(false);
    }
  };
  addEventListener('pointermove', onMove, true);
  addEventListener('pointerup', onUp, true);
  addEventListener('pointercancel', onCancel, true);
  addEventListener('keydown', onKey, true);
  addEventListener('blur', onCancel);
}
