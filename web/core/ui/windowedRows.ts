/**
 * A list of fixed-height rows of which only those on screen (and a few beyond)
 * are in the page, so a list of 10,000 renders and updates like one of 40.
 * The list element's parent is the element that scrolls, and the list starts
 * at its top.
 */
import { useCallback, useLayoutEffect, useState } from 'preact/hooks';

/** Assumed until the scroller has been measured (and where layout reports no height). */
const FALLBACK_HEIGHT = 800;

export interface WindowedRows {
  /** Ref for the list element. */
  list: (element: HTMLElement | null) => void;
  /** The rows to render: from `first` up to, not including, `last`. */
  first: number;
  last: number;
  /** The height of all the rows, in pixels: the list's own height, so the scrollbar is true. */
  height: number;
  /** Scrolls the least needed to show the row and renders it at once. */
  scrollToIndex(index: number): void;
}

export function useWindowedRows(count: number, rowHeight: number, overscan = 6): WindowedRows {
  const [list, setList] = useState<HTMLElement | null>(null);
  const [view, setView] = useState({ top: 0, height: FALLBACK_HEIGHT });
  const scroller = list?.parentElement ?? null;
  useLayoutEffect(() => {
    if (!scroller) return;
    const measure = () => setView(viewOf(scroller));
    measure();
    scroller.addEventListener('scroll', measure, { passive: true });
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : undefined;
    observer?.observe(scroller);
    return () => {
      scroller.removeEventListener('scroll', measure);
      observer?.disconnect();
    };
  }, [scroller]);
  const scrollToIndex = useCallback(
    (index: number) => {
      if (!scroller) return;
      const top = index * rowHeight;
      const { height } = viewOf(scroller);
      if (top < scroller.scrollTop) scroller.scrollTop = top;
      else if (top + rowHeight > scroller.scrollTop + height) scroller.scrollTop = top + rowHeight - height;
      // The scroll event comes a frame later; whoever focuses the row wants it now.
      setView({ top: scroller.scrollTop, height });
    },
    [scroller, rowHeight],
  );
  // A list that just got shorter may not have reported its clamped scroll yet.
  const top = Math.max(0, Math.min(view.top, count * rowHeight - view.height));
  const first = Math.min(count, Math.max(0, Math.floor(top / rowHeight) - overscan));
  const last = Math.min(count, Math.ceil((top + view.height) / rowHeight) + overscan);
  return {
    list: setList,
    first,
    last,
    height: count * rowHeight,
    scrollToIndex,
  };
}

function viewOf(scroller: HTMLElement): { top: number; height: number } {
  return { top: scroller.scrollTop, height: scroller.clientHeight || FALLBACK_HEIGHT };
}
