// Announcements of the drag through the polite live region. A text equal to
// the last one is not repeated; the memory fades after 1500 ms, so a later
// identical step is announced again.

import { env } from './env';

export const ANNOUNCE_MEMORY_MS = 1500;

let last = '';
let forget: ReturnType<typeof setTimeout> | undefined;

export function announce(text: string): void {
  if (!text || text === last) return;
  last = text;
  clearTimeout(forget);
  forget = setTimeout(() => (last = ''), ANNOUNCE_MEMORY_MS);
  env.live(text);
}

/** For tests. */
export function resetAnnouncements(): void {
  clearTimeout(forget);
  last = '';
}
