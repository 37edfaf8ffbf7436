// What the interaction editor offers after an interaction was saved: to move
// "Last in touch" up to the interaction's day, and, when nothing is planned,
// a follow-up. Offers are made at save time; each button then shows only while
// its own condition still holds, so Undo brings the button back.

import { addDays, addMonths } from '../../data/clock';
import type { ContactDetails } from '../../data/types';

/** An offer made for one saved interaction. */
export interface TouchOffer {
  contactId: string;
  /** The saved interaction's day. */
  day: string;
}

export const FOLLOW_UPS: readonly { label: string; from: (today: string) => string }[] = [
  { label: 'Follow up in 2 weeks', from: (today) => addDays(today, 14) },
  { label: 'Follow up in 1 month', from: (today) => addMonths(today, 1) },
  { label: 'Follow up in 3 months', from: (today) => addMonths(today, 3) },
];

/** Whether an interaction on `day` is news for "Last in touch". */
export function laterThanLastInTouch(details: ContactDetails, day: string): boolean {
  return details.lastContact === '' || day > details.lastContact;
}

/** Whether the contact has a follow-up planned after today. */
export function hasFutureFollowUp(details: ContactDetails, today: string): boolean {
  return details.followUp !== '' && details.followUp > today;
}

/** The offer a save makes, or null when the interaction is not later than "Last in touch". */
export function offerAfterSave(contactId: string, details: ContactDetails, day: string): TouchOffer | null {
  return laterThanLastInTouch(details, day) ? { contactId, day } : null;
}

export interface ShownOffer {
  /** The day "Set Last in touch to <day>" would set, or null when that button is gone. */
  lastInTouch: string | null;
  /** The follow-up buttons with the day each would set; empty once a future follow-up exists. */
  followUps: readonly { label: string; day: string }[];
}

/** What of an offer still shows against the contact's current details. */
export function shownOffer(offer: TouchOffer, details: ContactDetails, today: string): ShownOffer {
  return {
    lastInTouch: laterThanLastInTouch(details, offer.day) ? offer.day : null,
    followUps: hasFutureFollowUp(details, today) ? [] : FOLLOW_UPS.map(({ label, from }) => ({ label, day: from(today) })),
  };
}

/** The details with one date field set; the caller writes them through the details operation. */
export function withDate(details: ContactDetails, key: 'lastContact' | 'followUp', day: string): ContactDetails {
  return { ...details, [key]: day };
}
