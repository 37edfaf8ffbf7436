import { todoView } from '../../data/model/views';
import { hasOutsideTime } from '../../data/records/item';
import type { ItemRec, Rec } from '../../data/types';
import type { Dragged } from '../grid/drops';
import { isCalendarEvent } from '../timeline/eventItems';

/** What the drop rules need of a record: an event's stored times, a todo's planned slot. */
export function draggedOfRec(rec: Rec | undefined): Dragged | undefined {
  if (!rec || rec.type !== 'item') return undefined;
  const item = rec as ItemRec;
  const base = { id: item.id, title: item.title, readOnly: hasOutsideTime(item) };
  if (isCalendarEvent(item)) return { ...base, kind: 'event', allDay: item.time!.allDay, start: String(item.time!.start), end: String(item.time!.end) };
  const todo = todoView(item);
  if (!todo) return undefined;
  const start = todo.day ? (todo.time ? `${todo.day}T${todo.time}:00` : todo.day) : '';
  const end = item.time && !item.time.allDay ? String(item.time.end) : start;
  return { ...base, kind: 'todo', allDay: !todo.time, start, end };
}
