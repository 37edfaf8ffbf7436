// Authenticated encryption of the journal layout's parts under the vault key.
//
// Every part binds its place in the vault into its additional data: the head
// binds the vault (edition and salt), a snapshot chunk its generation and
// index, a journal entry its generation and sequence number. A part moved to
// another key, another generation or another vault fails to decrypt.

import { decodeBase64, encodeBase64 } from '../base64';
import { parseEnvelope, type VaultEnvelope, type VaultKey } from '../envelope';
import { FORMAT_TAG, ITERATIONS, KDF } from '../format';
import { UNREADABLE_VAULT } from './errors';

/** What the head names: the snapshot's generation and chunk count, and the last entry after it. */
export interface Head {
  generation: string;
  chunks: number;
  /** Sequence number of the last journal entry; 0 when the snapshot is all there is. */
  seq: number;
  /** Stored bytes of the journal entries since the snapshot. */
  bytes: number;
}

export type Place =
  | { part: 'head' }
  | { part: 'chunk'; generation: string; index: number }
  | { part: 'entry'; generation: string; seq: number };

const IV_BYTES = 12;
const utf8 = new TextEncoder();

function placeText(place: Place): string {
  switch (place.part) {
    case 'head':
      return 'head';
    case 'chunk':
      return `chunk:${place.generation}:${place.index}`;
    case 'entry':
      return `entry:${place.generation}:${place.seq}`;
  }
}

function additionalData(app: string, salt: string, place: Place): Uint8Array<ArrayBuffer> {
  return utf8.encode([FORMAT_TAG, app, KDF, String(ITERATIONS), salt, 'journal', placeText(place)].join(':'));
}

/** The IV followed by the AES-GCM output (ciphertext and tag). */
export async function sealBytes(plain: Uint8Array, { key, salt }: VaultKey, app: string, place: Place): Promise<Uint8Array<ArrayBuffer>> {
  const iv = crypto.getRandomValues(new Uint8Array(IV_BYTES));
  const sealed = await crypto.subtle.encrypt(
    { name: 'AES-GCM', iv, additionalData: additionalData(app, salt, place) },
    key,
    plain as Uint8Array<ArrayBuffer>,
  );
  const out = new Uint8Array(IV_BYTES + sealed.byteLength);
  out.set(iv);
  out.set(new Uint8Array(sealed), IV_BYTES);
  return out;
}

/** Decrypts a sealed part; anything but an intact part of this place fails with the unreadable-vault message. */
export async function openBytes(sealed: unknown, { key, salt }: VaultKey, app: string, place: Place): Promise<Uint8Array> {
  const bytes = sealed instanceof Uint8Array ? sealed : sealed instanceof ArrayBuffer ? new Uint8Array(sealed) : null;
  if (!bytes || bytes.length < IV_BYTES + 16) throw new Error(UNREADABLE_VAULT);
  try {
    const plain = await crypto.subtle.decrypt(
      { name: 'AES-GCM', iv: bytes.slice(0, IV_BYTES), additionalData: additionalData(app, salt, place) },
      key,
      bytes.subarray(IV_BYTES) as Uint8Array<ArrayBuffer>,
    );
    return new Uint8Array(plain);
  } catch {
    throw new Error(UNREADABLE_VAULT);
  }
}

/** The head as stored: an envelope-shaped JSON text, so its salt can be read before any key exists. */
export async function sealHead(head: Head, key: VaultKey, app: string): Promise<string> {
  const sealed = await sealBytes(utf8.encode(JSON.stringify(head)), key, app, { part: 'head' });
  const envelope: VaultEnvelope = {
    version: 1,
    app,
    kdf: KDF,
    iterations: ITERATIONS,
    salt: key.salt,
    iv: encodeBase64(sealed.subarray(0, IV_BYTES)),
    ciphertext: encodeBase64(sealed.subarray(IV_BYTES)),
  };
  return JSON.stringify(envelope);
}

/** The head's envelope, checked like any envelope (its messages); the salt opens the vault. */
export function parseHead(text: string, app: string): VaultEnvelope {
  return parseEnvelope(text, app);
}

function isHead(value: unknown): value is Head {
  if (typeof value !== 'object' || value === null) return false;
  const { generation, chunks, seq, bytes } = value as Record<string, unknown>;
  const count = (n: unknown, min: number) => Number.isSafeInteger(n) && (n as number) >= min;
  return typeof generation === 'string' && /^[0-9a-f]{16}$/.test(generation) && count(chunks, 1) && count(seq, 0) && count(bytes, 0);
}

export async function openHead(text: string, key: VaultKey, app: string): Promise<Head> {
  const envelope = parseHead(text, app);
  if (envelope.salt !== key.salt) throw new Error(UNREADABLE_VAULT);
  const iv = decodeBase64(envelope.iv);
  const body = decodeBase64(envelope.ciphertext);
  if (!iv || !body) throw new Error(UNREADABLE_VAULT);
  const sealed = new Uint8Array(iv.length + body.length);
  sealed.set(iv);
  sealed.set(body, iv.length);
  const plain = await openBytes(sealed, key, app, { part: 'head' });
  let head: unknown;
  try {
    head = JSON.parse(new TextDecoder().decode(plain));
  } catch {
    throw new Error(UNREADABLE_VAULT);
  }
  if (!isHead(head)) throw new Error(UNREADABLE_VAULT);
  return head;
}
