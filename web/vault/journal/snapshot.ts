// The whole document as snapshot chunks: its JSON text as UTF-8 bytes, cut
// into chunks of CHUNK_BYTES, each sealed on its own. Writing gives the page
// a task between pieces of work, so that no single task holds the window
// while tens of megabytes are stringified, encrypted and stored.

import type { VaultDocument } from '../../data/types';
import type { VaultKey } from '../envelope';
import { MAX_PLAINTEXT_BYTES } from '../format';
import { UNREADABLE_VAULT } from './errors';
import { CHUNK_BYTES, chunkKey } from './layout';
import { openBytes, sealBytes } from './seal';
import type { Part } from './storage';
import { SLICE_MS, yieldTask, type YieldTask } from '../../core/tasks/slices';

const LISTS = new Set(['recs', 'bodies', 'activity']);
// Strings longer than this are written in slices: an attached file's Base64 runs to megabytes,
// too much to stringify and encode in one task.
const STRING_SLICE = 1 << 18;
// How far pieces follow objects and arrays outside the record lists: far enough to reach each
// file in the notebook's attachments, and each text of a commit's body changes.
const DEPTH = 3;

const utf8 = new TextEncoder();

const skipped = (value: unknown) => value === undefined || typeof value === 'function' || typeof value === 'symbol';

/** A value's JSON text (exactly JSON.stringify's) in pieces: objects and arrays down to `depth`, long strings in slices. */
function* valuePieces(value: unknown, depth: number): Generator<string> {
  if (typeof value === 'string' && value.length > STRING_SLICE) {
    yield '"';
    for (let at = 0; at < value.length; ) {
      let end = Math.min(value.length, at + STRING_SLICE);
      // Never between the halves of a surrogate pair, which would each be escaped on their own.
      const last = value.charCodeAt(end - 1);
      if (end < value.length && last >= 0xd800 && last <= 0xdbff) end--;
      yield JSON.stringify(value.slice(at, end)).slice(1, -1);
      at = end;
    }
    yield '"';
    return;
  }
  if (depth === 0 || value === null || typeof value !== 'object' || typeof (value as { toJSON?: unknown }).toJSON === 'function') {
    yield JSON.stringify(value) ?? 'null';
    return;
  }
  if (Array.isArray(value)) {
    yield '[';
    for (let i = 0; i < value.length; i++) {
      if (i) yield ',';
      yield* valuePieces(skipped(value[i]) ? null : value[i], depth - 1);
    }
    yield ']';
    return;
  }
  let first = true;
  for (const [key, entry] of Object.entries(value)) {
    if (skipped(entry)) continue;
    yield `${first ? '{' : ','}${JSON.stringify(key)}:`;
    first = false;
    yield* valuePieces(entry, depth - 1);
  }
  yield first ? '{}' : '}';
}

/** A document's pieces: one per entry of the record lists, the rest as `valuePieces` cuts it. */
function* documentPieces(document: object): Generator<string> {
  let first = true;
  for (const [key, value] of Object.entries(document)) {
    if (skipped(value)) continue;
    const name = `${first ? '{' : ','}${JSON.stringify(key)}:`;
    first = false;
    if (!LISTS.has(key) || !Array.isArray(value)) {
      yield name;
      yield* valuePieces(value, DEPTH);
      continue;
    }
    yield `${name}[`;
    for (let i = 0; i < value.length; i++) yield (i ? ',' : '') + (JSON.stringify(value[i]) ?? 'null');
    yield ']';
  }
  yield first ? '{}' : '}';
}

/** The JSON text of a document (or a commit's delta) in pieces, yielding now and then. */
async function* jsonPieces(document: object, pause: YieldTask): AsyncGenerator<string> {
  let since = performance.now();
  for (const piece of documentPieces(document)) {
    yield piece;
    if (performance.now() - since > SLICE_MS) {
      await pause();
      since = performance.now();
    }
  }
}

/** The JSON text of a commit's delta as UTF-8, encoded a slice at a time so that a large file does not hold the page. */
export async function jsonBytes(value: object, pause: YieldTask = yieldTask): Promise<Uint8Array<ArrayBuffer>> {
  const parts: Uint8Array[] = [];
  for await (const piece of jsonPieces(value, pause)) parts.push(utf8.encode(piece));
  return joinBytes(parts);
}

function joinBytes(parts: readonly Uint8Array[]): Uint8Array<ArrayBuffer> {
  const all = new Uint8Array(parts.reduce((size, bytes) => size + bytes.length, 0));
  let at = 0;
  for (const bytes of parts) {
    all.set(bytes, at);
    at += bytes.length;
  }
  return all;
}

/**
 * Seals the document chunk by chunk under `generation` and hands each sealed
 * chunk to `store` as it is made; resolves with the number of chunks.
 */
export async function sealSnapshot(
  document: VaultDocument,
  key: VaultKey,
  app: string,
  generation: string,
  store: (part: Part) => Promise<void>,
  pause: YieldTask = yieldTask,
  chunkBytes = CHUNK_BYTES,
): Promise<number> {
  let buffer = new Uint8Array(chunkBytes);
  let filled = 0;
  let index = 0;
  let total = 0;
  const flush = async (bytes: Uint8Array) => {
    const sealed = await sealBytes(bytes, key, app, { part: 'chunk', generation, index });
    await store([chunkKey(generation, index), sealed]);
    index++;
    await pause();
  };
  for await (const piece of jsonPieces(document, pause)) {
    let bytes = utf8.encode(piece);
    total += bytes.length;
    if (total > MAX_PLAINTEXT_BYTES) throw new Error('Vault is full. Export a backup before removing items.');
    while (filled + bytes.length >= chunkBytes) {
      const room = chunkBytes - filled;
      buffer.set(bytes.subarray(0, room), filled);
      await flush(buffer);
      buffer = new Uint8Array(chunkBytes);
      filled = 0;
      bytes = bytes.subarray(room);
    }
    buffer.set(bytes, filled);
    filled += bytes.length;
  }
  if (filled > 0 || index === 0) await flush(buffer.subarray(0, filled));
  return index;
}

/** Decrypts the chunks in order and parses the document's JSON. */
export async function openSnapshot(chunks: readonly unknown[], key: VaultKey, app: string, generation: string): Promise<unknown> {
  const plain: Uint8Array[] = [];
  for (const [index, chunk] of chunks.entries()) plain.push(await openBytes(chunk, key, app, { part: 'chunk', generation, index }));
  const all = joinBytes(plain);
  try {
    return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(all));
  } catch {
    throw new Error(UNREADABLE_VAULT);
  }
}
