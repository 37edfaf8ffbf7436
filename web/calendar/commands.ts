// The calendar's commands, for the search palette; the plan page binds their keys.

import { calendarAddress, type CalendarView } from '../core/router/route';
import { router } from '../core/router';
import { clock } from '../data/clock';

export interface CalendarCommand {
  id: string;
  label: string;
  group: 'Go to';
  view: CalendarView;
  shortcut: string;
  keywords: string;
}

const KEYWORDS = 'calendar plan schedule view';

export const CALENDAR_COMMANDS: readonly CalendarCommand[] = [
  { id: 'go.calendar.day', label: 'Calendar › Day', group: 'Go to', view: 'day', shortcut: '1', keywords: KEYWORDS },
  { id: 'go.calendar.week', label: 'Calendar › Week', group: 'Go to', view: 'week', shortcut: '2', keywords: KEYWORDS },
  { id: 'go.calendar.month', label: 'Calendar › Month', group: 'Go to', view: 'month', shortcut: '3', keywords: KEYWORDS },
];

/** Opens a view on the day in view, or on today from elsewhere. */
export function runCalendarCommand(command: CalendarCommand): void {
  const { route } = router.loc.peek();
  const day = route.kind === 'page' && route.page === 'plan' && route.params.date ? route.params.date : clock.today();
  router.go(calendarAddress(command.view, day.length === 7 ? `${day}-01` : day));
}

export const CALENDAR_ENTRY = { key: 'calendar', label: 'Calendar', icon: 'calendar', route: '#/calendar' } as const;
