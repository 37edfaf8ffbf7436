/** One entry on the calendar: a timed block, an all-day chip or a month-cell line. */
import type { TimelineItem } from '../timeline/types';

interface BlockProps {
  item: TimelineItem;
  shape: 'timed' | 'allday' | 'line';
  style?: string;
  past?: boolean;
  /** Pixel height of a timed block, for the resize edge. */
  height?: number;
  /** Drags are off on narrow windows and for other calendars' events. */
  movable: boolean;
  /** The block's place among its siblings. */
  key: number;
}

/** "Lunch, 12:00–13:30", "Board, 09:00–10:00, read-only". */
export function entryLabel(item: TimelineItem): string {
  const time = item.allDay ? 'all day' : `${item.start}–${item.end}`;
  return `${item.title}, ${time}${item.readOnly ? ', read-only' : ''}`;
}

/**
 * Moves and resizes go through the shared drag-and-drop engine; the grid declares a block when it is pressed.
 * Clicks and keys are the grid's too (blockEvents), so a block is plain markup: called as a function, not
 * mounted as a component, which spares hundreds of component instances on a week.
 */
export function blockMarkup({ item, shape, style, past, height = 0, movable, key }: BlockProps) {
  const canDrag = movable && !item.readOnly && !item.fixed;
  const classes = ['plan-block', `plan-${shape}`, `plan-${item.kind}`, `color-${item.color ?? 'teal'}`];
  if (past) classes.push('past');
  if (item.done) classes.push('done');
  if (item.readOnly) classes.push('read-only');
  if (item.problem) classes.push('flagged');
  return (
    <div
      key={key}
      class={classes.join(' ')}
      style={style}
      data-block-id={item.id}
      data-kind={item.kind}
      data-href={item.href}
      data-fixed={item.fixed ? '' : undefined}
      role="button"
      tabIndex={0}
      aria-label={entryLabel(item)}
      title={item.problem}
    >
      {item.done !== undefined && (
        <button
          type="button"
          class={item.done ? 'plan-check todo-check checked' : 'plan-check todo-check'}
          role="checkbox"
          aria-checked={!!item.done}
          aria-label={item.done ? 'Reopen' : 'Done'}
        />
      )}
      {item.kind === 'event' && shape === 'line' && <span class="plan-dot" aria-hidden="true" />}
      <span class="plan-block-title">{item.title}</span>
      {!item.allDay && (shape === 'line' || height >= 30) && <span class="plan-block-time">{shape === 'line' ? item.start : `${item.start}–${item.end}`}</span>}
      {shape === 'timed' && canDrag && <span class="plan-resize" aria-hidden="true" />}
    </div>
  );
}
