// "Remind me on their birthday" and "Remind me to follow up": the moment and
// label of an ordinary reminder on the contact, which the reminder scheduler
// then fires, announces and snoozes like any other.

import { isDay } from '../../data/clock';
import type { ContactDetails } from '../../data/types';
import { birthdayParts, celebratedOn } from './birthdays';

const REMIND_AT = 'T09:00:00';
const MAX_LABEL = 80;

export interface ReminderPlan {
  at: string;
  label: string;
}

function label(text: string): string {
  return text.length > MAX_LABEL ? `${text.slice(0, MAX_LABEL - 1)}…` : text;
}

/** The next birthday at 09:00 that is still ahead of `now`, or null without a birthday. */
export function birthdayReminder(name: string, birthday: string, now: string): ReminderPlan | null {
  const parts = birthdayParts(birthday);
  if (!parts) return null;
  const year = Number(now.slice(0, 4));
  let at = celebratedOn(parts.monthDay, year) + REMIND_AT;
  if (at <= now) at = celebratedOn(parts.monthDay, year + 1) + REMIND_AT;
  return { at, label: label(`Birthday · ${name || 'Untitled'}`) };
}

/** 09:00 on the follow-up day, or null when there is none or that moment has passed. */
export function followUpReminder(name: string, details: ContactDetails, now: string): ReminderPlan | null {
  if (!isDay(details.followUp)) return null;
  const at = details.followUp + REMIND_AT;
  return at > now ? { at, label: label(`Follow up with ${name || 'Untitled'}`) } : null;
}
