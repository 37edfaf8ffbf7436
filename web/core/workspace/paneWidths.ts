/**
 * How the panes share the window: pane 1 keeps its minimum, side panes share what is left, each
 * between its own minimum and the chosen sheet width. A pane that would squeeze another below its
 * minimum is refused.
 */

export const PANE_MIN = 320;
export const SIDE_PANE_MIN = 300;
/** The rail and the details sidebar, as the style sheet draws them. */
export const RAIL_WIDTH = 52;
export const DETAILS_WIDTH = 320;
/** A side pane's border and a separator's 5 px, counted for each side pane to stay on the safe side. */
const SIDE_PANE_EDGE = 6;

export const NO_ROOM_FOR_PANE = 'This window has no room for another pane. Widen it, or close the sidebar or the contact details.';

export interface PaneRoom {
  window: number;
  rail: number;
  sidebar: number;
  details: number;
}

/** The width the panes share. */
export const paneRoom = ({ window, rail, sidebar, details }: PaneRoom) => window - rail - sidebar - details;

export function panesFit(room: number, panes: number): boolean {
  return room >= PANE_MIN + (panes - 1) * (SIDE_PANE_MIN + SIDE_PANE_EDGE);
}

/** The width of each side pane: their fair share of the room beside pane 1, up to the chosen sheet width. */
export function sidePaneWidth(room: number, sheet: number, sides: number): number {
  if (sides === 0) return 0;
  const share = Math.floor((room - PANE_MIN) / sides) - SIDE_PANE_EDGE;
  return Math.min(sheet, Math.max(SIDE_PANE_MIN, share));
}
