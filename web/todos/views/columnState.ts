// The views column's state in this window: the page's measured width, whether
// the floating column is open, and where the column goes now. Its width and
// the user's collapse live with the other pane sizes.

import { computed, signal } from '@preact/signals';
import { setSize, sizeOf } from '../../core/workspace/regions';
import { appState } from '../../data/state/app';
import { columnPlacement, couldDock, type ColumnSpace } from './columnLayout';

export const COLUMN_REGION = 'todosNav';

/** The width the todos page's container offers; 0 until measured. */
export const pageWidth = signal(0);
/** The floating column is shown (it closes on any press outside it). */
export const floatingOpen = signal(false);

const space = computed((): ColumnSpace => {
  const windowWidth = appState.width.value;
  const { width, collapsed } = sizeOf(COLUMN_REGION, windowWidth);
  return { phone: appState.phone.value, windowWidth, pageWidth: pageWidth.value || windowWidth, columnWidth: width, collapsed };
});

export const placement = computed(() => columnPlacement(space.value));
export const columnWidth = computed(() => space.value.columnWidth);
export const columnShown = computed(() => placement.value === 'docked' || (placement.value === 'floating' && floatingOpen.value));

/** "Show views": docks the column again when there is room for it, else floats it over the view. */
export function showColumn(): void {
  const now = space.peek();
  if (couldDock(now)) setSize(COLUMN_REGION, { size: now.columnWidth }, true);
  else floatingOpen.value = true;
}

/** "Hide views": a docked column stays collapsed until shown again; a floating one just closes. */
export function hideColumn(): void {
  if (placement.peek() === 'docked') setSize(COLUMN_REGION, { size: space.peek().columnWidth, collapsed: true }, true);
  floatingOpen.value = false;
}
