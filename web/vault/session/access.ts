// How a vault opens without a passphrase: with the device access in the
// database, or with a key from the system keyring's secret. Where the keyring
// answers, a new unprotected key always comes from it.

import { newKey, randomPassphrase, type VaultKey } from '../envelope';
import { UNREADABLE_VAULT } from '../journal/errors';
import { KEYRING_KEY_MISSING, KEYRING_UNAVAILABLE, KeyringError, keyringKey, newKeyringKey, type DeviceKeyring } from '../keyring';
import { isKeyringMark, keyringMark, type Access, type VaultStore } from '../store';

/** Where an open vault's key came from: a typed passphrase, the device access, or the keyring. */
export type KeyForm = 'passphrase' | 'device' | 'keyring';

/**
 * The key of a stored vault with this salt, without a passphrase. Fails with the unlock
 * message when nothing opens it here, and with the keyring's own message when the
 * keyring that keeps its secret does not answer or no longer holds it.
 */
export async function automaticKey(
  store: VaultStore,
  keyring: DeviceKeyring | undefined,
  salt: string,
  app: string,
): Promise<{ key: CryptoKey; form: KeyForm }> {
  const access = await store.readAccess();
  if (access?.salt !== salt) throw new Error(UNREADABLE_VAULT);
  if (!isKeyringMark(access)) return { key: access.key, form: 'device' };
  const unavailable = () => new KeyringError(KEYRING_UNAVAILABLE);
  if (!keyring) throw unavailable();
  const secret = await keyring.get(salt).catch(() => Promise.reject(unavailable()));
  if (secret === null) throw new KeyringError(KEYRING_KEY_MISSING);
  return { key: await keyringKey(secret, salt, app), form: 'keyring' };
}

/** A key under a new keyring secret; null where no keyring answers. */
export async function keyFromNewSecret(keyring: DeviceKeyring | undefined, app: string): Promise<VaultKey | null> {
  if (!keyring) return null;
  try {
    return await newKeyringKey(keyring, app);
  } catch {
    return null;
  }
}

/** The key of a new unprotected vault and the access to store with it: from the keyring where it answers. */
export async function newAutomaticKey(
  keyring: DeviceKeyring | undefined,
  app: string,
): Promise<{ key: VaultKey; form: KeyForm; access: Access }> {
  const fromKeyring = await keyFromNewSecret(keyring, app);
  if (fromKeyring) return { key: fromKeyring, form: 'keyring', access: keyringMark(fromKeyring.salt) };
  const key = await newKey(randomPassphrase());
  return { key, form: 'device', access: { key: key.key, salt: key.salt } };
}
