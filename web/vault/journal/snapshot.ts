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

/** Lets the page run other tasks; the default hands over to the event loop once. */
export type YieldTask = () => Promise<void>;

export const yieldTask: YieldTask = () =>
  new Promise((resume) => {
    // A message is not clamped like nested timers are.
    if (typeof MessageChannel === 'undefined') {
      setTimeout(resume, 0);
      return;
    }
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resume();
    };
    channel.port2.postMessage(null);
  });

const LISTS = new Set(['recs', 'bodies', 'activity']);
// Work between two yields while stringifying.
const SLICE_MS = 8;

const utf8 = new TextEncoder();

/** The document's JSON text (exactly JSON.stringify's) in pieces, yielding now and then. */
async function* jsonPieces(document: VaultDocument, pause: YieldTask): AsyncGenerator<string> {
  let since = performance.now();
  let first = true;
  for (const [key, value] of Object.entries(document)) {
    if (value === undefined) continue;
    const name = `${first ? '{' : ','}${JSON.stringify(key)}:`;
    first = false;
    if (!LISTS.has(key) || !Array.isArray(value)) {
      yield name + JSON.stringify(value);
      continue;
    }
    yield `${name}[`;
    for (let i = 0; i < value.length; i++) {
      yield (i ? ',' : '') + (JSON.stringify(value[i]) ?? 'null');
      if (performance.now() - since > SLICE_MS) {
        await pause();
        since = performance.now();
      }
    }
    yield ']';
  }
  yield first ? '{}' : '}';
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
  let size = 0;
  for (const [index, chunk] of chunks.entries()) {
    const bytes = await openBytes(chunk, key, app, { part: 'chunk', generation, index });
    plain.push(bytes);
    size += bytes.length;
  }
  const all = new Uint8Array(size);
  let at = 0;
  for (const bytes of plain) {
    all.set(bytes, at);
    at += bytes.length;
  }
  try {
    return JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(all));
  } catch {
    throw new Error(UNREADABLE_VAULT);
  }
}
