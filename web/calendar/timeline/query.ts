// The timeline query: every registered feature's entries for a range, plus the
// extra all-day layers other features plug in, merged and sorted by kind.

import type { WorkspaceState } from '../../data/types';
import { KIND_ORDER, type TimelineItem, type TimelineRange } from './types';

export type TimelineSource = (state: WorkspaceState, range: TimelineRange, today: string) => TimelineItem[];

/** An optional layer of extra all-day entries (birthdays, follow-ups …) another feature contributes. */
export interface CalendarLayer {
  id: string;
  label: string;
  items: TimelineSource;
  /** Whether the layer shows now; without it the layer always shows. */
  shown?: () => boolean;
  /** Turns the layer on or off from the toolbar. */
  toggle?: () => void;
  /** Whether the toolbar offers that switch now; without it, always. */
  offered?: () => boolean;
}

const layers: CalendarLayer[] = [];

/** Adds a layer once at module load; a second layer with the same id is a mistake. */
export function registerCalendarLayer(layer: CalendarLayer): void {
  if (layers.some((l) => l.id === layer.id)) throw new Error(`registry: calendar layer "${layer.id}" registered twice`);
  layers.push(layer);
}

export function calendarLayers(): readonly CalendarLayer[] {
  return layers;
}

const isShown = (layer: CalendarLayer) => layer.shown?.() ?? true;

/** Which layers show, as a short key: cached entries are kept apart per combination. */
export function layersKey(): string {
  return layers.map((layer) => (isShown(layer) ? '1' : '0')).join('');
}

/** Entries of the sources and layers for the range, sorted by kind (stable within a kind). */
export function timeline(state: WorkspaceState, range: TimelineRange, today: string, sources: readonly TimelineSource[]): TimelineItem[] {
  const items: TimelineItem[] = [];
  for (const source of sources) items.push(...source(state, range, today));
  for (const layer of layers) {
    if (!isShown(layer)) continue;
    for (const item of layer.items(state, range, today)) items.push({ ...item, allDay: true });
  }
  return items.sort((a, b) => KIND_ORDER[a.kind] - KIND_ORDER[b.kind]);
}

/** Entries grouped by their day. */
export function byDay(items: readonly TimelineItem[]): Map<string, TimelineItem[]> {
  const days = new Map<string, TimelineItem[]>();
  for (const item of items) {
    const list = days.get(item.date);
    if (list) list.push(item);
    else days.set(item.date, [item]);
  }
  return days;
}
