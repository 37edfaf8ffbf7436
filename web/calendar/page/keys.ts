// The plan page's keys: views, today and the neighbouring periods. They go
// through the key dispatcher, so typing in a field never triggers them, and
// they stand back while a sheet, menu, picker, palette or popover has focus.

import { bindKey } from '../../core/keys/dispatcher';
import { calendarAddress, type CalendarView } from '../../core/router/route';
import { router } from '../../core/router';

const OVERLAY = '[role="dialog"], [role="alertdialog"], [role="menu"], [role="listbox"], .when-popover-host, .sheet-host, .palette';

/** True while focus sits in an overlay that owns the keyboard. */
export function focusInOverlay(doc: Document = document): boolean {
  const active = doc.activeElement;
  return !!active && active !== doc.body && active.closest(OVERLAY) !== null;
}

export interface PageKeyActions {
  view: (view: CalendarView) => void;
  today: () => void;
  step: (direction: -1 | 1) => void;
}

export function bindPageKeys(actions: PageKeyActions): () => void {
  const guarded = (run: () => void) => () => {
    if (focusInOverlay()) return false;
    run();
    return true;
  };
  const stops = [
    bindKey('1', guarded(() => actions.view('day'))),
    bindKey('2', guarded(() => actions.view('week'))),
    bindKey('3', guarded(() => actions.view('month'))),
    bindKey('t', guarded(actions.today)),
    bindKey('arrowleft', guarded(() => actions.step(-1))),
    bindKey('arrowright', guarded(() => actions.step(1))),
  ];
  return () => stops.forEach((stop) => stop());
}

/** Goes to a view keeping the day in view. */
export function goToView(view: CalendarView, day: string): void {
  router.go(calendarAddress(view, day));
}
