// The vault's IndexedDB database: one object store holding the envelope
// string, the optional device access (or the mark of a key in the system
// keyring) and the one-time legacy copy.
//
// Every write of "current" is a compare-and-swap against the envelope string
// the window last saw, inside one read-write transaction, so a window that
// missed another window's save can never overwrite it.

import { DB_NAME, DB_VERSION, KEY_CURRENT, KEY_DEVICE_ACCESS, KEY_KEYRING, KEY_LEGACY, STORE } from './format';

/** The key that opens the vault without a passphrase, kept only while protection is off. */
export interface DeviceAccess {
  key: CryptoKey;
  salt: string;
}

/**
 * Tells that protection is off and the vault's key comes from the system keyring's secret
 * with this salt; it opens nothing by itself.
 */
export interface KeyringMark {
  keyring: true;
  salt: string;
}

/** How a vault opens without a passphrase; none while protection is on. */
export type Access = DeviceAccess | KeyringMark;

export function keyringMark(salt: string): KeyringMark {
  return { keyring: true, salt };
}

export function isKeyringMark(access: Access): access is KeyringMark {
  return 'keyring' in access && access.keyring === true;
}

export const CHANGED_ELSEWHERE = 'Another window changed this vault. Lock and unlock to reload it.';
export const SAVE_FAILED = 'Save failed. Check free space and export a backup.';

export function openDatabase(name: string = DB_NAME, factory: IDBFactory = indexedDB): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = factory.open(name, DB_VERSION);
    } catch {
      reject(new Error('Cannot open local storage'));
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(STORE)) db.createObjectStore(STORE);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(new Error('Cannot open local storage'));
    request.onblocked = () => reject(new Error('Close other app windows and try again'));
  });
}

/** Runs one transaction; resolves with the value `body` produced once it has completed. */
export function transact<T>(
  db: IDBDatabase,
  mode: IDBTransactionMode,
  failure: string,
  body: (store: IDBObjectStore, tx: IDBTransaction, fail: (message: string) => void) => () => T,
  durability: IDBTransactionDurability = 'default',
): Promise<T> {
  return new Promise((resolve, reject) => {
    let reason = failure;
    let tx: IDBTransaction;
    try {
      tx = db.transaction(STORE, mode, { durability });
    } catch {
      reject(new Error(failure));
      return;
    }
    const fail = (message: string) => {
      reason = message;
      try {
        tx.abort();
      } catch {
        // Already finished or aborting: the abort handler reports the reason.
      }
    };
    let result: (() => T) | null = null;
    tx.oncomplete = () => {
      try {
        if (result) resolve(result());
        else reject(new Error(reason));
      } catch (error) {
        reject(error instanceof Error ? error : new Error(failure));
      }
    };
    tx.onabort = () => reject(new Error(reason));
    // An error event is followed by abort; keep it from reaching the window as unhandled.
    tx.onerror = (event) => event.preventDefault();
    try {
      result = body(tx.objectStore(STORE), tx, fail);
    } catch {
      fail(failure);
    }
  });
}

/** Whether a stored string value is `expected` (null: absent); a value that is not a string matches nothing. */
export function matches(value: unknown, expected: string | null): boolean {
  return value === undefined ? expected === null : typeof value === 'string' && value === expected;
}

function isDeviceAccess(value: unknown): value is DeviceAccess {
  if (typeof value !== 'object' || value === null) return false;
  const { key, salt } = value as Record<string, unknown>;
  return typeof salt === 'string' && typeof key === 'object' && key !== null && 'algorithm' in key;
}

function isStoredMark(value: unknown): value is KeyringMark {
  if (typeof value !== 'object' || value === null) return false;
  const { keyring, salt } = value as Record<string, unknown>;
  return keyring === true && typeof salt === 'string';
}

/**
 * Writes how the vault opens without a passphrase, in the caller's transaction: undefined
 * leaves it, null removes it; the device access and the keyring mark never stand together.
 */
export function writeAccess(store: IDBObjectStore, access: Access | null | undefined): void {
  if (access === undefined) return;
  const mark = access !== null && isKeyringMark(access);
  if (access !== null && !mark) store.put(access, KEY_DEVICE_ACCESS);
  else store.delete(KEY_DEVICE_ACCESS);
  if (mark) store.put(keyringMark(access.salt), KEY_KEYRING);
  else store.delete(KEY_KEYRING);
}

export class VaultStore {
  /** The journal layout shares this connection. */
  private constructor(readonly db: IDBDatabase) {}

  static async open(name: string = DB_NAME, factory?: IDBFactory): Promise<VaultStore> {
    return new VaultStore(await openDatabase(name, factory));
  }

  close(): void {
    this.db.close();
  }

  readCurrent(): Promise<string | null> {
    const failure = 'Cannot read local storage';
    return transact(this.db, 'readonly', failure, (store) => {
      const request = store.get(KEY_CURRENT);
      return () => {
        const value: unknown = request.result;
        if (value === undefined) return null;
        // Anything but a string is damage, not an empty vault: a new vault must never be written over it.
        if (typeof value !== 'string') throw new Error(failure);
        return value;
      };
    });
  }

  readDeviceAccess(): Promise<DeviceAccess | null> {
    return transact(this.db, 'readonly', 'Cannot read device access', (store) => {
      const request = store.get(KEY_DEVICE_ACCESS);
      return () => (isDeviceAccess(request.result) ? request.result : null);
    });
  }

  /** The device access, else the keyring mark, else null (protection is on). */
  readAccess(): Promise<Access | null> {
    return transact(this.db, 'readonly', 'Cannot read device access', (store) => {
      const device = store.get(KEY_DEVICE_ACCESS);
      const mark = store.get(KEY_KEYRING);
      return () => {
        if (isDeviceAccess(device.result)) return device.result;
        return isStoredMark(mark.result) ? mark.result : null;
      };
    });
  }

  /**
   * Replaces "current" when it still equals `expected` (null: absent). A legacy
   * copy is stored once; `access` undefined leaves the device access as it is,
   * null deletes it. Resolves only when the transaction has completed.
   *
   * The writes are queued right behind the read of "current" rather than after
   * it: the envelope is tens of megabytes, and reading it back before starting
   * to write it would nearly double the time of every save. A mismatch aborts
   * the transaction, which undoes every write in it.
   */
  writeCurrent(
    expected: string | null,
    next: string,
    legacy: string | null = null,
    access?: Access | null,
  ): Promise<void> {
    return transact(this.db, 'readwrite', SAVE_FAILED, (store, _tx, fail) => {
      const read = store.get(KEY_CURRENT);
      read.onsuccess = () => {
        if (!matches(read.result, expected)) fail(CHANGED_ELSEWHERE);
      };
      store.put(next, KEY_CURRENT);
      writeAccess(store, access);
      if (legacy !== null) {
        const old = store.get(KEY_LEGACY);
        old.onsuccess = () => {
          try {
            if (old.result === undefined) store.put(legacy, KEY_LEGACY);
          } catch {
            fail(SAVE_FAILED);
          }
        };
      }
      return () => undefined;
    });
  }

  /** Sets (or with null deletes) the device access while "current" still equals `expected`. */
  setDeviceAccess(expected: string | null, access: Access | null): Promise<void> {
    const message = 'The vault changed. Reopen it and try again.';
    return transact(this.db, 'readwrite', message, (store, _tx, fail) => {
      const read = store.get(KEY_CURRENT);
      read.onsuccess = () => {
        if (!matches(read.result, expected)) fail(message);
      };
      writeAccess(store, access);
      return () => undefined;
    });
  }
}
