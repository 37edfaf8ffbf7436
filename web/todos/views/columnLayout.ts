// Where the views column goes: docked beside the view, floating over it, or
// nowhere (the phone layout, which has its "Views" menu instead).

export type ColumnPlacement = 'docked' | 'floating' | 'none';

/** Below this window width the column never docks. */
export const DOCK_MIN_WIDTH = 1000;
/** The view keeps at least this much beside a docked column. */
export const MAIN_MIN_WIDTH = 480;
/** The page's side padding, and the gaps and resize handle between the column and the view. */
export const PAGE_CHROME = 2 * 24 + 2 * 10 + 5;

export interface ColumnSpace {
  phone: boolean;
  /** The window's width. */
  windowWidth: number;
  /** The width the todos page has for the column and the view together. */
  pageWidth: number;
  columnWidth: number;
  /** The user collapsed the column (stored with the pane sizes). */
  collapsed: boolean;
}

export function columnPlacement({ phone, windowWidth, pageWidth, columnWidth, collapsed }: ColumnSpace): ColumnPlacement {
  if (phone) return 'none';
  const roomy = windowWidth >= DOCK_MIN_WIDTH && pageWidth - PAGE_CHROME - columnWidth >= MAIN_MIN_WIDTH;
  return roomy && !collapsed ? 'docked' : 'floating';
}

/** Whether the column would dock if the user had not collapsed it. */
export const couldDock = (space: ColumnSpace): boolean => columnPlacement({ ...space, collapsed: false }) === 'docked';
