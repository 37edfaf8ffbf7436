import { hkdfSync } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { decodeBase64, encodeBase64 } from './base64';
import { newSalt } from './envelope';
import { KEYRING_KEY_MISSING, keyringInfo, keyringKey } from './keyring';

const secret = encodeBase64(crypto.getRandomValues(new Uint8Array(32)));
const iv = new Uint8Array(12);
const plain = new TextEncoder().encode('typed text');

/** The raw key computed apart from Web Crypto's HKDF, imported so that it can decrypt. */
async function rawKey(secretText: string, salt: string): Promise<CryptoKey> {
  const bytes = hkdfSync('sha256', decodeBase64(secretText)!, decodeBase64(salt)!, keyringInfo('rovivi'), 32);
  return crypto.subtle.importKey('raw', bytes, 'AES-GCM', false, ['decrypt']);
}

describe('the key from the keyring secret', () => {
  it('is HKDF-SHA256 of the secret with the vault salt, so stored vaults keep opening', async () => {
    const salt = newSalt();
    const key = await keyringKey(secret, salt, 'rovivi');
    expect(key.extractable).toBe(false);
    const sealed = await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, plain);
    const opened = await crypto.subtle.decrypt({ name: 'AES-GCM', iv }, await rawKey(secret, salt), sealed);
    expect(new Uint8Array(opened)).toEqual(plain);
    // Another salt gives another key from the same secret.
    await expect(crypto.subtle.decrypt({ name: 'AES-GCM', iv }, await rawKey(secret, newSalt()), sealed)).rejects.toThrow();
  });

  it.each([
    ['empty', ''],
    ['not Base64', 'not a secret!'],
    ['31 bytes', encodeBase64(new Uint8Array(31))],
    ['33 bytes', encodeBase64(new Uint8Array(33))],
  ])('refuses a secret that is %s as a missing key', async (_, bad) => {
    await expect(keyringKey(bad, newSalt(), 'rovivi')).rejects.toThrow(KEYRING_KEY_MISSING);
  });
});
