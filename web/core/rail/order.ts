/** The rail's stored order (`notes.rail`) and the moves that rearrange it. */

export const RAIL_IDS = ['new-tab', 'search', 'recent', 'bookmarks', 'files', 'theme', 'settings', 'lock'] as const;
export type RailId = (typeof RAIL_IDS)[number];
export type Area = 'top' | 'bottom';

export interface RailOrder {
  top: RailId[];
  bottom: RailId[];
}

export const DEFAULT_RAIL: RailOrder = {
  top: ['new-tab', 'search', 'recent', 'bookmarks', 'files'],
  bottom: ['theme', 'settings', 'lock'],
};

const KNOWN = new Set<string>(RAIL_IDS);

function isList(value: unknown): value is string[] {
  return Array.isArray(value) && value.every((v) => typeof v === 'string');
}

/** A stored order, or the default when it is not a complete arrangement of the eight tools. */
export function readRailOrder(stored: unknown): RailOrder {
  const fallback = { top: [...DEFAULT_RAIL.top], bottom: [...DEFAULT_RAIL.bottom] };
  if (!stored || typeof stored !== 'object') return fallback;
  const { top, bottom } = stored as { top?: unknown; bottom?: unknown };
  if (!isList(top) || !isList(bottom)) return fallback;
  const all = [...top, ...bottom];
  if (!all.every((id) => KNOWN.has(id)) || new Set(all).size !== all.length) return fallback;
  const order = { top: [...top], bottom: [...bottom] } as RailOrder;
  if (all.length === RAIL_IDS.length) return order;
  // Orders stored before the new-contact tool existed: it goes just before search.
  if (all.length === RAIL_IDS.length - 1 && !all.includes('new-tab')) {
    const list = order.top.includes('search') ? order.top : order.bottom.includes('search') ? order.bottom : undefined;
    if (!list) return fallback;
    list.splice(list.indexOf('search'), 0, 'new-tab');
    return order;
  }
  return fallback;
}

export function areaOf(order: RailOrder, id: RailId): Area {
  return order.top.includes(id) ? 'top' : 'bottom';
}

/** The lock tool stays in its own block at the end of the bottom area and never moves. */
const movable = (list: RailId[]): RailId[] => list.filter((id) => id !== 'lock');

function rebuild(order: RailOrder, area: Area, list: RailId[]): RailOrder {
  const next = { top: [...order.top], bottom: [...order.bottom] };
  const hadLock = next[area].includes('lock');
  next[area] = hadLock ? [...list, 'lock'] : list;
  return next;
}

/** One place up (-1) or down (+1) within its area, among the tools that exist; undefined when it cannot. */
export function moveWithin(order: RailOrder, id: RailId, step: -1 | 1, exists: (id: RailId) => boolean = () => true): RailOrder | undefined {
  const area = areaOf(order, id);
  const list = movable(order[area]);
  const present = list.filter(exists);
  const at = present.indexOf(id);
  const neighbour = present[at + step];
  if (at < 0 || !neighbour) return undefined;
  const without = list.filter((t) => t !== id);
  const anchor = without.indexOf(neighbour);
  without.splice(step < 0 ? anchor : anchor + 1, 0, id);
  return rebuild(order, area, without);
}

/** To the end of the other area, or to a position in a given area. */
export function moveTo(order: RailOrder, id: RailId, area: Area, index?: number): RailOrder {
  if (id === 'lock') return order;
  const from = areaOf(order, id);
  let next = rebuild(order, from, movable(order[from]).filter((t) => t !== id));
  const list = movable(next[area]);
  list.splice(index === undefined ? list.length : Math.max(0, Math.min(index, list.length)), 0, id);
  next = rebuild(next, area, list);
  return next;
}

export const otherArea = (area: Area): Area => (area === 'top' ? 'bottom' : 'top');
