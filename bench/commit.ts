// Speed of the write path at 1,000 and 10,000 contacts with 1,000-character
// notes: opening an unprotected vault, one contact edit from dispatch to
// committed, and the floor that every commit stands on (encrypting and
// storing the same document alone).
//
// Run: npx tsx bench/commit.ts   (Node's Web Crypto; IndexedDB from fake-indexeddb)

import { IDBFactory } from 'fake-indexeddb';
import { performance } from 'node:perf_hooks';
import { detailsValue } from '../web/data/ops/contacts';
import { Workspace } from '../web/data/pipeline/workspace';
import { dataRules } from '../web/data/pipeline/defaults';
import type { ItemRec, VaultDocument } from '../web/data/types';
import { VaultController } from '../web/vault/controller';
import { documentRules } from '../web/vault/browser';
import { encryptText, newKey, randomPassphrase, serializeEnvelope } from '../web/vault/envelope';
import { VaultStore } from '../web/vault/store';
import { generateDocument } from './workspace';

const EDITS = 25;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
}

function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))]!;
}

const ms = (value: number) => `${value.toFixed(1)} ms`;

async function unprotectedVault(document: VaultDocument): Promise<IDBFactory> {
  const factory = new IDBFactory();
  const store = await VaultStore.open('kesto-people-v1', factory);
  const key = await newKey(randomPassphrase());
  const text = serializeEnvelope(await encryptText(JSON.stringify(document), key, 'rovivi'));
  await store.writeCurrent(null, text, null, { key: key.key, salt: key.salt });
  store.close();
  return factory;
}

async function measure(contacts: number): Promise<void> {
  const document = generateDocument(contacts, 1_000);
  const json = JSON.stringify(document);
  const factory = await unprotectedVault(document);

  const workspace = new Workspace({ rules: dataRules, setInterval: () => 0, clearInterval: () => undefined });
  const vault = new VaultController({
    openStore: () => VaultStore.open('kesto-people-v1', factory),
    rules: documentRules,
    workspace,
    reload: () => undefined,
    hidden: () => false,
    now: () => Date.now(),
    applyTheme: () => undefined,
    persist: () => undefined,
  });
  const openStart = performance.now();
  await vault.start();
  const open = performance.now() - openStart;
  if (!vault.unlocked.value) throw new Error(`the vault did not open: ${vault.error.value}`);

  const target = document.recs.find((rec) => rec.type === 'item') as ItemRec;
  const commits: number[] = [];
  for (let i = 0; i < EDITS; i++) {
    const base = detailsValue(workspace.state()!.recs.get(target.id)!);
    const details = { ...JSON.parse(base!), email: `edit${i}@example.com` };
    const start = performance.now();
    const result = await workspace.dispatch('product.record.details', { id: target.id, details, base }, {
      onError: (error) => {
        throw error;
      },
    });
    commits.push(performance.now() - start);
    if (!result) throw new Error('the edit was not committed');
  }

  const floor: number[] = [];
  const store = await VaultStore.open('kesto-people-v1', factory);
  const key = await newKey(randomPassphrase());
  let known = await store.readCurrent();
  for (let i = 0; i < 10; i++) {
    const start = performance.now();
    const text = serializeEnvelope(await encryptText(json, key, 'rovivi'));
    await store.writeCurrent(known, text);
    floor.push(performance.now() - start);
    known = text;
  }

  console.log(
    `${String(contacts).padStart(6)} contacts (${(json.length / 1e6).toFixed(1)} MB): ` +
      `open ${ms(open)} · commit median ${ms(median(commits))}, p95 ${ms(percentile(commits, 0.95))} · ` +
      `floor (encrypt + store) median ${ms(median(floor))}`,
  );
  workspace.stop();
}

for (const contacts of [1_000, 10_000]) await measure(contacts);
