// The window-session and backup figures inside a real page (bundled by bench/windows.ts).

import { applyDelta, type CommitDelta } from '../web/data/pipeline/delta';
import { deriveKey, newKey, newSalt, type VaultKey } from '../web/vault/envelope';
import { VaultJournal } from '../web/vault/journal/journal';
import { JournalStorage } from '../web/vault/journal/storage';
import { documentRules } from '../web/vault/session/browser';
import { VaultStore } from '../web/vault/store';
import { WindowSession } from '../web/vault/windows/windowSession';
import { watchLongTasks } from './longTasks';
import { generateDocument } from './workspace';

const options = { app: 'rovivi', rules: documentRules };
const PASS = 'bench passphrase of the vault';
const clock = () => performance.timeOrigin + performance.now();

declare global {
  interface Window {
    setUp(contacts: number, salt: string | null, db: string): Promise<string>;
    exportBackup(): Promise<{ ms: number; stall: number; key: number; compaction: number }>;
    follow(session: string): void;
    seen: number[];
    commitAndTell(session: string, rounds: number): Promise<number[]>;
  }
}

let journal: VaultJournal;

/** The first page creates the vault; a second opens it with the same passphrase (as the hand-off would give it the key). */
window.setUp = async (contacts, salt, db) => {
  const store = await VaultStore.open(db);
  const storage = new JournalStorage(store.db);
  const key: VaultKey = salt ? { key: await deriveKey(PASS, salt), salt } : { key: await deriveKey(PASS, (salt = newSalt())), salt };
  journal = salt && (await storage.read()).head ? await VaultJournal.open(storage, key, options) : await VaultJournal.create(storage, generateDocument(contacts, 1_000), key, options);
  return key.salt;
};

window.exportBackup = async () => {
  const stop = watchLongTasks();
  const start = performance.now();
  const key = await newKey('a backup passphrase here');
  const derived = performance.now();
  // The backup folds the journal first; timed apart so the figures say where the time goes.
  await journal.compact();
  const compacted = performance.now();
  await journal.backup(key);
  return { ms: performance.now() - start, stall: stop(), key: derived - start, compaction: compacted - derived };
};

window.seen = [];
window.follow = (session) => {
  WindowSession.create(session, {
    refresh: async () => {
      await journal.catchUp();
      window.seen.push(clock());
    },
    prepare: async () => undefined,
    locked: async () => undefined,
    aborted: () => undefined,
    activity: () => 0,
  });
};

window.commitAndTell = async (session, rounds) => {
  const tell = WindowSession.create(session, { refresh: async () => undefined, prepare: async () => undefined, locked: async () => undefined, aborted: () => undefined, activity: () => 0 });
  const sent: number[] = [];
  for (let round = 0; round < rounds; round++) {
    const before = journal.document;
    const id = before.recs.find((rec) => rec.type === 'item')!.id;
    const meta = { ...before.meta, rev: before.meta.rev + 1, writes: before.meta.writes + 1 };
    const delta: CommitDelta = { puts: [], deletes: [], bodyPuts: [[id, `edit ${round}`]], bodyDeletes: [], activity: null, meta };
    await journal.commit({ delta, document: applyDelta(before, delta) });
    sent.push(clock());
    tell.changed();
    await new Promise((resume) => setTimeout(resume, 300));
  }
  tell.dispose();
  return sent;
};
