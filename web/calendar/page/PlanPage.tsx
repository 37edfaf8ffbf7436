/** The calendar's `plan` page: the todo list, the toolbar and the day, week or month grid. */
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { features } from '../../core/registry';
import { router } from '../../core/router';
import { calendarAddress, type CalendarView } from '../../core/router/route';
import { pref, setPref } from '../../core/workspace/data';
import { weekday } from '../../data/clock';
import { todoView } from '../../data/model/views';
import { appState } from '../../data/state/app';
import type { WorkspaceState } from '../../data/types';
import { liveResize } from '../dnd/resize';
import { CreatePopover } from '../grid/CreatePopover';
import { MonthGrid } from '../grid/MonthGrid';
import { TimeGrid } from '../grid/TimeGrid';
import { eventTimeline } from '../timeline/eventItems';
import { byDay, calendarLayers, layersKey, timeline, type TimelineSource } from '../timeline/query';
import { compareInDay } from '../timeline/dayOrder';
import type { TimelineItem } from '../timeline/types';
import { memo as memoOf } from '../../data/memo';
import { todoTimeline } from '../timeline/todoItems';
import { TodoColumn } from '../todos/TodoColumn';
import { memo } from 'preact/compat';
import { RANK, registerLayer } from '../../core/overlays/layers';
import { Separator } from '../../core/workspace/Separator';
import { sizeOf } from '../../core/workspace/regions';
import { DayHub } from './DayHub';
import { laneLayout } from './lane';
import { bindPageKeys } from './keys';
import { periodOf, periodTitle, stepPeriod, type Period } from './period';
import '../calendar.css';

interface PageProps {
  params: Readonly<Record<string, string>>;
  query: URLSearchParams;
}

const VIEWS: readonly { view: CalendarView; label: string }[] = [
  { view: 'day', label: 'Day' },
  { view: 'week', label: 'Week' },
  { view: 'month', label: 'Month' },
];
const HUB_MIN = 760;
const LETTER = ['S', 'M', 'T', 'W', 'T', 'F', 'S'];
// Paging through periods leaves the todo list as it is: it re-renders only for its own props and the workspace.
const StableTodoColumn = memo(TodoColumn);

function sources(): readonly TimelineSource[] {
  const registered = features.isSealed() ? (features.timelines() as TimelineSource[]) : [];
  return registered.length > 0 ? registered : [eventTimeline, todoTimeline];
}

/** The period's entries by day, each day in its display order; kept per workspace state, so paging back is free. */
function entriesFor(state: WorkspaceState, period: Period, today: string, layers: string): Map<string, TimelineItem[]> {
  return memoOf(state, `calendar.days:${period.from}:${period.to}:${today}:${layers}`, () => {
    const days = byDay(timeline(state, { from: period.from, to: period.to }, today, sources()));
    for (const list of days.values()) list.sort(compareInDay);
    return days;
  });
}

/** The day another view opens on: today when it is in view, else the period's first day. */
function dayInView(period: Period, today: string): string {
  const month = period.view === 'month' ? period.anchor.slice(0, 7) : undefined;
  const inView = month ? today.slice(0, 7) === month : today >= period.from && today <= period.to;
  return inView ? today : period.anchor;
}

/** The context named by `ctx` (a project or place slug or id). */
function contextId(state: WorkspaceState, ctx: string | null): string | undefined {
  if (!ctx) return undefined;
  for (const type of ['project', 'place']) {
    const rec = state.recs.get(ctx) ?? state.recs.get(`${type}:${ctx}`);
    if (rec && (rec.type === 'project' || rec.type === 'place')) return rec.id;
  }
  return undefined;
}

