// An unprotected vault's key in the app window: derived from a random device
// secret that the system keyring keeps, so that nothing stored beside the vault
// opens it. Without a keyring the key itself is kept as the device access.

import type { DeviceSecrets } from '../host';
import { decodeBase64 } from './base64';
import { newSalt, type VaultKey } from './envelope';
import { FORMAT_TAG } from './format';

/** The system keyring's secret of one vault; every call rejects when no keyring answers. */
export interface DeviceKeyring {
  get(): Promise<string | null>;
  /** A new secret, replacing the one kept before. */
  create(): Promise<string>;
  remove(): Promise<void>;
}

export const KEYRING_UNAVAILABLE =
  'Your space opens with a key kept in the system keyring, which is not available now. Start or unlock the keyring, then reopen the app.';
export const KEYRING_KEY_MISSING =
  'The system keyring no longer holds the key that opens your space. Restore an encrypted backup, or reopen the app once the key is back.';

/** A failure to open through the keyring; its message is shown as it is. */
export class KeyringError extends Error {}

/** The keyring's secret of `vault` through the host's device secrets. */
export function vaultKeyring(secrets: DeviceSecrets, vault: string): DeviceKeyring {
  return {
    get: () => secrets.get(vault),
    create: () => secrets.create(vault),
    remove: () => secrets.remove(vault),
  };
}

const SECRET_BYTES = 32;

/**
 * HKDF-SHA256 over the 256-bit secret, with the vault's salt and the edition in its info,
 * to a non-extractable AES-GCM-256 key: a new salt gives a new key from the same secret.
 */
export async function keyringKey(secret: string, salt: string, app: string): Promise<CryptoKey> {
  const secretBytes = decodeBase64(secret);
  const saltBytes = decodeBase64(salt);
  if (secretBytes?.length !== SECRET_BYTES) throw new KeyringError(KEYRING_KEY_MISSING);
  if (saltBytes?.length !== 16) throw new Error('Invalid encrypted vault');
  const material = await crypto.subtle.importKey('raw', secretBytes as Uint8Array<ArrayBuffer>, 'HKDF', false, ['deriveKey']);
  return crypto.subtle.deriveKey(
    { name: 'HKDF', hash: 'SHA-256', salt: saltBytes as Uint8Array<ArrayBuffer>, info: keyringInfo(app) },
    material,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}

/** What the derivation binds besides the salt: the format and the edition. */
export function keyringInfo(app: string): Uint8Array<ArrayBuffer> {
  return new TextEncoder().encode(`${FORMAT_TAG}:${app}:device-keyring`);
}

/** A fresh salt and the key the secret gives with it. */
export async function newKeyringKey(secret: string, app: string): Promise<VaultKey> {
  const salt = newSalt();
  return { key: await keyringKey(secret, salt, app), salt };
}
