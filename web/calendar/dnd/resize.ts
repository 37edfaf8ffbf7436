// Resizing a timed block by its bottom edge: the engine hands the pointer to
// this handler, which shows the new end live and sends it on release.

import { signal } from '@preact/signals';
import type { ResizeHandler } from '../../core/dnd';
import { toast } from '../../core/overlays/toasts';
import { dispatch, undo } from '../../data/pipeline';
import { appState } from '../../data/state/app';
import { resizeTo, type Landing } from '../grid/drops';
import { DAY_MINUTES } from '../grid/slots';
import { draggedOfRec } from './dragged';
import { landFromGhost } from './landing';

export interface LiveResize {
  x: number;
  y: number;
  label: string;
  refused: boolean;
  preview?: Landing;
}

export const liveResize = signal<LiveResize | undefined>(undefined);

/** The day column under a point and the minute the point is at in it. */
function columnAt(x: number, y: number): { day: string; minute: number } | undefined {
  const element = document.elementFromPoint(x, y)?.closest<HTMLElement>('[data-dnd-target="calendar.slot"]');
  if (!element) return undefined;
  const rect = element.getBoundingClientRect();
  return { day: (element.dataset.dndKey ?? '').replace(/^day:/, ''), minute: ((y - rect.top) / rect.height) * DAY_MINUTES };
}

export function resizeHandler(id: string): ResizeHandler | undefined {
  const dragged = draggedOfRec(appState.state.peek().recs.get(id));
  if (!dragged || dragged.readOnly || dragged.allDay) return undefined;
  // The block's own day: the end moves within it.
  const day = dragged.start.slice(0, 10);
  const resultAt = (x: number, y: number) => {
    const column = columnAt(x, y);
    // Past the column's bottom the pointer still means the end of the day.
    return resizeTo(dragged, day, column && column.day === day ? column.minute : DAY_MINUTES);
  };
  return {
    move(x, y) {
      const result = resultAt(x, y);
      liveResize.value = 'refuse' in result ? { x, y, label: result.refuse, refused: true } : { x, y, label: result.label, refused: false, preview: result.at };
    },
    drop(x, y) {
      liveResize.value = undefined;
      const result = resultAt(x, y);
      if (!('call' in result)) return;
      void dispatch(result.call.op, result.call.args, { quiet: dragged.kind === 'event' }).then((done) => {
        if (done) landFromGhost([dragged.id], { key: `slot|${day}` }, undefined);
        if (done && dragged.kind === 'event') toast(`Changed ${dragged.title} · ${result.label}`, { undo: () => void undo(done.txId) });
      });
    },
    cancel() {
      liveResize.value = undefined;
    },
  };
}
