// The commit benchmark inside a real Chromium page (bundled by bench/commit.ts).

import { VaultStore } from '../web/vault/store';
import { measureCommit } from './commit.scenario';
import { watchLongTasks } from './longTasks';

declare global {
  interface Window {
    runCommitBench(contacts: number): ReturnType<typeof measureCommit>;
  }
}

window.runCommitBench = (contacts) =>
  measureCommit(contacts, {
    openStore: () => VaultStore.open(`bench-${contacts}-${Date.now()}`),
    now: () => performance.now(),
    watchTasks: watchLongTasks,
  });
