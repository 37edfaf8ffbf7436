// An unprotected vault's key in the app window: derived from a random device
// secret that the system keyring keeps, so that nothing stored beside the vault
// opens it. Without a keyring the key itself is kept as the device access.

import type { DeviceSecrets } from '../host';
import { decodeBase64 } from './base64';
import { newSalt, type VaultKey } from './envelope';
import { FORMAT_TAG } from './format';

/**
 * The system keyring's secrets of this vault, one per salt the vault's key was made with, so
 * that no other data directory of the same user and no window that missed a change ever
 * replaces the secret a stored vault opens with. Every call rejects when no keyring answers.
 */
export interface DeviceKeyring {
  get(salt: string): Promise<string | null>;
  create(salt: string): Promise<string>;
  remove(salt: string): Promise<void>;
}

export const KEYRING_UNAVAILABLE =
  'Your space opens with a key kept in the system keyring, which is not available now. Start or unlock the keyring, then reopen the app.';
export const KEYRING_KEY_MISSING =
  'The system keyring no longer holds the key that opens your space. Restore an encrypted backup, or reopen the app once the key is back.';

/** A failure to open through the keyring; its message is shown as it is. */
export class KeyringError extends Error {}

/** The keyring's secrets of `vault` through the host's device secrets, each named by the vault and its salt. */
export function vaultKeyring(secrets: DeviceSecrets, vault: string): DeviceKeyring {
  const name = (salt: string) => keyringName(vault, salt);
  return {
    get: (salt) => secrets.get(name(salt)),
    create: (salt) => secrets.create(name(salt)),
    remove: (salt) => secrets.remove(name(salt)),
  };
}

/** The vault name, a colon and the salt's bytes in hex: only letters, digits and the colon, as the host accepts. */
export function keyringName(vault: string, salt: string): string {
  const bytes = decodeBase64(salt) ?? new Uint8Array();
  return `${vault}:${Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('')}`;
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

/** A fresh salt, a new keyring secret for it, and the key they give. */
export async function newKeyringKey(keyring: DeviceKeyring, app: string): Promise<VaultKey> {
  const salt = newSalt();
  return { key: await keyringKey(await keyring.create(salt), salt, app), salt };
}
