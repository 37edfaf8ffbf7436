// Drawing a new item onto the grid: the ghost follows the pointer, a click
// makes half an hour, a quick second click an hour; releasing opens the
// create popover.

import { signal } from '@preact/signals';
import { clickRange, DAY_MINUTES, doubleClickRange, drawnRange } from './slots';

export interface Ghost {
  day: string;
  /** Minutes from midnight; for all-day ghosts unused. */
  start: number;
  end: number;
  allDay: boolean;
  /** The last day of an all-day ghost (inclusive). */
  lastDay: string;
}

/** The ghost being drawn, and once released, the one the create popover is for. */
export const ghost = signal<Ghost | undefined>(undefined);
/** Set when the pointer is released: the popover opens next to the ghost. */
export const creating = signal<{ ghost: Ghost; x: number; y: number } | undefined>(undefined);

const START_DISTANCE = 4;
const DOUBLE_MS = 450;
const DOUBLE_PX = 8;
const EDGE_PX = 36;
const SCROLL_STEP = 12;
let lastClick: { at: number; x: number; y: number; day: string } | undefined;

function columnAt(x: number, y: number, target: string): { day: string; rect: DOMRect } | undefined {
  const element = document.elementFromPoint(x, y)?.closest<HTMLElement>(`[data-dnd-target="${target}"]`);
  if (!element) return undefined;
  return { day: (element.dataset.dndKey ?? '').replace(/^day:/, ''), rect: element.getBoundingClientRect() };
}

const minuteIn = (rect: DOMRect, y: number) => Math.min(Math.max(((y - rect.top) / rect.height) * DAY_MINUTES, 0), DAY_MINUTES - 1);

/** True right after a click opened the popover: a second click there is a double click, not a press outside. */
export function withinDoubleClick(timeStamp: number): boolean {
  return lastClick !== undefined && timeStamp - lastClick.at < DOUBLE_MS;
}

export function openCreate(next: Ghost, x: number, y: number): void {
  ghost.value = next;
  creating.value = { ghost: next, x, y };
}

export function cancelDrawing(): void {
  ghost.value = undefined;
  creating.value = undefined;
}

/**
 * A press on empty space in a day column (`calendar.slot`) or the all-day row
 * (`calendar.allday`). `now` is the event's time stamp, for the double click.
 */
export function pressEmpty(event: PointerEvent, day: string, kind: 'calendar.slot' | 'calendar.allday', scroller?: HTMLElement | null): void {
  if (event.button !== 0 || event.pointerType === 'touch') return;
  const origin = { x: event.clientX, y: event.clientY };
  const rect = (event.currentTarget as HTMLElement).getBoundingClientRect();
  const startMinute = minuteIn(rect, origin.y);
  let drawing = false;

  const move = (e: PointerEvent) => {
    if (!drawing && Math.hypot(e.clientX - origin.x, e.clientY - origin.y) < START_DISTANCE) return;
    drawing = true;
    const over = columnAt(e.clientX, e.clientY, kind);
    if (kind === 'calendar.allday') {
      const last = over?.day ?? ghost.peek()?.lastDay ?? day;
      const [first, final] = last < day ? [last, day] : [day, last];
      ghost.value = { day: first, lastDay: final, start: 0, end: 0, allDay: true };
      return;
    }
    if (scroller) {
      const box = scroller.getBoundingClientRect();
      if (e.clientY < box.top + EDGE_PX) scroller.scrollTop -= SCROLL_STEP;
      else if (e.clientY > box.bottom - EDGE_PX) scroller.scrollTop += SCROLL_STEP;
    }
    const column = over ?? { day: ghost.peek()?.day ?? day, rect };
    const range = drawnRange(startMinute, minuteIn(column.rect, e.clientY));
    ghost.value = { day: column.day, lastDay: column.day, ...range, allDay: false };
  };
  const up = (e: PointerEvent) => {
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerup', up);
    window.removeEventListener('keydown', key, true);
    const drawn = ghost.peek();
    if (drawing && drawn) {
      lastClick = undefined;
      openCreate(drawn, e.clientX, e.clientY);
      return;
    }
    if (kind === 'calendar.allday') {
      openCreate({ day, lastDay: day, start: 0, end: 0, allDay: true }, e.clientX, e.clientY);
      return;
    }
    const again = lastClick && lastClick.day === day && e.timeStamp - lastClick.at < DOUBLE_MS && Math.hypot(e.clientX - lastClick.x, e.clientY - lastClick.y) < DOUBLE_PX;
    const range = again ? doubleClickRange(startMinute) : clickRange(startMinute);
    lastClick = again ? undefined : { at: e.timeStamp, x: e.clientX, y: e.clientY, day };
    openCreate({ day, lastDay: day, ...range, allDay: false }, e.clientX, e.clientY);
  };
  const key = (e: KeyboardEvent) => {
    if (e.key !== 'Escape') return;
    e.stopPropagation();
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerup', up);
    window.removeEventListener('keydown', key, true);
    cancelDrawing();
  };
  window.addEventListener('pointermove', move);
  window.addEventListener('pointerup', up);
  window.addEventListener('keydown', key, true);
}
