// The part of the todo list that the pane shows, measured from the list's
// top, read again at most once per frame while the pane scrolls or resizes.

import { useEffect, useState } from 'preact/hooks';

export interface Viewport {
  top: number;
  height: number;
}

/** Until measured: enough rows for a tall window. */
const UNMEASURED: Viewport = { top: 0, height: 1200 };

/** The viewport of the list inside its scrolling pane; `step` is the least change worth a render. */
export function useListViewport(list: { current: HTMLElement | null }, active: boolean, step: number): Viewport {
  const [viewport, setViewport] = useState(UNMEASURED);
  useEffect(() => {
    const element = list.current;
    const pane = element?.closest<HTMLElement>('.plan-side');
    if (!active || !element || !pane) return;
    let frame = 0;
    const measure = () => {
      frame = 0;
      const top = pane.getBoundingClientRect().top - element.getBoundingClientRect().top;
      const height = pane.clientHeight || UNMEASURED.height;
      setViewport((old) => (Math.abs(old.top - top) < step && old.height === height ? old : { top, height }));
    };
    const schedule = () => {
      if (!frame) frame = requestAnimationFrame(measure);
    };
    measure();
    pane.addEventListener('scroll', schedule, { passive: true });
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(schedule) : undefined;
    observer?.observe(pane);
    return () => {
      cancelAnimationFrame(frame);
      pane.removeEventListener('scroll', schedule);
      observer?.disconnect();
    };
  }, [active]);
  return viewport;
}
