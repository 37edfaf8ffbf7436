// The journal benchmark inside a real page (bundled by bench/journal.ts).

import { VaultStore } from '../web/vault/store';
import { measureLayout, type Layout } from './journal.scenario';

declare global {
  interface Window {
    runJournalBench(layout: Layout, contacts: number): ReturnType<typeof measureLayout>;
  }
}

window.runJournalBench = (layout, contacts) =>
  measureLayout(layout, contacts, {
    openStore: () => VaultStore.open(`bench-${layout}-${contacts}-${Date.now()}`),
    now: () => performance.now(),
  });
