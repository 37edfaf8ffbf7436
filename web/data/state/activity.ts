// The activity log: what was done to which record, oldest first.

import { parse } from '../clock';
import type { ActivityEntry } from '../types';
import { appState } from './app';

export const MAX_ACTIVITY = 5000;
// Repeated edits of one text by one actor within this span read as one entry.
export const EDIT_MERGE_MS = 300_000;

function continues(last: ActivityEntry | undefined, entry: ActivityEntry): boolean {
  if (!last || last.verb !== 'edited' || entry.verb !== 'edited') return false;
  if (last.subject !== entry.subject || last.actor !== entry.actor || last.text !== entry.text) return false;
  const gap = parse(entry.at) - parse(last.at);
  return gap >= 0 && gap < EDIT_MERGE_MS;
}

/** The log with the entries appended (an edit continuing the last edit replaces it), newest 5,000 kept. */
export function mergeActivity(log: readonly ActivityEntry[], entries: readonly ActivityEntry[]): ActivityEntry[] {
  const merged = log.slice();
  for (const entry of entries) {
    if (continues(merged[merged.length - 1], entry)) merged[merged.length - 1] = entry;
    else merged.push(entry);
  }
  return merged.length > MAX_ACTIVITY ? merged.slice(merged.length - MAX_ACTIVITY) : merged;
}

/** The last n entries about the subject (or any of several ids), newest first. */
export function activityFor(
  subject: string | readonly string[],
  n: number,
  log: readonly ActivityEntry[] = appState.activity.value,
): ActivityEntry[] {
  const subjects = new Set(typeof subject === 'string' ? [subject] : subject);
  const found: ActivityEntry[] = [];
  for (let i = log.length - 1; i >= 0 && found.length < n; i--) {
    const entry = log[i];
    if (entry && subjects.has(entry.subject)) found.push(entry);
  }
  return found;
}
