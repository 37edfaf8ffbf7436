// The two switches of the keep-in-touch assistance, kept with the window's preferences.

import { pref, setPref } from '../../core/workspace/data';

/** On unless turned off in Settings: the offers, the rhythm, "Out of touch" and the reminder buttons. */
export const ASSIST_PREF = 'contacts.touchAssist';
/** Off unless turned on from the calendar's toolbar: birthdays and follow-ups in the calendar. */
export const CALENDAR_LAYER_PREF = 'calendar.touchLayer';

export function assistOn(): boolean {
  return pref(ASSIST_PREF) !== false;
}

export function setAssist(on: boolean): void {
  setPref(ASSIST_PREF, on);
}

export function calendarLayerOn(): boolean {
  return assistOn() && pref(CALENDAR_LAYER_PREF) === true;
}

export function setCalendarLayer(on: boolean): void {
  setPref(CALENDAR_LAYER_PREF, on);
}
