// Where the todo list sits beside the calendar: docked at a width the grid
// can spare, or folded away behind the toolbar's "Todos" button.

import type { CalendarView } from '../../core/router/route';

/** The least width of the docked list, and of each view's grid beside it. */
export const LANE_MIN = 260;
export const GRID_MIN: Readonly<Record<CalendarView, number>> = { day: 480, week: 720, month: 672 };

export interface LaneLayout {
  /** The page has room to dock the list beside the grid (its handle shows, even when collapsed). */
  fits: boolean;
  /** The list is docked: it fits and the user has not collapsed it. */
  docked: boolean;
  /** The docked (or overlay) width in pixels. */
  width: number;
}

/**
 * The list keeps the width the user chose, narrowed so the grid keeps its
 * least width, never under its own least width; with no room for both, it folds.
 */
export function laneLayout(pageWidth: number, view: CalendarView, chosen: { width: number; collapsed: boolean }): LaneLayout {
  const fits = pageWidth >= LANE_MIN + GRID_MIN[view];
  const width = fits ? Math.max(LANE_MIN, Math.min(chosen.width, pageWidth - GRID_MIN[view])) : chosen.width;
  return { fits, docked: fits && !chosen.collapsed, width };
}
