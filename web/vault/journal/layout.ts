// Keys and sizes of the journal layout in the vault's object store.
//
// The vault is a snapshot (binary chunks under a generation) plus a journal of
// per-commit entries that follow it, named by a small head record. Keys carry
// only the fixed words, a random generation and numbers: nothing the user typed.

export const KEY_HEAD = 'head';

const SNAPSHOT = 'snapshot:';
const ENTRY = 'journal:';

/** About 1 MiB of the snapshot's plaintext per chunk, one chunk per task and transaction. */
export const CHUNK_BYTES = 1 << 20;

/** The journal is folded into a new snapshot past either limit. */
export const COMPACT_ENTRIES = 200;
export const COMPACT_BYTES = 1_000_000;

// Fixed width keeps the keys of one generation in numeric order.
const number = (n: number) => String(n).padStart(8, '0');

export function chunkKey(generation: string, index: number): string {
  return `${SNAPSHOT}${generation}:${number(index)}`;
}

export function entryKey(generation: string, seq: number): string {
  return `${ENTRY}${generation}:${number(seq)}`;
}

/** Where a stored key belongs, or null for the other keys of the store. */
export function keyPart(key: IDBValidKey): { kind: 'chunk' | 'entry'; generation: string; n: number } | null {
  if (typeof key !== 'string') return null;
  const kind = key.startsWith(SNAPSHOT) ? 'chunk' : key.startsWith(ENTRY) ? 'entry' : null;
  if (!kind) return null;
  const [, generation, n] = key.split(':');
  return generation && n ? { kind, generation, n: Number(n) } : null;
}

/** A new generation name: 16 random hexadecimal characters. */
export function newGeneration(): string {
  return Array.from(crypto.getRandomValues(new Uint8Array(8)), (byte) => byte.toString(16).padStart(2, '0')).join('');
}
