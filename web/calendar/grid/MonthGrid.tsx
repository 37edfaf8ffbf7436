/** The month view: 42 day cells, each with its first items and how many more there are. */
import { openSheet } from '../../core/overlays/sheets';
import { router } from '../../core/router';
import { calendarAddress } from '../../core/router/route';
import { dayTitle } from '../../data/clock';
import type { TimelineItem } from '../timeline/types';
import { declareBlockUnder } from '../dnd/declareBlocks';
import { blockMarkup } from './Block';
import { clickBlock, keyBlock } from './blockEvents';
import { monthCells } from './monthGrid';

const HEAD = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];

interface MonthGridProps {
  anchor: string;
  /** Each day's entries in their display order. */
  items: Map<string, TimelineItem[]>;
  today: string;
  narrow: boolean;
  movable: boolean;
}

export function MonthGrid({ anchor, items, today, narrow, movable }: MonthGridProps) {
  const openDay = (day: string) => router.go(calendarAddress('day', day));
  return (
    <div class={narrow ? 'plan-month narrow' : 'plan-month'} role="grid" aria-label="Month" onPointerDownCapture={movable ? declareBlockUnder : undefined} onClick={clickBlock} onKeyDown={keyBlock}>
      <div class="plan-month-head" role="row">
        {HEAD.map((name) => (
          <span key={name} role="columnheader">
            {narrow ? name[0] : name}
          </span>
        ))}
      </div>
      <div class="plan-month-cells">
        {/* Keyed by position, so paging months updates the same cells. */}
        {monthCells(anchor).map((cell, index) => {
          const list = items.get(cell.day) ?? [];
          const shown = list.slice(0, narrow ? 4 : 3);
          const more = list.length - shown.length;
          const classes = ['plan-cell'];
          if (!cell.inMonth) classes.push('outside');
          if (cell.weekend) classes.push('weekend');
          if (cell.day === today) classes.push('today');
          return (
            <div
              key={index}
              class={classes.join(' ')}
              role="gridcell"
              data-dnd-target="calendar.month"
              data-dnd-key={`day:${cell.day}`}
              onClick={narrow ? () => openDay(cell.day) : undefined}
              onDblClick={(e) => {
                if (narrow || e.target !== e.currentTarget) return;
                openSheet('event', { new: '1', date: cell.day, allDay: '1' });
              }}
            >
              <button type="button" class="plan-cell-day" aria-label={`Open ${dayTitle(cell.day)}`} onClick={() => openDay(cell.day)}>
                {Number(cell.day.slice(8, 10))}
              </button>
              {narrow ? (
                <span class="plan-dots" aria-label={`${list.length} items`}>
                  {shown.map((item) => (
                    <span key={item.id} class={`plan-dot color-${item.color ?? 'teal'}`} />
                  ))}
                </span>
              ) : (
                shown.map((item, at) => blockMarkup({ key: at, item, shape: 'line', movable }))
              )}
              {!narrow && more > 0 && (
                <button type="button" class="plan-more" onClick={() => openDay(cell.day)}>
                  +{more} more
                </button>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}
