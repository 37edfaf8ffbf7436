// Reminder banners: at most three, the newest last; each closes by itself after
// 12 s (paused while hovered or focused, at least 1.5 s left after a pause).

import { signal } from '@preact/signals';
import type { Announcement } from './announce';

export const BANNER_MS = 12_000;
export const MIN_LEFT_MS = 1500;
const MAX = 3;

export interface ReminderBanner extends Announcement {
  /** The record as it was announced: a change to its task, time or entry closes the banner. */
  watch: unknown;
}

interface Timer {
  left: number;
  started: number;
  handle: ReturnType<typeof setTimeout> | undefined;
}

export const reminderBanners = signal<readonly ReminderBanner[]>([]);
const timers = new Map<string, Timer>();

function arm(tag: string, timer: Timer): void {
  timer.started = Date.now();
  timer.handle = setTimeout(() => closeBanner(tag), timer.left);
}

/** Shows a banner; one for the same entry replaces the older, a fourth pushes out the oldest. */
export function openBanner(banner: ReminderBanner): void {
  closeTimer(banner.tag);
  let list = [...reminderBanners.peek().filter((b) => b.tag !== banner.tag), banner];
  while (list.length > MAX) {
    closeTimer(list[0]!.tag);
    list = list.slice(1);
  }
  reminderBanners.value = list;
  const timer: Timer = { left: BANNER_MS, started: 0, handle: undefined };
  timers.set(banner.tag, timer);
  arm(banner.tag, timer);
}

function closeTimer(tag: string): void {
  const timer = timers.get(tag);
  if (timer?.handle) clearTimeout(timer.handle);
  timers.delete(tag);
}

export function closeBanner(tag: string): void {
  closeTimer(tag);
  if (reminderBanners.peek().some((b) => b.tag === tag)) reminderBanners.value = reminderBanners.peek().filter((b) => b.tag !== tag);
}

export function pauseBanner(tag: string): void {
  const timer = timers.get(tag);
  if (!timer?.handle) return;
  clearTimeout(timer.handle);
  timer.handle = undefined;
  timer.left = Math.max(MIN_LEFT_MS, timer.left - (Date.now() - timer.started));
}

export function resumeBanner(tag: string): void {
  const timer = timers.get(tag);
  if (timer && !timer.handle) arm(tag, timer);
}

/** Closes the banners whose record changed in what they show. */
export function closeChanged(watchOf: (id: string, key: string) => unknown): void {
  for (const banner of reminderBanners.peek()) if (watchOf(banner.id, banner.key) !== banner.watch) closeBanner(banner.tag);
}
