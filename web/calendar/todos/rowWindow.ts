// Which rows of a group the calendar's todo list renders: those near the
// screen, plus rows that must stay in the page wherever they are (the row
// holding the keyboard focus, the row the address names), with the rows
// between them left out as gaps of estimated height.

import type { RowSpan } from '../../todos/views/windowing';

/** A run of rendered rows, or a number of rows left out. */
export type Piece = { from: number; to: number } | { gap: number };

/** The pieces of a group of `count` rows: the span near the screen and the pinned rows, in order. */
export function rowPieces(count: number, span: RowSpan, pinned: readonly number[] = []): Piece[] {
  const runs = [span, ...pinned.filter((i) => i >= 0 && i < count).map((i) => ({ start: i, end: i + 1 }))]
    .filter((run) => run.end > run.start)
    .sort((a, b) => a.start - b.start);
  const pieces: Piece[] = [];
  let at = 0;
  for (const run of runs) {
    const last = pieces[pieces.length - 1];
    if (last && 'to' in last && run.start <= last.to) {
      last.to = Math.max(last.to, run.end);
      at = last.to;
      continue;
    }
    if (run.start > at) pieces.push({ gap: run.start - at });
    pieces.push({ from: run.start, to: run.end });
    at = run.end;
  }
  if (count > at) pieces.push({ gap: count - at });
  return pieces;
}
