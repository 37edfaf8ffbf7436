// The calendar's drop targets on the shared drag-and-drop engine: day columns
// (`calendar.slot`), the all-day row, month cells and the todo list. The rules
// themselves are the pure ones of grid/drops.

import { addPickUpHook, type DropPosition, type Line, type TargetDefinition } from '../../core/dnd';
import type { WorkspaceState } from '../../data/types';
import { dropOn, REFUSE_OUTSIDE, type CalendarTarget, type DropResult } from '../grid/drops';
import { DAY_MINUTES } from '../grid/slots';
import { draggedOfRec } from './dragged';
import { landFromGhost } from './landing';
import { resizeHandler } from './resize';

const MINUTE_PX = 0.8;
const RESIZE_EDGE = 6;
const RESIZE_EDGE_SMALL = 4;

/** Where the grabbed block was held, in minutes below its top; read when a slot drop is located. */
let grabMinutes = 0;

/** The target a position names: "slot|day|minute", "day|day" or "nodate". */
function targetOf(id: CalendarTarget['id'], position: DropPosition): CalendarTarget | undefined {
  const [kind, day, minute] = position.key.split('|');
  if (id === 'calendar.list') return { id };
  if (!day) return undefined;
  if (id === 'calendar.slot' && kind === 'slot') return { id, day, pointer: Number(minute), grab: grabMinutes };
  if (id === 'calendar.allday' || id === 'calendar.month') return { id, day };
  return undefined;
}

function results(id: CalendarTarget['id'], ids: readonly string[], position: DropPosition, state: WorkspaceState): DropResult[] {
  const target = targetOf(id, position);
  if (!target) return [{ refuse: '' }];
  return ids.map((one) => {
    const dragged = draggedOfRec(state.recs.get(one));
    return dragged ? dropOn(dragged, target) : { refuse: '' };
  });
}

const dayOf = (container: HTMLElement) => (container.dataset.dndKey ?? '').replace(/^day:/, '');

/** Across the day column at the time the dragged block would start: the slot under the pointer, less the grab offset. */
function slotLine(container: HTMLElement, position: DropPosition, ids: readonly string[], state: WorkspaceState): Line | undefined {
  const [first] = results('calendar.slot', ids, position, state);
  const at = first && !('refuse' in first) ? first.at : undefined;
  if (!at) return undefined;
  const box = container.getBoundingClientRect();
  return { x: box.left, y: box.top + (at.start / DAY_MINUTES) * box.height, width: box.width, inset: false };
}

function calendarTarget(id: CalendarTarget['id'], locate: TargetDefinition['locate'], line?: TargetDefinition['line']): TargetDefinition {
  return {
    id,
    accepts: ['todo', 'item'],
    locate,
    ...(line ? { line } : {}),
    ...(id === 'calendar.list' ? {} : { settled: (ids, position, ghost) => landFromGhost(ids, position, ghost) }),
    can: (ids, position, state) => {
      const refused = results(id, ids, position, state).find((r) => 'refuse' in r);
      return refused && 'refuse' in refused ? refused.refuse || 'Drop it on a day' : undefined;
    },
    label: (ids, position, state) => {
      const [first] = results(id, ids, position, state);
      return !first ? '' : 'refuse' in first ? first.refuse : first.label;
    },
    ops: (ids, position, context) => results(id, ids, position, context.state).flatMap((r) => ('call' in r ? [r.call] : [])),
    done: (count, position, context) => {
      // Only an event's move has a text of its own; a todo's planning toast says where it went.
      const dragged = draggedOfRec(context.state.recs.get(lastIds[0] ?? ''));
      if (count !== 1 || dragged?.kind !== 'event') return '';
      const [first] = results(id, lastIds, position, context.state);
      return first && 'call' in first ? `Moved ${dragged.title} · ${first.label}` : '';
    },
  };
}

// The ids of the drop being run: the engine asks `ops` first, then `done` with only their count.
let lastIds: readonly string[] = [];

function remember(definition: TargetDefinition): TargetDefinition {
  const ops = definition.ops;
  return { ...definition, ops: (ids, position, context) => ((lastIds = ids), ops(ids, position, context)) };
}

export const CALENDAR_TARGETS: readonly TargetDefinition[] = [
  calendarTarget('calendar.slot', (container, _x, y) => {
    const rect = container.getBoundingClientRect();
    const minute = Math.min(Math.max(((y - rect.top) / rect.height) * DAY_MINUTES, 0), DAY_MINUTES);
    return { key: `slot|${dayOf(container)}|${minute}` };
  }, slotLine),
  calendarTarget('calendar.allday', (container) => ({ key: `day|${dayOf(container)}` })),
  calendarTarget('calendar.month', (container) => ({ key: `day|${dayOf(container)}` })),
  calendarTarget('calendar.list', () => ({ key: 'nodate' })),
].map(remember);

/**
 * Asked at every pick-up: a block remembers where it was grabbed, and a press
 * on the bottom edge of one of our timed blocks becomes a resize.
 */
export function installCalendarPickUp(): () => void {
  return addPickUpHook((element, event, source) => {
    if (!element.classList.contains('plan-block')) return undefined;
    const rect = element.getBoundingClientRect();
    grabMinutes = element.classList.contains('plan-timed') ? (event.clientY - rect.top) / MINUTE_PX : 0;
    if (!element.classList.contains('plan-timed') || source.readOnly !== undefined) return undefined;
    const edge = rect.height < 20 ? RESIZE_EDGE_SMALL : RESIZE_EDGE;
    if (rect.bottom - event.clientY > edge) return undefined;
    const handler = resizeHandler(source.id);
    return handler ? { resize: handler } : undefined;
  });
}

export { REFUSE_OUTSIDE };
