// Seeds the app's own vault database with generated contacts (bundled by
// bench/app.ts and run in the host-served page's origin before the app opens).

import { VaultStore } from '../web/vault/store';
import { seedJournalVault } from './vault-seed';
import { generateDocument } from './workspace';

declare global {
  interface Window {
    seedAppVault(contacts: number): Promise<void>;
  }
}

window.seedAppVault = async (contacts) => {
  const store = await VaultStore.open();
  await seedJournalVault(store, generateDocument(contacts, 1_000));
  store.close();
};
