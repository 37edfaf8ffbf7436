// Opening a contact counts for frecency: its id goes to the front of the
// `recent` preference (the Recent panel and the palette read it) and its use
// count in `usage` goes up by one.

import { pref, setPref } from '../core/workspace/data';

export const RECENT_KEPT = 20;
export const USAGE_CAP = 50;

/** The recent ids after opening `id`: first, once, at most 20. Anything not an id list starts afresh. */
export function recentAfter(recent: unknown, id: string): string[] {
  const earlier = Array.isArray(recent) ? recent.filter((entry): entry is string => typeof entry === 'string' && entry !== id) : [];
  return [id, ...new Set(earlier)].slice(0, RECENT_KEPT);
}

/** The use counts after opening `id` once more; a count stops at 50. */
export function usageAfter(usage: unknown, id: string): Record<string, number> {
  const counts: Record<string, number> = {};
  if (usage && typeof usage === 'object' && !Array.isArray(usage)) {
    for (const [key, count] of Object.entries(usage)) if (typeof count === 'number' && Number.isFinite(count)) counts[key] = count;
  }
  counts[id] = Math.min(USAGE_CAP, (Object.hasOwn(counts, id) ? counts[id]! : 0) + 1);
  return counts;
}

/** Records that the contact was opened. */
export function recordOpening(id: string): void {
  setPref('recent', recentAfter(pref('recent'), id));
  setPref('usage', usageAfter(pref('usage'), id));
}
