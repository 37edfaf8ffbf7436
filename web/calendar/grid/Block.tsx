/** One entry on the calendar: a timed block, an all-day chip or a month-cell line. */
import { appState } from '../../data/state/app';
import type { ItemRec } from '../../data/types';
import type { TimelineItem } from '../timeline/types';
import { pressBlock } from './blockDrag';
import { draggedOf } from './dragged';
import { openEntry, toggleEntry } from './open';

interface BlockProps {
  item: TimelineItem;
  shape: 'timed' | 'allday' | 'line';
  style?: Record<string, string>;
  past?: boolean;
  /** Pixel height of a timed block, for the resize edge. */
  height?: number;
  /** Drags are off on narrow windows and for other calendars' events. */
  movable: boolean;
}

/** "Lunch, 12:00–13:30", "Board, 09:00–10:00, read-only". */
export function entryLabel(item: TimelineItem): string {
  const time = item.allDay ? 'all day' : `${item.start}–${item.end}`;
  return `${item.title}, ${time}${item.readOnly ? ', read-only' : ''}`;
}

const RESIZE_EDGE = 6;
const RESIZE_EDGE_SMALL = 4;
const MINUTE_PX = 0.8;

export function Block({ item, shape, style, past, height = 0, movable }: BlockProps) {
  // Another calendar's event lifts too, so the drag can say why it will not land.
  const canDrag = movable && !item.readOnly;
  const onPointerDown = (event: PointerEvent) => {
    if (!movable || (event.target as HTMLElement).closest('.plan-check')) return;
    event.stopPropagation();
    const block = event.currentTarget as HTMLElement;
    const rect = block.getBoundingClientRect();
    const edge = rect.height < 20 ? RESIZE_EDGE_SMALL : RESIZE_EDGE;
    const resize = canDrag && shape === 'timed' && rect.bottom - event.clientY <= edge;
    const grab = shape === 'timed' ? (event.clientY - rect.top) / MINUTE_PX : 0;
    pressBlock(event, draggedOf(item, appState.state.peek().recs.get(item.id) as ItemRec | undefined), resize ? 'resize' : 'move', grab);
  };
  const classes = ['plan-block', `plan-${shape}`, `plan-${item.kind}`, `color-${item.color ?? 'teal'}`];
  if (past) classes.push('past');
  if (item.done) classes.push('done');
  if (item.readOnly) classes.push('read-only');
  if (item.problem) classes.push('flagged');
  return (
    <div
      class={classes.join(' ')}
      style={style}
      data-block-id={item.id}
      data-dnd-id={item.id}
      role="button"
      tabIndex={0}
      aria-label={entryLabel(item)}
      title={item.problem}
      onPointerDown={onPointerDown}
      onClick={() => openEntry(item)}
      onKeyDown={(e) => {
        if (e.key === 'Enter' && e.target === e.currentTarget) {
          e.preventDefault();
          openEntry(item);
        }
      }}
    >
      {item.done !== undefined && (
        <button
          type="button"
          class={item.done ? 'plan-check todo-check checked' : 'plan-check todo-check'}
          role="checkbox"
          aria-checked={!!item.done}
          aria-label={item.done ? 'Reopen' : 'Done'}
          onClick={(e) => {
            e.stopPropagation();
            void toggleEntry(item);
          }}
        />
      )}
      {item.kind === 'event' && shape === 'line' && <span class="plan-dot" aria-hidden="true" />}
      <span class="plan-block-title">{item.title}</span>
      {!item.allDay && (shape === 'line' || height >= 30) && <span class="plan-block-time">{shape === 'line' ? item.start : `${item.start}–${item.end}`}</span>}
      {shape === 'timed' && canDrag && <span class="plan-resize" aria-hidden="true" />}
    </div>
  );
}
