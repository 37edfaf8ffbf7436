// One measurement of the write path, the same in Node and in Chromium:
// open an unprotected vault of generated contacts, commit one-field contact
// edits, and time encrypting and storing the same document alone.

import { detailsValue } from '../web/data/ops/contacts';
import { dataRules } from '../web/data/pipeline/defaults';
import { Workspace } from '../web/data/pipeline/workspace';
import type { ItemRec } from '../web/data/types';
import { LockScreenModel } from '../web/vault/lockScreen/model';
import { documentRules } from '../web/vault/session/browser';
import { VaultSession } from '../web/vault/session/session';
import { encryptText, serializeEnvelope } from '../web/vault/envelope';
import type { VaultStore } from '../web/vault/store';
import { seedVault } from './vault-seed';
import { generateDocument } from './workspace';

export interface CommitFigures {
  contacts: number;
  megabytes: number;
  open: number;
  commits: number[];
  floor: number[];
  /** The longest main-thread task seen while committing (Chromium only). */
  longestTask: number | null;
}

export interface ScenarioEnv {
  /** A fresh, empty vault database for this run. */
  openStore(): Promise<VaultStore>;
  now(): number;
  /** Starts recording long tasks; the returned function stops and gives the longest (ms). */
  watchTasks?(): () => number;
}

const EDITS = 25;
const FLOOR_RUNS = 10;

export async function measureCommit(contacts: number, env: ScenarioEnv): Promise<CommitFigures> {
  const document = generateDocument(contacts, 1_000);
  const json = JSON.stringify(document);
  const seed = await env.openStore();
  const deviceKey = await seedVault(seed, document);

  const workspace = new Workspace({ rules: dataRules, setInterval: () => 0, clearInterval: () => undefined });
  const vault = new VaultSession({
    openStore: async () => seed,
    rules: documentRules,
    workspace,
    reload: () => undefined,
    hidden: () => false,
    now: env.now,
    applyTheme: () => undefined,
    persist: () => undefined,
  });
  const openStart = env.now();
  const screen = new LockScreenModel(vault, () => false);
  await screen.start();
  const open = env.now() - openStart;
  if (!vault.unlocked.value) throw new Error(`the vault did not open: ${screen.error.value}`);

  // A user's first edit comes after the open has settled; so does the first measured one.
  await workspace.backend!.primed;
  const target = document.recs.find((rec) => rec.type === 'item') as ItemRec;
  const commits: number[] = [];
  const stopWatching = env.watchTasks?.();
  for (let i = 0; i < EDITS; i++) {
    const base = detailsValue(workspace.state()!.recs.get(target.id)!);
    const details = { ...JSON.parse(base!), email: `edit${i}@example.com` };
    let failure = '';
    const start = env.now();
    const result = await workspace.dispatch('product.record.details', { id: target.id, details, base }, {
      onError: (error) => (failure = error.message),
    });
    commits.push(env.now() - start);
    if (!result) throw new Error(`the edit was not committed: ${failure}`);
  }
  const longestTask = stopWatching ? stopWatching() : null;
  workspace.stop();

  const floor: number[] = [];
  let known = await seed.readCurrent();
  for (let i = 0; i < FLOOR_RUNS; i++) {
    const start = env.now();
    const text = serializeEnvelope(await encryptText(json, deviceKey, 'rovivi'));
    await seed.writeCurrent(known, text);
    floor.push(env.now() - start);
    known = text;
  }
  seed.close();
  return { contacts, megabytes: json.length / 1e6, open, commits, floor, longestTask };
}
