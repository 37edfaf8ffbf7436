// The journal benchmark inside a real page (bundled by bench/journal.ts).

import { VaultStore } from '../web/vault/store';
import { heartbeat, measureLayout, type Layout } from './journal.scenario';

/** Chromium reports tasks over 50 ms as long tasks (0: none); engines without them get the heartbeat. */
function watchStalls(): () => number {
  if (!PerformanceObserver.supportedEntryTypes?.includes('longtask')) return heartbeat(() => performance.now());
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
  });
  observer.observe({ type: 'longtask' });
  return () => {
    for (const entry of observer.takeRecords()) longest = Math.max(longest, entry.duration);
    observer.disconnect();
    return longest;
  };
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
