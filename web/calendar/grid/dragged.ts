import type { ItemRec } from '../../data/types';
import type { TimelineItem } from '../timeline/types';
import type { Dragged } from './drops';

/** What a block or row carries into a drag: the stored times of an event, the planned slot of a todo. */
export function draggedOf(item: TimelineItem, rec: ItemRec | undefined): Dragged {
  const base = { id: item.id, title: item.title, readOnly: !!item.readOnly };
  if (item.kind === 'event' && rec?.time) {
    return { ...base, kind: 'event', allDay: rec.time.allDay, start: String(rec.time.start), end: String(rec.time.end) };
  }
  const at = (clock: string | undefined) => (clock ? `${item.date}T${clock === '24:00' ? '23:59' : clock}:00` : item.date);
  return { ...base, kind: 'todo', allDay: item.allDay, start: at(item.start), end: at(item.end) };
}
