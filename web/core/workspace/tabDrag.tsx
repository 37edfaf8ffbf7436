/**
 * Dragging a tab: reorder in its strip, move to another pane's strip, split at a pane's edge, or tear
 * it off outside the window. Feedback runs once per animation frame.
 */
import { signal } from '@preact/signals';
import { narrow } from './layout';
import { tabs, moveTab, reorder, announce } from './store';
import { MAX_PANES, PANE_LIMIT } from './paneLimit';
import { groups, type MoveTarget } from './tabs';
import { inDesktopHost, openNoteWindow } from './desktop';
import { toWindow } from './tabMenus';

export interface DragFeedback {
  x: number;
  y: number;
  label: string;
  caption: string;
  /** The preview rectangle of a split or a drop marker. */
  preview?: { left: number; top: number; width: number; height: number } | undefined;
  marker?: { left: number; top: number; height: number } | undefined;
}

export const tabDrag = signal<DragFeedback | undefined>(undefined);

type Plan =
  | { kind: 'reorder'; to: number }
  | { kind: 'target'; target: MoveTarget }
  | { kind: 'window' }
  | { kind: 'none' };

const START_PX = 6;
const EDGE_MAX = 88;
/** Near a strip's ends the strip scrolls, faster the closer the pointer is to the end. */
const SCROLL_ZONE = 36;
const SCROLL_MAX = 14;

/** Scrolls the tab list under the pointer when it is near one of its ends; true when it moved. */
function autoScroll(x: number, y: number): boolean {
  const list = stripAt(x, y)?.querySelector<HTMLElement>('.tab-list');
  if (!list || list.scrollWidth <= list.clientWidth) return false;
  const r = list.getBoundingClientRect();
  const near = (distance: number) => Math.ceil((SCROLL_MAX * (SCROLL_ZONE - Math.max(0, distance))) / SCROLL_ZONE);
  const step = x - r.left < SCROLL_ZONE ? -near(x - r.left) : r.right - x < SCROLL_ZONE ? near(r.right - x) : 0;
  if (step === 0) return false;
  const before = list.scrollLeft;
  list.scrollLeft = before + step;
  return list.scrollLeft !== before;
}

function stripAt(x: number, y: number): HTMLElement | undefined {
  return [...document.querySelectorAll<HTMLElement>('[data-tab-strip]')].find((strip) => {
    const r = strip.getBoundingClientRect();
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom + 12;
  });
}

function paneAt(x: number, y: number): HTMLElement | undefined {
  return [...document.querySelectorAll<HTMLElement>('[data-tab-pane]')].find((pane) => {
    const r = pane.getBoundingClientRect();
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
  });
}

/** Where in a strip the pointer would insert: the index among its tabs and the marker position. */
function insertion(strip: HTMLElement, x: number, skip: string) {
  const tabEls = [...strip.querySelectorAll<HTMLElement>('[data-tab-id]')].filter((el) => el.dataset.tabId !== skip);
  let index = tabEls.length;
  for (const [i, el] of tabEls.entries()) {
    const r = el.getBoundingClientRect();
    if (x < r.left + r.width / 2) {
      index = i;
      break;
    }
  }
  const ref = tabEls[index] ?? tabEls[tabEls.length - 1];
  const r = ref?.getBoundingClientRect() ?? strip.getBoundingClientRect();
  const left = tabEls[index] ? r.left - 2 : r.right + 2;
  return { index, before: tabEls[index]?.dataset.tabId, marker: { left, top: r.top + 4, height: r.height - 8 } };
}

function plan(id: string, fromPane: number, x: number, y: number): { plan: Plan; feedback: Omit<DragFeedback, 'x' | 'y' | 'label'> } {
  const model = tabs.peek();
  const list = groups(model);
  const own = list[fromPane]!;
  if (x < 0 || y < 0 || x > innerWidth || y > innerHeight) {
    if (inDesktopHost() && openNoteWindow) return { plan: { kind: 'window' }, feedback: { caption: 'Release to open in a new window' } };
    return { plan: { kind: 'none' }, feedback: { caption: 'Drop on a pane · Move outside for a new window' } };
  }
  const strip = stripAt(x, y);
  if (strip) {
    const pane = Number(strip.dataset.tabStrip) - 1;
    const at = insertion(strip, x, id);
    if (pane === fromPane) return { plan: { kind: 'reorder', to: at.index }, feedback: { caption: 'Release to reorder tabs', marker: at.marker } };
    return {
      plan: { kind: 'target', target: { pane, kind: 'move', before: at.before } },
      feedback: { caption: 'Release to move tab to this pane', marker: at.marker },
    };
  }
  const paneEl = paneAt(x, y);
  if (!paneEl) return { plan: { kind: 'none' }, feedback: { caption: 'Drop on a pane · Move outside for a new window' } };
  const pane = Number(paneEl.dataset.tabPane) - 1;
  const body = paneEl.querySelector<HTMLElement>('.pane-body') ?? paneEl;
  const r = body.getBoundingClientRect();
  const vertical = narrow.peek();
  const size = vertical ? r.height : r.width;
  const zone = Math.min(EDGE_MAX, size * 0.22);
  const offset = vertical ? y - r.top : x - r.left;
  const edge = offset <= zone ? 'before' : offset >= size - zone ? 'after' : undefined;
  if (edge && y >= r.top) {
    if (pane === fromPane && own.ids.length === 1) return { plan: { kind: 'none' }, feedback: { caption: 'Open another tab to split this pane' } };
    const wouldBe = list.filter((g, i) => i !== fromPane || g.ids.length > 1).length + 1;
    if (wouldBe > MAX_PANES) return { plan: { kind: 'none' }, feedback: { caption: PANE_LIMIT.dragCaption } };
    const half = vertical
      ? { left: r.left, width: r.width, height: r.height / 2, top: edge === 'before' ? r.top : r.top + r.height / 2 }
      : { top: r.top, height: r.height, width: r.width / 2, left: edge === 'before' ? r.left : r.left + r.width / 2 };
    const side = vertical ? (edge === 'before' ? 'above' : 'below') : edge === 'before' ? 'on the left' : 'on the right';
    return { plan: { kind: 'target', target: { pane, kind: 'split', edge } }, feedback: { caption: `Release for a new pane ${side}`, preview: half } };
  }
  if (pane === fromPane) return { plan: { kind: 'none' }, feedback: { caption: 'Drag to a pane edge to split · Another pane to join' } };
  return {
    plan: { kind: 'target', target: { pane, kind: 'move' } },
    feedback: { caption: 'Release to move tab to this pane', preview: { left: r.left, top: r.top, width: r.width, height: r.height } },
  };
}

