// A vault database in fake-indexeddb, keys without PBKDF2's cost, commits
// that put a body, and raw access to every stored key and value.

import { IDBFactory } from 'fake-indexeddb';
import { applyDelta, type CommitDelta } from '../../data/pipeline/delta';
import type { VaultDocument } from '../../data/types';
import { documentRules } from '../session/browser';
import { newSalt, type VaultKey } from '../envelope';
import { DB_NAME, STORE } from '../format';
import { VaultStore } from '../store';
import { VaultJournal, type JournalOptions } from './journal';
import { JournalStorage, type Trap } from './storage';

export const APP = 'rovivi';

/** Small chunks and a task yield that costs nothing, so a snapshot has many chunks and steps. */
export const options: JournalOptions = { app: APP, rules: documentRules, chunkBytes: 700, pause: async () => undefined };

export async function newVaultKey(): Promise<VaultKey> {
  const key = await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']);
  return { key, salt: newSalt() };
}

/** One window's connection to the shared database. */
export async function connect(factory: IDBFactory, trap?: Trap): Promise<JournalStorage> {
  return new JournalStorage((await VaultStore.open(DB_NAME, factory)).db, trap);
}

/** A trap whose abort can be armed for the n-th step from now; it counts and names every step. */
export function killSwitch(): { trap: Trap; steps: string[]; killAt: (n: number | null) => void } {
  let target: number | null = null;
  const steps: string[] = [];
  return {
    steps,
    killAt: (n) => {
      target = n;
      steps.length = 0;
    },
    trap: (step, abort) => {
      steps.push(step);
      if (target !== null && steps.length - 1 === target) abort();
    },
  };
}

/** Commits a body for a record (typed text), as the write pipeline would hand it over. */
export async function commitBody(journal: VaultJournal, id: string, text: string): Promise<VaultDocument> {
  const before = journal.document;
  const meta = { ...before.meta, rev: before.meta.rev + 1, writes: before.meta.writes + 1 };
  const delta: CommitDelta = { puts: [], deletes: [], bodyPuts: [[id, text]], bodyDeletes: [], activity: null, meta };
  const document = applyDelta(before, delta);
  await journal.commit({ delta, document });
  return document;
}

/** Every key of the store with its value, in key order. */
export function dump(factory: IDBFactory): Promise<Map<string, unknown>> {
  return new Promise((resolve, reject) => {
    const open = factory.open(DB_NAME, 1);
    open.onsuccess = () => {
      const store = open.result.transaction(STORE).objectStore(STORE);
      const keys = store.getAllKeys();
      const values = store.getAll();
      values.onsuccess = () => {
        resolve(new Map(keys.result.map((key, i) => [String(key), values.result[i]])));
        open.result.close();
      };
      values.onerror = () => reject(values.error);
    };
    open.onerror = () => reject(open.error);
  });
}

export function putRaw(factory: IDBFactory, changes: Record<string, unknown>): Promise<void> {
  return new Promise((resolve, reject) => {
    const open = factory.open(DB_NAME, 1);
    open.onsuccess = () => {
      const tx = open.result.transaction(STORE, 'readwrite');
      for (const [key, value] of Object.entries(changes)) {
        if (value === undefined) tx.objectStore(STORE).delete(key);
        else tx.objectStore(STORE).put(value, key);
      }
      tx.oncomplete = () => {
        open.result.close();
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    };
  });
}

/** A fresh vault with the seed document, and a second connection's view of it. */
export async function freshVault(trap?: Trap): Promise<{ factory: IDBFactory; key: VaultKey; journal: VaultJournal }> {
  const factory = new IDBFactory();
  const key = await newVaultKey();
  const journal = await VaultJournal.create(await connect(factory, trap), documentRules.newDocument(), key, options);
  return { factory, key, journal };
}

/** Opens the stored vault as a new window would. */
export async function reopen(factory: IDBFactory, key: VaultKey): Promise<VaultJournal> {
  return VaultJournal.open(await connect(factory), key, options);
}
