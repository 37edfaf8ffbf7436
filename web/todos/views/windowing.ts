// Which rows of a grouped list are near the screen. Heights are estimates:
// the rows around the visible part are rendered, the rest is empty space of
// the estimated height, so a long list costs what the screen shows.

export const ROW_HEIGHT = 46;
export const HEAD_HEIGHT = 40;
const OVERSCAN = 12;
/** Lists shorter than this render whole. */
export const WINDOW_FROM = 150;

export interface RowSpan {
  start: number;
  end: number;
}

/**
 * For groups of the given row counts and a viewport measured from the list's
 * top (top may be negative while the list starts below the screen's top), the
 * span of rows of each group to render.
 */
export function visibleSpans(counts: readonly number[], top: number, height: number, rowHeight = ROW_HEIGHT): RowSpan[] {
  const from = top - OVERSCAN * rowHeight;
  const to = top + height + OVERSCAN * rowHeight;
  const spans: RowSpan[] = [];
  let y = 0;
  for (const count of counts) {
    const rowsTop = y + HEAD_HEIGHT;
    const start = Math.max(0, Math.min(count, Math.floor((from - rowsTop) / rowHeight)));
    const end = Math.max(start, Math.min(count, Math.ceil((to - rowsTop) / rowHeight)));
    spans.push({ start, end });
    y = rowsTop + count * rowHeight;
  }
  return spans;
}

/** The estimated distance of a row from the list's top. */
export function rowOffset(counts: readonly number[], group: number, row: number, rowHeight = ROW_HEIGHT): number {
  let y = 0;
  for (let g = 0; g < group; g++) y += HEAD_HEIGHT + counts[g]! * rowHeight;
  return y + HEAD_HEIGHT + row * rowHeight;
}
