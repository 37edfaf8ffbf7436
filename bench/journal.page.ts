// The journal benchmark inside a real page (bundled by bench/journal.ts).

import { VaultStore } from '../web/vault/store';
import { heartbeat, measureLayout, type Layout } from './journal.scenario';
import { watchLongTasks } from './longTasks';

/** Chromium reports tasks over 50 ms as long tasks (0: none); engines without them get the heartbeat. */
function watchStalls(): () => number {
  if (!PerformanceObserver.supportedEntryTypes?.includes('longtask')) return heartbeat(() => performance.now());
  return watchLongTasks();
}

declare global {
  interface Window {
    runJournalBench(layout: Layout, contacts: number): ReturnType<typeof measureLayout>;
  }
}

window.runJournalBench = (layout, contacts) =>
  measureLayout(layout, contacts, {
    openStore: () => VaultStore.open(`bench-${layout}-${contacts}-${Date.now()}`),
    now: () => performance.now(),
    watchStalls,
  });
