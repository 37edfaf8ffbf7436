// The commit benchmark inside a real Chromium page (bundled by bench/commit.ts).

import { VaultStore } from '../web/vault/store';
import { measureCommit } from './commit.scenario';

declare global {
  interface Window {
    runCommitBench(contacts: number): ReturnType<typeof measureCommit>;
  }
}

window.runCommitBench = (contacts) =>
  measureCommit(contacts, {
    openStore: () => VaultStore.open(`bench-${contacts}-${Date.now()}`),
    now: () => performance.now(),
    watchTasks() {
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
    },
  });