/** Starts watching a pointer press on a tab; the drag begins after the pointer moved 6 px. */
export function pressTab(event: PointerEvent, id: string, pane: number, label: string): void {
  if (event.button !== 0 || event.ctrlKey || event.metaKey || event.altKey || event.shiftKey) return;
  if (event.target instanceof Element && event.target.closest('button')) return;
  const startX = event.clientX;
  const startY = event.clientY;
  const source = event.currentTarget as HTMLElement;
  let started = false;
  let frame = 0;
  let last = { x: startX, y: startY };
  let current: Plan = { kind: 'none' };

  const render = () => {
    frame = 0;
    // Keep scrolling frame by frame while the pointer rests near a strip's end.
    if (autoScroll(last.x, last.y)) frame = requestAnimationFrame(render);
    const result = plan(id, pane, last.x, last.y);
    current = result.plan;
    tabDrag.value = {
      x: Math.max(4, Math.min(last.x, innerWidth - 240)),
      y: Math.max(4, Math.min(last.y, innerHeight - 68)),
      label,
      ...result.feedback,
    };
  };
  const onMove = (e: PointerEvent) => {
    last = { x: e.clientX, y: e.clientY };
    if (!started) {
      if (Math.hypot(last.x - startX, last.y - startY) < START_PX) return;
      started = true;
      source.setPointerCapture?.(e.pointerId);
      document.documentElement.setAttribute('data-tab-dragging', '');
    }
    if (!frame) frame = requestAnimationFrame(render);
  };
  const end = () => {
    if (frame) cancelAnimationFrame(frame);
    removeEventListener('pointermove', onMove, true);
    removeEventListener('pointerup', onUp, true);
    removeEventListener('pointercancel', cancel, true);
    removeEventListener('keydown', onKey, true);
    removeEventListener('blur', cancel);
    document.documentElement.removeAttribute('data-tab-dragging');
    tabDrag.value = undefined;
  };
  const swallowClick = () => {
    const stop = (e: Event) => {
      e.stopPropagation();
      e.preventDefault();
    };
    addEventListener('click', stop, { capture: true, once: true });
    setTimeout(() => removeEventListener('click', stop, true), 0);
  };
  const cancel = () => {
    if (started) swallowClick();
    end();
  };
  const onKey = (e: KeyboardEvent) => {
    if (e.key !== 'Escape' || !started) return;
    e.preventDefault();
    e.stopPropagation();
    cancel();
  };
  const onUp = (e: PointerEvent) => {
    last = { x: e.clientX, y: e.clientY };
    if (!started) return end();
    render();
    const chosen = current;
    swallowClick();
    end();
    if (chosen.kind === 'reorder') void reorder(id, chosen.to);
    else if (chosen.kind === 'target') void moveTab(id, chosen.target);
    else if (chosen.kind === 'window') {
      announce('Opening contact window…');
      void toWindow(id, true);
    }
  };
  addEventListener('pointermove', onMove, true);
  addEventListener('pointerup', onUp, true);
  addEventListener('pointercancel', cancel, true);
  addEventListener('keydown', onKey, true);
  addEventListener('blur', cancel);
}

export function TabDragLayer() {
  const drag = tabDrag.value;
  if (!drag) return null;
  return (
    <div class="tab-drag-layer" aria-hidden="true">
      {drag.preview && (
        <div
          class="drop-preview"
          style={{ left: `${drag.preview.left}px`, top: `${drag.preview.top}px`, width: `${drag.preview.width}px`, height: `${drag.preview.height}px` }}
        />
      )}
      {drag.marker && <div class="drop-marker" style={{ left: `${drag.marker.left}px`, top: `${drag.marker.top}px`, height: `${drag.marker.height}px` }} />}
      <div class="tab-ghost" style={{ left: `${drag.x}px`, top: `${drag.y}px` }}>
        <span class="tab-ghost-title">{drag.label}</span>
        <span class="tab-ghost-caption">{drag.caption}</span>
      </div>
    </div>
  );
}
