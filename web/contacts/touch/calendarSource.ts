// The keep-in-touch layer as the calendar takes it: all-day entries that open
// their contact (or person page), never move, and show only once turned on
// from the calendar's toolbar.

import type { CalendarLayer } from '../../calendar/timeline/query';
import type { TimelineItem } from '../../calendar/timeline/types';
import { route } from '../../data/model/naming';
import type { WorkspaceState } from '../../data/types';
import { touchItems } from './calendarLayer';
import { assistOn, calendarLayerOn, setCalendarLayer } from './prefs';

/** The layer's entries for a range, in the calendar's form. */
export function touchTimeline(state: WorkspaceState, range: { from: string; to: string }): TimelineItem[] {
  return touchItems(state, range).map((item) => ({
    kind: 'deadline',
    id: item.id,
    date: item.date,
    title: item.title,
    allDay: true,
    icon: item.kind === 'birthday' ? 'calendar' : 'flag',
    color: item.kind === 'birthday' ? 'teal' : 'gray',
    href: route(state.recs.get(item.id), state),
    fixed: true,
  }));
}

export const TOUCH_LAYER: CalendarLayer = {
  id: 'contacts.touch',
  label: 'Birthdays and follow-ups',
  items: touchTimeline,
  shown: calendarLayerOn,
  toggle: () => setCalendarLayer(!calendarLayerOn()),
  offered: assistOn,
};
