// The page the calendar benchmark drives in Chromium: the real plan page over
// 2,000 events and 2,000 dated todos in one month.

import { render } from 'preact';
import { buildState, type Rec } from '../web/data/index';
import { appState, setState } from '../web/data/state/app';
import PlanPage from '../web/calendar/page/PlanPage';

const STAMPS = { aliases: [], archived: null, created: '2026-03-01T10:00:00', createdBy: 'bench', updated: '2026-03-01T10:00:00', updatedBy: 'bench' };
const recs: Rec[] = [];
const day = (i: number) => `2026-03-${String(1 + (i % 31)).padStart(2, '0')}`;
for (let i = 0; i < 2_000; i++) {
  const hour = String(7 + (i % 12)).padStart(2, '0');
  recs.push({ id: `item:event${i}`, type: 'item', slug: `event${i}`, title: `Meeting ${i}`, ...STAMPS,
    time: { start: `${day(i)}T${hour}:00:00`, end: `${day(i)}T${hour}:45:00`, allDay: i % 10 === 0, source: i % 7 ? 'zumo' : 'google', calendar: i % 7 ? 'Personal' : 'Work' } } as Rec);
  recs.push({ id: `item:todo${i}`, type: 'item', slug: `todo${i}`, title: `Call contact ${i}`, ...STAMPS,
    task: { status: 'todo', done: i % 5 ? null : '2026-03-02T10:00:00', day: day(i + 3) } } as Rec);
}
appState.now.value = '2026-03-11T10:00:00';
appState.width.value = 1280;
setState(buildState(recs, [], 1));

const root = document.getElementById('page')!;
let view = { view: 'month', date: '2026-03' };
const show = () => render(<PlanPage params={view} query={new URLSearchParams()} />, root);

/** Renders a view and resolves after its first frame, with the script time it took. */
function timed(next: { view: string; date: string }): Promise<number> {
  const start = performance.now();
  view = next;
  show();
  const script = performance.now() - start;
  return new Promise((done) => requestAnimationFrame(() => done(script)));
}

Object.assign(window, { timed, benchReady: true });
