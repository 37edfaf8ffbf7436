// The words of an activity list: who did it, what, and when, measured against today.

import { daysBetween, shortDate, weekdayDate } from '../../../data/clock';
import type { ActivityEntry } from '../../../data/types';

/** Actors that are not a person: their rows get a dot instead of initials. */
const MACHINE_ACTORS = new Set(['rule', 'import', 'manual']);

export const isMachineActor = (actor: string) => MACHINE_ACTORS.has(actor);

/** The user's own actor names: "tovik", "tovik@<device>" and "tovik/cli". */
export const isOwnActor = (actor: string) => actor === 'tovik' || actor.startsWith('tovik@') || actor.startsWith('tovik/');

export const actorLabel = (actor: string) => (isOwnActor(actor) ? 'you' : actor);

/** The entry's text with its first letter in lower case: it reads after the actor. */
export function activityText(text: string): string {
  const [first = '', ...rest] = [...text];
  return first.toLowerCase() + rest.join('');
}

/** "today 09:30", "yesterday 09:30", "Tue 09:30" for two to six days ago, else the short date. */
export function activityWhen(at: string, today: string): string {
  const day = at.slice(0, 10);
  const time = at.slice(11, 16);
  const ago = daysBetween(day, today);
  if (ago === 0) return `today ${time}`;
  if (ago === 1) return `yesterday ${time}`;
  if (ago >= 2 && ago <= 6) return `${weekdayDate(day).split(' ')[0]} ${time}`;
  return shortDate(day, today);
}

/** The line button: "Activity · <count> · last by <actor> <when>", entries newest first. */
export function activityLine(entries: readonly ActivityEntry[], today: string): string {
  const newest = entries[0];
  if (!newest) return 'Activity · 0';
  return `Activity · ${entries.length} · last by ${actorLabel(newest.actor)} ${activityWhen(newest.at, today)}`;
}
