// The write path with the journal layout against the previous one (the whole
// document as one envelope per commit), the same in every engine: one-field
// contact edits from dispatch to committed, the worst gap of a timer
// heartbeat while committing and while compacting, and opening a vault whose
// journal holds 200 entries.

import { detailsValue } from '../web/data/ops/contacts';
import { dataRules } from '../web/data/pipeline/defaults';
import { soloAccess, type VaultPort } from '../web/data/pipeline/port';
import { Workspace } from '../web/data/pipeline/workspace';
import type { ItemRec, VaultDocument } from '../web/data/types';
import { documentRules } from '../web/vault/session/browser';
import { decryptDocument } from '../web/vault/documents';
import { encryptText, newKey, parseEnvelope, randomPassphrase, serializeEnvelope, type VaultKey } from '../web/vault/envelope';
import { VaultJournal } from '../web/vault/journal/journal';
import { JournalStorage } from '../web/vault/journal/storage';
import { VaultStore } from '../web/vault/store';
import { generateDocument } from './workspace';

export type Layout = 'journal' | 'envelope';

export interface JournalFigures {
  layout: Layout;
  contacts: number;
  megabytes: number;
  commits: number[];
  /** The longest main-thread stall while committing (ms): Chromium's longest long task, elsewhere a timer heartbeat's longest gap. */
  commitStall: number;
  compaction: number | null;
  compactionStall: number | null;
  /** Opening with a journal of OPEN_ENTRIES entries (the envelope layout: opening its one envelope). */
  open: number;
}

export interface BenchEnv {
  /** A fresh database for one run. */
  openStore(): Promise<VaultStore>;
  now(): number;
  /** Starts watching main-thread stalls; the returned function stops and gives the longest (ms). */
  watchStalls?(): () => number;
}

const EDITS = 25;
const OPEN_ENTRIES = 200;
const APP = 'rovivi';

/** Records the longest gap between timer tasks until stopped: a main-thread stall seen from inside. */
export function heartbeat(now: () => number): () => number {
  let last = now();
  let worst = 0;
  let running = true;
  const beat = () => {
    const at = now();
    worst = Math.max(worst, at - last);
    last = at;
    if (running) setTimeout(beat, 0);
  };
  setTimeout(beat, 0);
  return () => {
    running = false;
    return Math.max(worst, now() - last);
  };
}

/** The previous layout's write: the whole document encrypted into "current", compared and swapped. */
function envelopePort(store: VaultStore, key: VaultKey, known: { text: string }): VaultPort {
  return {
    async saveText(json) {
      const text = serializeEnvelope(await encryptText(json, key, APP));
      await store.writeCurrent(known.text, text);
      known.text = text;
    },
    access: soloAccess,
  };
}

function journalPort(journal: VaultJournal): VaultPort {
  return {
    saveText: () => Promise.reject(new Error('the journal stores changes')),
    saveCommit: (commit) => journal.commit(commit),
    access: soloAccess,
  };
}

/** Edits one contact's e-mail `count` times; resolves with each edit's time from dispatch to committed. */
async function edit(workspace: Workspace, target: string, count: number, now: () => number, tag: string): Promise<number[]> {
  const times: number[] = [];
  for (let i = 0; i < count; i++) {
    const base = detailsValue(workspace.state()!.recs.get(target)!);
    const details = { ...JSON.parse(base!), email: `${tag}${i}@example.com` };
    let failure = '';
    const start = now();
    const result = await workspace.dispatch('product.record.details', { id: target, details, base }, {
      onError: (error) => (failure = error.message),
    });
    times.push(now() - start);
    if (!result) throw new Error(`the edit was not committed: ${failure}`);
  }
  return times;
}

export async function measureLayout(layout: Layout, contacts: number, env: BenchEnv): Promise<JournalFigures> {
  const document: VaultDocument = generateDocument(contacts, 1_000);
  const megabytes = JSON.stringify(document).length / 1e6;
  const key = await newKey(randomPassphrase());
  const store = await env.openStore();
  const storage = new JournalStorage(store.db);
  const options = { app: APP, rules: documentRules };
  const target = document.recs.find((rec) => rec.type === 'item')!.id;
  const workspace = new Workspace({ rules: dataRules, setInterval: () => 0, clearInterval: () => undefined });

  let journal: VaultJournal | null = null;
  const known = { text: '' };
  if (layout === 'journal') {
    journal = await VaultJournal.create(storage, structuredClone(document), key, options, { key: key.key, salt: key.salt });
    await workspace.start(journal.document, journalPort(journal));
  } else {
    known.text = serializeEnvelope(await encryptText(JSON.stringify(document), key, APP));
    await store.writeCurrent(null, known.text, null, { key: key.key, salt: key.salt });
    await workspace.start(structuredClone(document), envelopePort(store, key, known));
  }
  await workspace.backend!.primed;

  const watch = env.watchStalls ?? (() => heartbeat(env.now));
  const stopCommits = watch();
  const commits = await edit(workspace, target, EDITS, env.now, 'edit');
  const commitStall = stopCommits();

  let compaction: number | null = null;
  let compactionStall: number | null = null;
  let open: number;
  if (journal) {
    const stopCompaction = watch();
    const start = env.now();
    await journal.compact();
    compaction = env.now() - start;
    compactionStall = stopCompaction();
    await edit(workspace, target, OPEN_ENTRIES, env.now, 'entry');
    const opening = env.now();
    const reopened = await VaultJournal.open(new JournalStorage(store.db), key, options);
    open = env.now() - opening;
    if (reopened.document.meta.rev !== workspace.state()!.rev) throw new Error('the reopened vault is not the committed one');
  } else {
    const opening = env.now();
    await decryptDocument(parseEnvelope((await store.readCurrent())!, APP), key.key, APP, documentRules);
    open = env.now() - opening;
  }
  workspace.stop();
  store.close();
  return { layout, contacts, megabytes, commits, commitStall, compaction, compactionStall, open };
}
