/** Resizable regions and their stored sizes (preference `panes`). */
import { computed, signal } from '@preact/signals';
import { pref, setPref } from './data';

export interface RegionSpec {
  size: number;
  min: number;
  max: number;
  /** Releasing below this width collapses the region. */
  collapse?: number;
}

export const REGIONS: ReadonlyMap<string, RegionSpec> = new Map([
  ['sidebar', { size: 232, min: 180, max: 360, collapse: 140 }],
  ['tree', { size: 280, min: 200, max: 420, collapse: 140 }],
  ['sheet', { size: 480, min: 380, max: 720 }],
  ['todoLane', { size: 320, min: 260, max: 0.5, collapse: 200 }],
  ['todosNav', { size: 240, min: 200, max: 360, collapse: 140 }],
  ['terminal', { size: 460, min: 320, max: 0.7 }],
]);

export interface RegionSize {
  size: number;
  collapsed?: boolean;
}

export const sizes = signal<Record<string, RegionSize>>({});

/** A width: below 1 it is a share of the window width. */
export const px = (value: number, windowWidth: number) => (value < 1 ? value * windowWidth : value);

export function clampSize(key: string, value: number, windowWidth: number): number {
  const bounds = REGIONS.get(key);
  if (!bounds) return value;
  return Math.round(Math.max(px(bounds.min, windowWidth), Math.min(value, px(bounds.max, windowWidth))));
}

/**
 * The size a drag of the region's handle leaves behind: released under the
 * collapse width the region snaps shut and keeps the width it had, to come
 * back to; else the dragged width, kept within the region's range.
 */
export function releasedSize(key: string, dragged: number, before: number, windowWidth: number): RegionSize {
  const bounds = REGIONS.get(key);
  if (bounds?.collapse !== undefined && dragged < bounds.collapse) return { size: before, collapsed: true };
  return { size: clampSize(key, dragged, windowWidth) };
}

/** Reads stored sizes, keeping only known keys with numeric sizes. */
export function readSizes(stored: unknown): Record<string, RegionSize> {
  const out: Record<string, RegionSize> = {};
  if (!stored || typeof stored !== 'object') return out;
  for (const key of REGIONS.keys()) {
    if (!Object.hasOwn(stored, key)) continue;
    const value = (stored as Record<string, unknown>)[key];
    if (!value || typeof value !== 'object') continue;
    const { size, collapsed } = value as { size?: unknown; collapsed?: unknown };
    if (typeof size !== 'number' || !Number.isFinite(size) || size <= 0) continue;
    out[key] = collapsed === true ? { size, collapsed: true } : { size };
  }
  return out;
}

export function loadSizes(): void {
  sizes.value = readSizes(pref('panes'));
}

let timer: ReturnType<typeof setTimeout> | undefined;

/** Stores a region's size: at most every 300 ms unless asked to write at once. */
export function setSize(key: string, size: RegionSize, now = false): void {
  sizes.value = { ...sizes.peek(), [key]: size };
  if (timer !== undefined) clearTimeout(timer);
  const write = () => {
    timer = undefined;
    setPref('panes', sizes.peek());
  };
  if (now) write();
  else timer = setTimeout(write, 300);
}

export function sizeOf(key: string, windowWidth: number): { width: number; collapsed: boolean } {
  const bounds = REGIONS.get(key)!;
  const stored = sizes.value[key];
  return { width: clampSize(key, stored?.size ?? bounds.size, windowWidth), collapsed: stored?.collapsed === true };
}

export const treeWidth = computed(() => sizes.value.tree?.size);
