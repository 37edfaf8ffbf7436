/** The time grid of the day and week views: column heads, the all-day row and 24 hours of 15-minute slots. */
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { router } from '../../core/router';
import { calendarAddress } from '../../core/router/route';
import { dayTitle, weekday } from '../../data/clock';
import { compareAllDay } from '../timeline/dayOrder';
import type { TimelineItem } from '../timeline/types';
import { blockMarkup } from './Block';
import { declareBlockUnder } from '../dnd/declareBlocks';
import { clickBlock, keyBlock } from './blockEvents';
import { liveResize } from '../dnd/resize';
import { ghost, openCreate, pressEmpty } from './drawing';
import { layOutLanes } from './lanes';
import { clockLabel, DAY_MINUTES, minuteOf, SLOT, snapDown } from './slots';

export const MINUTE_PX = 0.8;
const NONE: TimelineItem[] = [];
const HOURS = Array.from({ length: 23 }, (_, i) => i + 1);
const SHORT_WEEKDAY = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];

interface TimeGridProps {
  days: string[];
  items: Map<string, TimelineItem[]>;
  today: string;
  /** "HH:MM" now. */
  nowClock: string;
  movable: boolean;
  week: boolean;
}

/** The lane box as CSS, so no column needs measuring; one string, so a block that moves is restyled in one write. */
const laneStyle = (top: number, height: number, lane: number, lanes: number) =>
  `top:${top * MINUTE_PX}px;height:${height * MINUTE_PX}px;left:calc((100% - 4px) * ${lane / lanes} + 2px);width:calc((100% - 4px) / ${lanes} - 2px)`;

interface Cursor {
  day: number;
  minute: number;
  /** The other end of a Shift selection, in minutes. */
  anchor: number;
}

function DayColumn({ day, items, today, nowClock, movable, scroller }: { day: string; items: TimelineItem[]; today: string; nowClock: string; movable: boolean; scroller: () => HTMLElement | null }) {
  const placed = useMemo(() => layOutLanes(items), [items]);
  const drawn = ghost.value;
  const preview = liveResize.value?.preview;
  const now = minuteOf(nowClock);
  return (
    <div
      class={day === today ? 'plan-col today' : 'plan-col'}
      data-dnd-target="calendar.slot"
      data-dnd-key={`day:${day}`}
      onPointerDown={(e) => movable && e.target === e.currentTarget && pressEmpty(e, day, 'calendar.slot', scroller())}
    >
      {placed.map((p, index) =>
        blockMarkup({
          key: index,
          item: p.item,
          shape: 'timed',
          movable,
          height: p.height * MINUTE_PX,
          past: p.item.date < today || (p.item.date === today && minuteOf(p.item.end) <= now),
          style: laneStyle(p.top, p.height, p.lane, p.lanes),
        }),
      )}
      {drawn && !drawn.allDay && drawn.day === day && (
        <div class="plan-ghost" style={{ top: `${drawn.start * MINUTE_PX}px`, height: `${(drawn.end - drawn.start) * MINUTE_PX}px` }} aria-hidden="true">
          {clockLabel(drawn.start)}–{clockLabel(drawn.end)}
        </div>
      )}
      {preview && preview.day === day && (
        <div class="plan-ghost moving" style={{ top: `${preview.start * MINUTE_PX}px`, height: `${Math.max(preview.end - preview.start, SLOT) * MINUTE_PX}px` }} aria-hidden="true" />
      )}
      {day === today && <div class="plan-now" style={{ top: `${now * MINUTE_PX}px` }} aria-hidden="true" />}
    </div>
  );
}

