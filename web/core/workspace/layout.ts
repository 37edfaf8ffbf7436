/** Window-wide layout facts the shell's views read; the application state owns the width. */
import { computed, type ReadonlySignal } from '@preact/signals';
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
