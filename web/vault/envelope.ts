// The encrypted form of the workspace document (also the backup file), its
// key derivation and its authenticated encryption, all through Web Crypto.

import { BASE64_PATTERN, decodeBase64, decodeCheckedBase64, encodeBase64, isBase64 } from './base64';
import {
  FORMAT_TAG, ITERATIONS, KDF, MAX_ENVELOPE_CHARS, MAX_PASSPHRASE, MAX_PLAINTEXT_BYTES, MIN_PASSPHRASE,
} from './format';

export interface VaultEnvelope {
  version: 1;
  app: string;
  kdf: typeof KDF;
  iterations: typeof ITERATIONS;
  salt: string;
  iv: string;
  ciphertext: string;
}

/** A vault's key together with the salt it was derived with. */
export interface VaultKey {
  key: CryptoKey;
  salt: string;
}

const ENVELOPE_KEYS = 'app,ciphertext,iterations,iv,kdf,salt,version';

const utf8 = new TextEncoder();
const utf8Strict = new TextDecoder('utf-8', { fatal: true });

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Parses and checks an envelope text, in a fixed order so that each fault has its own message. */
export function parseEnvelope(text: string, kind: string): VaultEnvelope {
  if (text.length > MAX_ENVELOPE_CHARS) throw new Error('Backup exceeds 96 MiB');
  const value: unknown = JSON.parse(text);
  if (
    !isPlainObject(value) ||
    value.version !== 1 ||
    value.app !== kind ||
    value.kdf !== KDF ||
    value.iterations !== ITERATIONS
  ) {
    throw new Error('Unsupported backup for this app');
  }
  if (Object.keys(value).sort().join(',') !== ENVELOPE_KEYS) throw new Error('Unexpected backup fields');
  const fields = [value.salt, value.iv, value.ciphertext];
  if (!fields.every((field) => typeof field === 'string' && isBase64(field))) {
    throw new Error('Invalid encrypted vault');
  }
  // The ciphertext may be tens of megabytes: its length is worked out from the text, and it is decoded once, when decrypted.
  const [salt, iv] = [decodeBase64(value.salt as string), decodeBase64(value.iv as string)];
  if (salt?.length !== 16 || iv?.length !== 12 || decodedLength(value.ciphertext as string) < 16) {
    throw new Error('Invalid encrypted vault');
  }
  return value as unknown as VaultEnvelope;
}

/** The byte length a padded Base64 text decodes to; -1 when its length cannot be Base64. */
function decodedLength(text: string): number {
  if (text.length % 4 !== 0) return -1;
  const pad = text.endsWith('==') ? 2 : text.endsWith('=') ? 1 : 0;
  return (text.length / 4) * 3 - pad;
}

// Envelopes encryptText made (frozen): their ciphertext is its own encoder's output.
const sealedHere = new WeakSet<VaultEnvelope>();

/**
 * The envelope's JSON text with its keys in the stored order; exactly what
 * JSON.stringify gives. The Base64 fields need no escaping, so the large
 * ciphertext is joined in as it is instead of being stringified again; it is
 * scanned first only when it did not come from encryptText.
 */
export function serializeEnvelope(envelope: VaultEnvelope): string {
  const { version, app, kdf, iterations, salt, iv, ciphertext } = envelope;
  const plain =
    [salt, iv].every((field) => BASE64_PATTERN.test(field)) && (sealedHere.has(envelope) || isBase64Text(ciphertext));
  if (!plain) return JSON.stringify({ version, app, kdf, iterations, salt, iv, ciphertext });
  const head = JSON.stringify({ version, app, kdf, iterations, salt, iv });
  return `${head.slice(0, -1)},"ciphertext":"${ciphertext}"}`;
}

/** Base64 text with nothing JSON would escape; checked cheaply with the platform's own scan. */
function isBase64Text(text: string): boolean {
  return text.length > 0 && !/[^A-Za-z0-9+/=]/.test(text);
}

/** Binds the edition, the derivation parameters and the salt to the ciphertext. */
export function additionalData(app: string, salt: string): Uint8Array<ArrayBuffer> {
  return utf8.encode([FORMAT_TAG, app, KDF, String(ITERATIONS), salt].join(':'));
}

function randomBytes(n: number): Uint8Array<ArrayBuffer> {
  return crypto.getRandomValues(new Uint8Array(n));
}

export function newSalt(): string {
  return encodeBase64(randomBytes(16));
}

/** The random passphrase of an unprotected vault: 64 lower-case hex characters. */
export function randomPassphrase(): string {
  return Array.from(randomBytes(32), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

export function checkPassphrase(passphrase: string): void {
  if (passphrase.length < MIN_PASSPHRASE || passphrase.length > MAX_PASSPHRASE) {
    throw new Error('Use a passphrase of 14–1024 characters');
  }
}

/** PBKDF2-SHA256 to a non-extractable AES-GCM-256 key. */
export async function deriveKey(passphrase: string, salt: string): Promise<CryptoKey> {
  const saltBytes = decodeBase64(salt);
  if (saltBytes?.length !== 16) throw new Error('Invalid encrypted vault');
  const material = await crypto.subtle.importKey('raw', utf8.encode(passphrase), 'PBKDF2', false, ['deriveKey']);
  return crypto.subtle.deriveKey(
    { name: 'PBKDF2', hash: 'SHA-256', salt: saltBytes as Uint8Array<ArrayBuffer>, iterations: ITERATIONS },
    material,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  );
}

/** A fresh salt and the key derived from the passphrase with it. */
export async function newKey(passphrase: string): Promise<VaultKey> {
  checkPassphrase(passphrase);
  const salt = newSalt();
  return { key: await deriveKey(passphrase, salt), salt };
}

/** Encrypts a document's JSON text (already checked by the caller). */
export async function encryptText(json: string | Uint8Array, { key, salt }: VaultKey, kind: string): Promise<VaultEnvelope> {
  const plain = typeof json === 'string' ? utf8.encode(json) : json;
  if (plain.length > MAX_PLAINTEXT_BYTES) throw new Error('Vault is full. Export a backup before removing items.');
  const iv = randomBytes(12);
  const sealed = await crypto.subtle.encrypt(
    { name: 'AES-GCM', iv, additionalData: additionalData(kind, salt) },
    key,
    plain as Uint8Array<ArrayBuffer>,
  );
  const envelope: VaultEnvelope = Object.freeze({
    version: 1,
    app: kind,
    kdf: KDF,
    iterations: ITERATIONS,
    salt,
    iv: encodeBase64(iv),
    ciphertext: encodeBase64(new Uint8Array(sealed)),
  });
  sealedHere.add(envelope);
  return envelope;
}

/** Decrypts a parsed (or freshly sealed) envelope to its JSON text; a wrong key or any tampering fails. */
export async function decryptText(envelope: VaultEnvelope, key: CryptoKey): Promise<string> {
  const iv = decodeBase64(envelope.iv);
  // The envelope came from parseEnvelope or encryptText: its ciphertext is Base64 already.
  const sealed = decodeCheckedBase64(envelope.ciphertext);
  if (!iv || !sealed) throw new Error('Invalid encrypted vault');
  const plain = await crypto.subtle.decrypt(
    { name: 'AES-GCM', iv: iv as Uint8Array<ArrayBuffer>, additionalData: additionalData(envelope.app, envelope.salt) },
    key,
    sealed as Uint8Array<ArrayBuffer>,
  );
  if (plain.byteLength > MAX_PLAINTEXT_BYTES) throw new Error('Decrypted vault exceeds 64 MiB');
  return utf8Strict.decode(plain);
}
