// Puts a generated document into a vault database as the app's own first
// start would have stored it: unprotected, sealed under a device key.

import type { VaultDocument } from '../web/data/index';
import { encryptText, newKey, randomPassphrase, serializeEnvelope, type VaultKey } from '../web/vault/envelope';
import { VaultJournal } from '../web/vault/journal/journal';
import { JournalStorage } from '../web/vault/journal/storage';
import { documentRules } from '../web/vault/session/browser';
import type { VaultStore } from '../web/vault/store';

export async function seedVault(store: VaultStore, document: VaultDocument): Promise<VaultKey> {
  const deviceKey = await newKey(randomPassphrase());
  const sealed = serializeEnvelope(await encryptText(JSON.stringify(document), deviceKey, 'rovivi'));
  await store.writeCurrent(null, sealed, null, { key: deviceKey.key, salt: deviceKey.salt });
  return deviceKey;
}

/** The same in the journal layout, as the app's first start stores a vault now (no conversion on the first commit). */
export async function seedJournalVault(store: VaultStore, document: VaultDocument): Promise<void> {
  const deviceKey = await newKey(randomPassphrase());
  await VaultJournal.create(new JournalStorage(store.db), document, deviceKey, { app: 'rovivi', rules: documentRules }, { key: deviceKey.key, salt: deviceKey.salt });
}
