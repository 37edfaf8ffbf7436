import { beforeAll, describe, expect, it } from 'vitest';
import { encodeBase64 } from './base64';
import {
  decryptText, deriveKey, encryptText, newKey, parseEnvelope, serializeEnvelope, type VaultEnvelope, type VaultKey,
} from './envelope';

const PASS = 'correct horse battery';
let vaultKey: VaultKey;
let sealed: VaultEnvelope;

beforeAll(async () => {
  vaultKey = await newKey(PASS);
  sealed = await encryptText('{"hello":"wörld"}', vaultKey, 'rovivi');
});

function withField(field: string, value: unknown): string {
  return JSON.stringify({ ...sealed, [field]: value });
}

describe('parseEnvelope', () => {
  it('writes the seven keys in their fixed order and reads them back', () => {
    const text = serializeEnvelope(sealed);
    expect(Object.keys(JSON.parse(text))).toEqual(['version', 'app', 'kdf', 'iterations', 'salt', 'iv', 'ciphertext']);
    expect(parseEnvelope(text, 'rovivi')).toEqual(sealed);
    const { version, app, kdf, iterations, salt, iv, ciphertext } = sealed;
    expect(text).toBe(JSON.stringify({ version, app, kdf, iterations, salt, iv, ciphertext }));
    const odd = { ...sealed, app: 'ro"vi\\vi' };
    expect(serializeEnvelope(odd)).toBe(JSON.stringify({ version, app: odd.app, kdf, iterations, salt, iv, ciphertext }));
    // Only the encryptor's own ciphertext is joined in unscanned, and it cannot be changed afterwards.
    const quoted = { ...sealed, ciphertext: 'AB"}C' };
    expect(serializeEnvelope(quoted)).toBe(JSON.stringify({ version, app, kdf, iterations, salt, iv, ciphertext: 'AB"}C' }));
    expect(() => Object.assign(sealed, { ciphertext: 'AB"}C' })).toThrow(TypeError);
  });

  it.each([
    ['an oversized text', () => ' '.repeat(100_663_297), 'Backup exceeds 96 MiB'],
    ['a JSON syntax error', () => '{"version":', /JSON/],
    ['a JSON array', () => '[1]', 'Unsupported backup for this app'],
    ['null', () => 'null', 'Unsupported backup for this app'],
    ['another edition', () => withField('app', 'people'), 'Unsupported backup for this app'],
    ['fewer iterations', () => withField('iterations', 100000), 'Unsupported backup for this app'],
    ['another KDF', () => withField('kdf', 'scrypt'), 'Unsupported backup for this app'],
    ['version 2', () => withField('version', 2), 'Unsupported backup for this app'],
    ['an extra key', () => withField('note', 'x'), 'Unexpected backup fields'],
    ['a missing key', () => JSON.stringify({ ...sealed, iv: undefined }), 'Unexpected backup fields'],
    ['a numeric salt', () => withField('salt', 12), 'Invalid encrypted vault'],
    ['a URL-safe character', () => withField('iv', sealed.iv.slice(0, -1) + '_'), 'Invalid encrypted vault'],
    ['a short salt', () => withField('salt', encodeBase64(new Uint8Array(15))), 'Invalid encrypted vault'],
    ['a long IV', () => withField('iv', encodeBase64(new Uint8Array(13))), 'Invalid encrypted vault'],
    ['a ciphertext shorter than its tag', () => withField('ciphertext', encodeBase64(new Uint8Array(15))), 'Invalid encrypted vault'],
    ['a badly padded salt', () => withField('salt', sealed.salt.slice(0, -2)), 'Invalid encrypted vault'],
  ])('refuses %s', (_, make, message) => {
    expect(() => parseEnvelope(make(), 'rovivi')).toThrow(message);
  });
});

describe('encryption', () => {
  it('round-trips the text and uses a fresh IV every time under the same salt', async () => {
    const again = await encryptText('{"hello":"wörld"}', vaultKey, 'rovivi');
    expect(again.salt).toBe(sealed.salt);
    expect(again.iv).not.toBe(sealed.iv);
    expect(again.ciphertext).not.toBe(sealed.ciphertext);
    expect(await decryptText(again, vaultKey.key)).toBe('{"hello":"wörld"}');
  });

  it('makes a non-extractable AES-GCM key', () => {
    expect(vaultKey.key.extractable).toBe(false);
    expect(vaultKey.key.algorithm).toMatchObject({ name: 'AES-GCM', length: 256 });
    expect([...vaultKey.key.usages].sort()).toEqual(['decrypt', 'encrypt']);
  });

  it('derives the same key from the same passphrase and salt', async () => {
    const key = await deriveKey(PASS, sealed.salt);
    expect(await decryptText(sealed, key)).toBe('{"hello":"wörld"}');
  });

  it.each([
    ['a changed Base64 character of the ciphertext', (e: VaultEnvelope) => ({
      ...e, ciphertext: (e.ciphertext[0] === 'A' ? 'B' : 'A') + e.ciphertext.slice(1),
    })],
    ['a foreign salt', (e: VaultEnvelope) => ({ ...e, salt: encodeBase64(new Uint8Array(16).fill(7)) })],
    ['another edition', (e: VaultEnvelope) => ({ ...e, app: 'people' })],
    ['a changed IV', (e: VaultEnvelope) => ({ ...e, iv: encodeBase64(new Uint8Array(12)) })],
  ])('fails to decrypt with %s', async (_, tamper) => {
    await expect(decryptText(tamper(sealed), vaultKey.key)).rejects.toThrow();
  });

  it('fails to decrypt with another passphrase', async () => {
    const wrong = await deriveKey('not the passphrase', sealed.salt);
    await expect(decryptText(sealed, wrong)).rejects.toThrow();
  });

  it.each([13, 1025])('refuses a passphrase of %i characters', async (n) => {
    await expect(newKey('x'.repeat(n))).rejects.toThrow('Use a passphrase of 14–1024 characters');
  });

  it('refuses a plaintext over 64 MiB before encrypting', async () => {
    const big = new Uint8Array(67_108_865);
    await expect(encryptText(big, vaultKey, 'rovivi')).rejects.toThrow(
      'Vault is full. Export a backup before removing items.',
    );
  });
});