export function TimeGrid({ days, items, today, nowClock, movable, week }: TimeGridProps) {
  const scroll = useRef<HTMLDivElement>(null);
  const [cursor, setCursor] = useState<Cursor | undefined>(undefined);
  const pointerFocus = useRef(false);
  const todayIndex = days.indexOf(today);

  // Each period opens two hours before now when today is in view, else at 7:00. Set in the frame, where
  // layout happens anyway: setting it during the render forced a layout of every block on each page.
  useEffect(() => {
    const minute = todayIndex >= 0 ? Math.max(0, minuteOf(nowClock) - 120) : 7 * 60;
    const frame = requestAnimationFrame(() => {
      if (scroll.current) scroll.current.scrollTop = minute * MINUTE_PX;
    });
    return () => cancelAnimationFrame(frame);
  }, [days[0], days.length]);

  useEffect(() => setCursor(undefined), [days[0], days.length]);

  const onFocus = () => {
    if (pointerFocus.current || cursor) return;
    const start = todayIndex >= 0 ? snapDown(minuteOf(nowClock)) : 9 * 60;
    setCursor({ day: Math.max(todayIndex, 0), minute: start, anchor: start });
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.target !== scroll.current || !cursor) return;
    const key = event.key;
    let next: Cursor | undefined = cursor;
    if (key === 'ArrowUp' || key === 'ArrowDown') {
      const minute = Math.min(Math.max(cursor.minute + (key === 'ArrowUp' ? -SLOT : SLOT), 0), DAY_MINUTES - SLOT);
      next = { ...cursor, minute, anchor: event.shiftKey ? cursor.anchor : minute };
    } else if (key === 'ArrowLeft' || key === 'ArrowRight') {
      next = { ...cursor, day: Math.min(Math.max(cursor.day + (key === 'ArrowLeft' ? -1 : 1), 0), days.length - 1) };
    } else if (key === 'Enter') {
      const start = Math.min(cursor.minute, cursor.anchor);
      const end = cursor.minute === cursor.anchor ? Math.min(start + 30, DAY_MINUTES) : Math.max(cursor.minute, cursor.anchor) + SLOT;
      const rect = scroll.current!.getBoundingClientRect();
      const day = days[cursor.day]!;
      openCreate({ day, lastDay: day, start, end, allDay: false }, rect.left + 80, rect.top + 40);
    } else if (key === 'Escape') {
      if (cursor.anchor !== cursor.minute) next = { ...cursor, anchor: cursor.minute };
      else {
        next = undefined;
        scroll.current!.blur();
      }
    } else return;
    event.preventDefault();
    event.stopPropagation();
    setCursor(next);
  };

  const drawn = ghost.value;
  const selection = cursor && { top: Math.min(cursor.minute, cursor.anchor), bottom: Math.max(cursor.minute, cursor.anchor) + SLOT };
  return (
    // Columns, cells and blocks are keyed by position: paging to another week updates the same elements instead of replacing them.
    <div class="plan-grid" style={{ '--days': String(days.length) }} onPointerDownCapture={movable ? declareBlockUnder : undefined} onClick={clickBlock} onKeyDown={keyBlock}>
      {week && (
        <div class="plan-heads">
          <span class="plan-gutter" />
          {days.map((day, index) => {
            const text = `${SHORT_WEEKDAY[weekday(day)]} ${Number(day.slice(8, 10))}`;
            return (
              <button key={index} type="button" class={day === today ? 'plan-head today' : 'plan-head'} aria-label={`${text}: open the day`} onClick={() => router.go(calendarAddress('day', day))}>
                {text}
              </button>
            );
          })}
        </div>
      )}
      <div class="plan-allday-row">
        <span class="plan-gutter plan-gutter-label">all-day</span>
        {days.map((day, index) => (
          <div
            key={index}
            class="plan-allday"
            data-dnd-target="calendar.allday"
            data-dnd-key={`day:${day}`}
            aria-label={`All day · ${dayTitle(day)}`}
            onPointerDown={(e) => movable && e.target === e.currentTarget && pressEmpty(e, day, 'calendar.allday')}
          >
            {(items.get(day) ?? [])
              .filter((i) => i.allDay)
              .sort(compareAllDay)
              .map((item, at) => (
                blockMarkup({ key: at, item, shape: 'allday', movable, past: item.date < today })
              ))}
            {drawn?.allDay && drawn.day <= day && day <= drawn.lastDay && <div class="plan-ghost allday" aria-hidden="true" />}
          </div>
        ))}
      </div>
      <div ref={scroll} class="plan-scroll" tabIndex={0} aria-label="Time grid" onPointerDown={() => (pointerFocus.current = true)} onFocus={onFocus} onBlur={() => (pointerFocus.current = false)} onKeyDown={onKeyDown}>
        <div class="plan-hours" style={{ height: `${DAY_MINUTES * MINUTE_PX}px` }}>
          <div class="plan-gutter">
            {HOURS.map((h) => (
              <span key={h} class="plan-hour" style={{ top: `${h * 60 * MINUTE_PX}px` }}>
                {h}
              </span>
            ))}
          </div>
          {days.map((day, index) => (
            <div key={index} class="plan-col-wrap">
              <DayColumn day={day} items={items.get(day) ?? NONE} today={today} nowClock={nowClock} movable={movable} scroller={() => scroll.current} />
              {cursor && selection && cursor.day === index && (
                <div class="plan-cursor" style={{ top: `${selection.top * MINUTE_PX}px`, height: `${(selection.bottom - selection.top) * MINUTE_PX}px` }} aria-hidden="true" />
              )}
            </div>
          ))}
        </div>
        {cursor && (
          <span class="visually-hidden" aria-live="polite">
            {dayTitle(days[cursor.day]!)} {clockLabel(selection!.top)}–{clockLabel(selection!.bottom)}
          </span>
        )}
      </div>
    </div>
  );
}