export default function PlanPage({ params, query }: PageProps) {
  const state = appState.state.value;
  const today = appState.today.value;
  const phone = appState.phone.value;
  const view = (params.view ?? 'week') as CalendarView;
  const focusTodo = query.get('todo') ?? undefined;
  const todoDay = focusTodo ? todoView(state.recs.get(focusTodo))?.day : undefined;
  const period = useMemo(() => periodOf(view, todoDay ?? params.date ?? today), [view, params.date, todoDay]);
  const layers = layersKey();
  const items = useMemo(() => entriesFor(state, period, today, layers), [state, period, today, layers]);
  const page = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(appState.width.peek());
  const [listShown, setListShown] = useState(false);
  const movable = !phone;

  useEffect(() => {
    const el = page.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => entry && setWidth(entry.contentRect.width));
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  // The last view chosen is used when an address names none; a narrow window has no week.
  useEffect(() => {
    if (phone && view === 'week') {
      const rest = query.toString();
      router.go(`${calendarAddress('day', dayInView(period, today))}${rest ? `?${rest}` : ''}`, { replace: true });
    }
    else if (pref('calendar.view') !== view) setPref('calendar.view', view);
  }, [view, phone]);

  // Keys read what is shown now: a key pressed right after a change of period,
  // before effects run again, must not act on the period that was left.
  const shown = useRef({ view, period, today });
  shown.current = { view, period, today };
  useEffect(
    () =>
      bindPageKeys({
        view: (next) => router.go(calendarAddress(next, dayInView(shown.current.period, shown.current.today))),
        today: () => router.go(calendarAddress(shown.current.view, shown.current.today)),
        step: (direction) => router.go(calendarAddress(shown.current.view, stepPeriod(shown.current.period, direction))),
      }),
    [],
  );

  const go = (next: CalendarView, day = dayInView(period, today)) => router.go(calendarAddress(next, day));
  const lane = laneLayout(width, view, sizeOf('todoLane', appState.width.value));
  const listFolded = phone ? query.get('pane') !== 'todos' : !lane.docked;
  const context = contextId(state, query.get('ctx'));
  const nowClock = appState.now.value.slice(11, 16);
  const dragging = liveResize.value;
  const overlaid = listFolded && listShown && !phone;
  // The overlay covers the toolbar's "Todos" button: Escape closes it wherever the focus is.
  useEffect(() => (overlaid ? registerLayer(() => setListShown(false), RANK.sheet) : undefined), [overlaid]);
  const column = <StableTodoColumn day={view === 'day' ? period.anchor : undefined} context={context} focusTodo={focusTodo} />;

  return (
    <div ref={page} class={`plan-page plan-view-${view}${phone ? ' phone' : ''}`} data-view={view}>
      {phone && (
        <div class="plan-phone-switch" role="group" aria-label="Calendar view">
          <button type="button" class="button" aria-pressed={query.get('pane') === 'todos'} onClick={() => router.setQuery({ pane: 'todos' })}>
            Todos
          </button>
          <button type="button" class="button" aria-pressed={view === 'day' && query.get('pane') !== 'todos'} onClick={() => router.go(calendarAddress('day', period.anchor))}>
            Day
          </button>
          <button type="button" class="button" aria-pressed={view === 'month' && query.get('pane') !== 'todos'} onClick={() => router.go(calendarAddress('month', period.anchor))}>
            Month
          </button>
        </div>
      )}
      {!listFolded && (
        <div class="plan-side" style={phone ? undefined : { width: `${lane.width}px` }}>
          {column}
        </div>
      )}
      {!phone && lane.fits && <Separator region="todoLane" label="Todo list width" />}
      {overlaid && (
        <div class="plan-side overlay" style={{ width: `${lane.width}px` }} role="dialog" aria-label="Todos">
          {column}
        </div>
      )}
      {!(phone && query.get('pane') === 'todos') && (
        <section class="plan-main" aria-label="Calendar">
          <header class="plan-toolbar">
            {listFolded && !phone && (
              <button type="button" class="button" aria-expanded={listShown} onClick={() => setListShown(!listShown)}>
                Todos
              </button>
            )}
            <h1 class="plan-title">{periodTitle(period, today)}</h1>
            <button type="button" class="button" onClick={() => go(view, today)}>
              Today
            </button>
            <button type="button" class="button icon" aria-label="Previous" onClick={() => go(view, stepPeriod(period, -1))}>
              ‹
            </button>
            <button type="button" class="button icon" aria-label="Next" onClick={() => go(view, stepPeriod(period, 1))}>
              ›
            </button>
            {calendarLayers().map(
              (layer) =>
                layer.toggle && (layer.offered?.() ?? true) && (
                  <button key={layer.id} type="button" class="button" aria-pressed={layer.shown?.() ?? true} onClick={layer.toggle}>
                    {layer.label}
                  </button>
                ),
            )}
            {!phone && (
              <div class="plan-views" role="group" aria-label="View">
                {VIEWS.map((v) => (
                  <button key={v.view} type="button" class="button" aria-pressed={v.view === view} onClick={() => go(v.view)}>
                    {v.label}
                  </button>
                ))}
              </div>
            )}
          </header>
          {phone && view === 'day' && (
            <div class="plan-strip" role="tablist" aria-label="Week">
              {periodOf('week', period.anchor).days.map((day) => {
                const busy = (items.get(day) ?? []).some((i) => !(i.kind === 'todo' && i.done));
                return (
                  <button key={day} type="button" role="tab" aria-selected={day === period.anchor} onClick={() => go('day', day)}>
                    <span>{LETTER[weekday(day)]}</span>
                    <strong>{Number(day.slice(8, 10))}</strong>
                    {busy && <span class="plan-dot" aria-label="has items" />}
                  </button>
                );
              })}
            </div>
          )}
          <div class="plan-body">
            {view === 'month' ? (
              <MonthGrid anchor={period.anchor} items={items} today={today} narrow={phone} movable={movable} />
            ) : (
              <TimeGrid days={period.days} items={items} today={today} nowClock={nowClock} movable={movable} week={view === 'week'} />
            )}
            {view === 'day' && width >= HUB_MIN && <DayHub day={period.anchor} />}
          </div>
        </section>
      )}
      <CreatePopover />
      {dragging && dragging.label && (
        <div class={dragging.refused ? 'plan-drag-label refused' : 'plan-drag-label'} style={{ left: `${dragging.x + 14}px`, top: `${dragging.y + 14}px` }} role="status">
          {dragging.label}
        </div>
      )}
    </div>
  );
}
