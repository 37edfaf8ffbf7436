/** Window-wide layout facts the shell's views read; the application state owns the width. */
import { computed, type ReadonlySignal, type Signal } from '@preact/signals';
import { appState } from '../../data/state/app';

export const windowWidth: ReadonlySignal<number> = appState.width;
/** The phone layout applies while the window is narrower than 761 px. */
export const phone: ReadonlySignal<boolean> = appState.phone;
/** Side panes and the details sidebar float instead of sharing the row. */
export const narrow = computed(() => appState.width.value <= 900);

/** Follows the window's width until stopped. */
export function watchLayout(): () => void {
  const update = () => (appState.width.value = innerWidth);
  addEventListener('resize', update);
  update();
  return () => removeEventListener('resize', update);
}

/** Keeps an element's inner width in a signal until stopped. */
export function watchWidth(element: HTMLElement | null, width: Signal<number>): () => void {
  if (!element || typeof ResizeObserver !== 'function') return () => undefined;
  const observer = new ResizeObserver(() => (width.value = element.clientWidth));
  observer.observe(element);
  width.value = element.clientWidth;
  return () => observer.disconnect();
}
