import { describe, expect, it } from 'vitest';
import { Session, stateOf, todo } from '../../data/ops/executor.fixture';
import { addMinutes } from '../../data/clock';
import type { ItemRec, WorkspaceState } from '../../data/types';
import type { Announcement } from './announce';
import { ReminderScheduler } from './scheduler';

const timed = (id: string, title: string, start: string, reminders: ItemRec['reminders'], extra: Partial<ItemRec> = {}) =>
  todo(id, title, {}, { time: { source: 'zumo', start, end: addMinutes(start, 30), allDay: false }, reminders, ...extra });

/** A window's scheduler over a session of real operations, on a clock the test moves. */
function windowOn(state: WorkspaceState, start: string, options: { visible?: boolean; failFires?: number; lockScreenSafe?: boolean } = {}) {
  const session = new Session(state);
  const clock = { now: start };
  const shown: Announcement[] = [];
  const notified: string[] = [];
  let failures = options.failFires ?? 0;
  const fires: string[] = [];
  const visible = { value: options.visible ?? true };
  const scheduler = new ReminderScheduler({
    state: () => session.state,
    now: () => clock.now,
    fire: async (id, key, at) => {
      fires.push(`${id}#${key}@${at.slice(11, 16)}`);
      if (failures > 0) {
        failures -= 1;
        return false;
      }
      session.run('reminder.fire', { id, key, at }, at);
      return true;
    },
    notify: (a) => notified.push(a.notificationTitle),
    banner: (a) => shown.push(a),
    visible: () => visible.value,
    lockScreenSafe: () => options.lockScreenSafe ?? true,
  });
  scheduler.start();
  const at = async (moment: string) => {
    clock.now = moment;
    await scheduler.pass();
  };
  return { session, scheduler, shown, notified, fires, visible, at };
}

describe('the reminder scheduler', () => {
  it('fires a todo due tomorrow at 10:00 with "15 min before" at 09:45, once, and announces it', async () => {
    const w = windowOn(stateOf([timed('todo:a', 'Dentist #health', '2026-03-11T10:00:00', [{ key: 'r1', offset: -15 }])]), '2026-03-10T09:30:00');
    await w.at('2026-03-11T09:44:59');
    expect(w.fires).toEqual([]);
    await w.at('2026-03-11T09:45:00');
    await w.at('2026-03-11T09:45:01');
    expect(w.fires).toEqual(['todo:a#r1@09:45']);
    expect(w.shown.map((a) => [a.title, a.meta])).toEqual([['Dentist #health', 'Reminder · 09:45']]);
    expect(w.notified).toEqual(['Reminder · 09:45']);
  });

  it('with the lock-screen setting off, the notification shows the title without tags', async () => {
    const w = windowOn(stateOf([timed('todo:a', 'Dentist #health  visit', '2026-03-11T10:00:00', [{ key: 'r1', offset: 0 }])]), '2026-03-11T09:00:00', { lockScreenSafe: false });
    await w.at('2026-03-11T10:00:00');
    expect(w.notified).toEqual(['Dentist visit']);
  });

  it('a window that opens after a reminder fired does not announce it again', async () => {
    const fired = timed('todo:a', 'Call', '2026-03-10T09:00:00', [{ key: 'r1', offset: 0, fired: '2026-03-10T09:00:00' }]);
    const w = windowOn(stateOf([fired]), '2026-03-10T09:01:00');
    await w.at('2026-03-10T09:02:00');
    expect([w.fires, w.shown, w.notified]).toEqual([[], [], []]);
  });

  it('a snoozed reminder is not due before its snooze, then fires again and is not called late', async () => {
    const w = windowOn(stateOf([timed('todo:a', 'Call', '2026-03-10T17:00:00', [{ key: 'r1', offset: -60 }])]), '2026-03-10T15:00:00');
    await w.at('2026-03-10T16:00:00');
    w.session.run('reminder.snooze', { id: 'todo:a', key: 'r1', until: '2026-03-10T17:00:00' });
    await w.at('2026-03-10T16:59:59');
    await w.at('2026-03-10T17:00:00');
    expect(w.shown.map((a) => a.meta)).toEqual(['Reminder · 16:00', 'Reminder · 17:00']);
  });

  it('a refused fire waits five minutes before it is tried again', async () => {
    const w = windowOn(stateOf([timed('todo:a', 'Call', '2026-03-10T10:00:00', [{ key: 'r1', offset: 0 }])]), '2026-03-10T09:00:00', { failFires: 1 });
    await w.at('2026-03-10T10:00:00');
    await w.at('2026-03-10T10:04:59');
    await w.at('2026-03-10T10:05:00');
    expect(w.fires).toEqual(['todo:a#r1@10:00', 'todo:a#r1@10:05']);
    expect(w.shown.map((a) => a.meta)).toEqual(['Reminder · 10:00 (late)']);
  });

  it('announces what another window fired, and queues the banner while the page is hidden', async () => {
    const w = windowOn(stateOf([timed('todo:a', 'Call', '2026-03-10T10:00:00', [{ key: 'r1', offset: 0 }])]), '2026-03-10T09:00:00', { visible: false });
    // Another window fires it: this one finds it fired in the shared state.
    w.session.run('reminder.fire', { id: 'todo:a', key: 'r1', at: '2026-03-10T10:00:00' }, '2026-03-10T10:00:00');
    await w.at('2026-03-10T10:00:01');
    expect([w.fires, w.notified, w.shown.length]).toEqual([[], ['Reminder · 10:00'], 0]);
    w.visible.value = true;
    await w.at('2026-03-10T10:00:02');
    expect(w.shown.map((a) => a.title)).toEqual(['Call']);
  });

  it('drops announcements older than ten minutes (a window that slept)', async () => {
    const w = windowOn(stateOf([timed('todo:a', 'Call', '2026-03-10T10:00:00', [{ key: 'r1', offset: 0 }])]), '2026-03-10T09:00:00');
    w.session.run('reminder.fire', { id: 'todo:a', key: 'r1', at: '2026-03-10T10:00:00' }, '2026-03-10T10:00:00');
    await w.at('2026-03-10T10:10:01');
    expect([w.notified, w.shown]).toEqual([[], []]);
  });

  it('a reminder at a time the clock skips on the spring switch fires at the first moment after it', async () => {
    // 29 March 2026: the wall clock of Ljubljana goes from 01:59:59 to 03:00:00.
    const w = windowOn(stateOf([todo('todo:a', 'Night call', {}, { reminders: [{ key: 'r1', at: '2026-03-29T02:30:00' }] })]), '2026-03-29T01:00:00');
    await w.at('2026-03-29T01:59:59');
    await w.at('2026-03-29T03:00:00');
    expect(w.fires).toEqual(['todo:a#r1@03:00']);
  });

  it('ignores done and archived records, and handled entries', async () => {
    const w = windowOn(
      stateOf([
        timed('todo:done', 'Done', '2026-03-10T10:00:00', [{ key: 'r1', offset: 0 }], { task: { status: 'done', done: '2026-03-10T08:00:00' } }),
        timed('todo:handled', 'Handled', '2026-03-10T10:00:00', [{ key: 'r1', offset: 0, handled: '2026-03-10T08:00:00' }]),
        timed('todo:archived', 'Archived', '2026-03-10T10:00:00', [{ key: 'r1', offset: 0 }], { archived: '2026-03-10T08:00:00' }),
      ]),
      '2026-03-10T09:00:00',
    );
    await w.at('2026-03-10T10:30:00');
    expect(w.fires).toEqual([]);
  });
});
