// The vault a restore replaced, kept in the store beside the restored one so
// that a dropped or blocked download of its backup loses nothing. It is
// written in the same transaction as the restore, overwritten by the next
// restore, and put back by "Undo restore".

import type { Access } from '../store';
import { CHANGED_ELSEWHERE, SAVE_FAILED, transact, writeAccess } from '../store';
import { KEY_CURRENT } from '../format';
import { KEY_HEAD } from '../journal/layout';
import type { Stored } from '../journal/storage';

export const KEY_BEFORE_RESTORE = 'before-restore';

/** The replaced vault as one envelope (under its own key), with the access it had (device access or keyring mark). */
export interface KeptVault {
  envelope: string;
  access: Access | null;
}

function isKept(value: unknown): value is KeptVault {
  if (typeof value !== 'object' || value === null) return false;
  const { envelope, access } = value as Record<string, unknown>;
  return typeof envelope === 'string' && (access === null || (typeof access === 'object' && access !== undefined));
}

export function readKept(db: IDBDatabase): Promise<KeptVault | null> {
  return transact(db, 'readonly', 'Cannot read local storage', (store) => {
    const request = store.get(KEY_BEFORE_RESTORE);
    return () => (isKept(request.result) ? request.result : null);
  });
}

/**
 * Puts the kept vault back in place of the restored one, while the store still
 * holds exactly `expected`: its envelope becomes the stored vault, its device
 * access comes back with it, and the kept copy goes. The restored vault's
 * chunks are left for the next open to sweep.
 */
export function putKeptBack(db: IDBDatabase, expected: Stored, kept: KeptVault): Promise<void> {
  return transact(
    db,
    'readwrite',
    SAVE_FAILED,
    (store, _tx, fail) => {
      const head = store.get(KEY_HEAD);
      const current = store.get(KEY_CURRENT);
      current.onsuccess = () => {
        if ((head.result ?? null) !== expected.head || (current.result ?? null) !== expected.current) fail(CHANGED_ELSEWHERE);
      };
      store.delete(KEY_HEAD);
      store.put(kept.envelope, KEY_CURRENT);
      writeAccess(store, kept.access);
      store.delete(KEY_BEFORE_RESTORE);
      return () => undefined;
    },
    'strict',
  );
}
