// Starts the reminder scheduler of this window once the workspace is ready,
// and connects it to notifications, banners and the page's visibility.

import { effect } from '@preact/signals';
import { render } from 'preact';
import { router } from '../../core/router';
import { clock } from '../../data/clock';
import { dispatch } from '../../data/pipeline';
import { SETTINGS_ID } from '../../data/records/settings';
import { appState } from '../../data/state/app';
import type { WorkspaceState } from '../../data/types';
import { routeOfAnnouncement, type Announcement } from './announce';
import { closeChanged, openBanner } from './bannerStore';
import { showNotification } from './notifications';
import { onBannerKey, ReminderBanners } from './ReminderBanners';
import { PASS_MS, ReminderScheduler } from './scheduler';

/** What a banner watches: the record's task and time and the entry itself. */
function watchOf(state: WorkspaceState, id: string, key: string): string {
  const rec = state.recs.get(id);
  if (!rec) return '';
  const entry = Array.isArray(rec.reminders) ? rec.reminders.find((r) => r.key === key) : undefined;
  const item = rec.type === 'item' ? rec : undefined;
  return JSON.stringify([item?.task ?? null, item?.time ?? null, entry ?? null]);
}

export function lockScreenSafe(state: WorkspaceState): boolean {
  const settings = state.recs.get(SETTINGS_ID);
  const value = settings?.type === 'settings' ? (settings.reminders as { lockScreenSafe?: unknown } | undefined)?.lockScreenSafe : undefined;
  return value !== false;
}

function mountBanners(): void {
  const host = document.createElement('div');
  host.className = 'reminder-banner-host';
  document.body.append(host);
  render(<ReminderBanners />, host);
}

/** Runs the scheduler while the workspace is ready; returns the stop. */
export function runReminders(): () => void {
  mountBanners();
  window.addEventListener('keydown', onBannerKey, true);
  let scheduler: ReminderScheduler | undefined;
  let timer: ReturnType<typeof setInterval> | undefined;
  const pass = () => void scheduler?.pass();
  const onVisible = () => document.visibilityState === 'visible' && pass();
  document.addEventListener('visibilitychange', onVisible);
  window.addEventListener('pageshow', pass);
  const stopReady = effect(() => {
    const ready = appState.ready.value;
    if (ready && !scheduler) {
      scheduler = new ReminderScheduler({
        state: () => (appState.ready.peek() ? appState.state.peek() : null),
        now: () => clock.iso(),
        fire: async (id, key, at) => (await dispatch('reminder.fire', { id, key, at }, { rule: true })) !== undefined,
        notify: (a: Announcement) =>
          showNotification(a.notificationTitle, a.tag, () => router.go(routeOfAnnouncement(appState.state.peek(), a.id))),
        banner: (a: Announcement) => openBanner({ ...a, watch: watchOf(appState.state.peek(), a.id, a.key) }),
        visible: () => document.visibilityState !== 'hidden',
        lockScreenSafe: () => lockScreenSafe(appState.state.peek()),
      });
      scheduler.start();
      timer = setInterval(pass, PASS_MS);
      pass();
    } else if (!ready && scheduler) {
      scheduler.stop();
      scheduler = undefined;
      clearInterval(timer);
    }
  });
  const stopWatch = effect(() => {
    const state = appState.state.value;
    closeChanged((id, key) => watchOf(state, id, key));
  });
  return () => {
    stopReady();
    stopWatch();
    scheduler?.stop();
    clearInterval(timer);
    document.removeEventListener('visibilitychange', onVisible);
    window.removeEventListener('pageshow', pass);
    window.removeEventListener('keydown', onBannerKey, true);
  };
}
