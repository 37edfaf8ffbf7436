// The transactions of the journal layout. Every change of the head is a
// compare-and-swap against the head the window last saw, in one read-write
// transaction with strict durability together with everything it names.

import type { Access } from '../store';
import { CHANGED_ELSEWHERE, matches, SAVE_FAILED, transact, writeAccess } from '../store';
import { KEY_CURRENT, KEY_LEGACY } from '../format';
import { UNREADABLE_VAULT } from './errors';
import { KEY_HEAD, keyPart } from './layout';

/** Called after each request of a write; tests abort there to act out a kill at that point. */
export type Trap = (step: string, abort: () => void) => void;

/** The two ways a vault can be stored: the journal's head, or the previous layout's envelope. */
export interface Stored {
  head: string | null;
  current: string | null;
}

export type Part = readonly [key: string, value: Uint8Array];
/** Any value stored under a key of its own. */
export type Entry = readonly [key: string, value: unknown];

const READ_FAILED = 'Cannot read local storage';

export class JournalStorage {
  constructor(
    readonly db: IDBDatabase,
    private readonly trap?: Trap,
  ) {}

  /** The head and the previous layout's envelope; anything but strings there is damage, never an empty vault. */
  read(): Promise<Stored> {
    return transact(this.db, 'readonly', READ_FAILED, (store) => {
      const head = store.get(KEY_HEAD);
      const current = store.get(KEY_CURRENT);
      return () => {
        const value = (request: IDBRequest): string | null => {
          if (request.result === undefined) return null;
          if (typeof request.result !== 'string') throw new Error(READ_FAILED);
          return request.result;
        };
        return { head: value(head), current: value(current) };
      };
    });
  }

  /** The values under these keys, in one transaction; a missing one makes the vault unreadable. */
  readParts(keys: readonly string[]): Promise<unknown[]> {
    return transact(this.db, 'readonly', READ_FAILED, (store) => {
      const requests = keys.map((key) => store.get(key));
      return () =>
        requests.map((request) => {
          if (request.result === undefined) throw new Error(UNREADABLE_VAULT);
          return request.result as unknown;
        });
    });
  }

  /** A commit: the new head and its entry, only while the head is still `expected`. */
  append(expected: string, head: string, entry: Part): Promise<void> {
    return this.write((store, step, fail) => {
      this.expect(store, KEY_HEAD, expected, fail);
      step('read-head');
      store.put(head, KEY_HEAD);
      step('put-head');
      store.put(entry[1], entry[0]);
      step('put-entry');
    });
  }

  /**
   * A whole vault at once (created, converted from the previous layout, or
   * restored): its snapshot and head replace what was `expected`, and the
   * previous layout's envelope goes, all in one transaction. The legacy copy is
   * kept once; `access` undefined leaves the access, null deletes it.
   */
  install(expected: Stored, head: string, parts: readonly Entry[], legacy: string | null, access?: Access | null): Promise<void> {
    return this.write((store, step, fail) => {
      this.expect(store, KEY_HEAD, expected.head, fail);
      this.expect(store, KEY_CURRENT, expected.current, fail);
      step('read');
      for (const [key, value] of parts) {
        store.put(value, key);
        step('put-chunk');
      }
      store.put(head, KEY_HEAD);
      step('put-head');
      store.delete(KEY_CURRENT);
      step('delete-current');
      if (legacy !== null) {
        const old = store.get(KEY_LEGACY);
        old.onsuccess = () => {
          if (old.result === undefined) store.put(legacy, KEY_LEGACY);
        };
      }
      writeAccess(store, access);
      step('access');
    });
  }

  /** Stores parts that nothing points to yet (a snapshot being written). */
  putParts(parts: readonly Part[]): Promise<void> {
    return this.write((store, step) => {
      for (const [key, value] of parts) {
        store.put(value, key);
        step('put-chunk');
      }
    });
  }

  /**
   * Points the head at a snapshot written before, with the entries that follow
   * it, while the head is still `expected` and every chunk is there (an open
   * elsewhere may have swept an unnamed generation meanwhile).
   */
  swap(expected: string, head: string, generation: string, chunks: number, entries: readonly Part[], access?: Access | null): Promise<void> {
    return this.write((store, step, fail) => {
      this.expect(store, KEY_HEAD, expected, fail);
      const keys = store.getAllKeys();
      keys.onsuccess = () => {
        const named = keys.result.filter((key) => {
          const part = keyPart(key);
          return part?.kind === 'chunk' && part.generation === generation && part.n < chunks;
        });
        if (named.length !== chunks) fail(SAVE_FAILED);
      };
      step('read');
      for (const [key, value] of entries) {
        store.put(value, key);
        step('put-entry');
      }
      store.put(head, KEY_HEAD);
      step('put-head');
      writeAccess(store, access);
      step('access');
    });
  }

  /** Sets (or with null deletes) the access while the head is still `expected`. */
  setDeviceAccess(expected: string, access: Access | null): Promise<void> {
    const message = 'The vault changed. Reopen it and try again.';
    return transact(this.db, 'readwrite', message, (store, _tx, fail) => {
      this.expect(store, KEY_HEAD, expected, () => fail(message));
      writeAccess(store, access);
      return () => undefined;
    }, 'strict');
  }

  /**
   * Deletes every snapshot chunk and entry that the head does not name: other
   * generations, and entries past the last. Harmless to a compaction running
   * elsewhere, whose swap checks its chunks are still there.
   */
  sweep(generation: string, seq: number, chunks: number): Promise<void> {
    return this.write((store) => {
      const keys = store.getAllKeys();
      keys.onsuccess = () => {
        for (const key of keys.result) {
          const part = keyPart(key);
          if (!part) continue;
          const named = part.generation === generation && (part.kind === 'chunk' ? part.n < chunks : part.n >= 1 && part.n <= seq);
          if (!named) store.delete(key);
        }
      };
    });
  }

  /** Deletes one generation's chunks and entries (after a compaction, or a failed one's leftovers). */
  dropGeneration(generation: string): Promise<void> {
    return this.write((store, step) => {
      // Key lists are short (chunks and entries of a few generations), and need no key-range global.
      const keys = store.getAllKeys();
      keys.onsuccess = () => {
        for (const key of keys.result) if (keyPart(key)?.generation === generation) store.delete(key);
      };
      step('drop');
    });
  }

  private write(body: (store: IDBObjectStore, step: (name: string) => void, fail: (message: string) => void) => void): Promise<void> {
    return transact(this.db, 'readwrite', SAVE_FAILED, (store, _tx, fail) => {
      body(store, (name) => this.trap?.(name, () => fail(SAVE_FAILED)), fail);
      return () => undefined;
    }, 'strict');
  }

  private expect(store: IDBObjectStore, key: string, expected: string | null, fail: (message: string) => void): void {
    const read = store.get(key);
    read.onsuccess = () => {
      if (!matches(read.result, expected)) fail(CHANGED_ELSEWHERE);
    };
  }
}
