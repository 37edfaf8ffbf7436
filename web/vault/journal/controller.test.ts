import { IDBFactory } from 'fake-indexeddb';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { applyDelta, type CommitDelta } from '../../data/pipeline/delta';
import type { VaultPort, WorkspaceDriver } from '../../data/pipeline/port';
import type { VaultDocument } from '../../data/types';
import { documentRules } from '../browser';
import { COMPACT_IDLE_MS, VaultController, type ControllerEnv } from '../controller';
import { decryptDocument } from '../documents';
import { parseEnvelope } from '../envelope';
import { VaultStore } from '../store';
import { keyPart } from './layout';
import { APP, dump } from './journal.fixture';

/** Just enough of a workspace: it keeps the port and commits body edits through it. */
class Workspace implements WorkspaceDriver {
  document: VaultDocument | null = null;
  port: VaultPort | null = null;
  async start(document: VaultDocument, vault: VaultPort) {
    this.document = document;
    this.port = vault;
  }
  async flush() {}
  stop() {}
  setPref() {}
  exclusive<T>(task: () => Promise<T>) {
    return task();
  }
  async edit(text: string): Promise<VaultDocument> {
    const before = this.document!;
    const meta = { ...before.meta, rev: before.meta.rev + 1, writes: before.meta.writes + 1 };
    const delta: CommitDelta = { puts: [], deletes: [], bodyPuts: [['person:me', text]], bodyDeletes: [], activity: null, meta };
    const document = applyDelta(before, delta);
    await this.port!.saveCommit!({ delta, document });
    return (this.document = document);
  }
}

async function openWindow(factory: IDBFactory, limits = { entries: 200, bytes: 1_000_000 }) {
  const workspace = new Workspace();
  const env: ControllerEnv = {
    openStore: () => VaultStore.open('kesto-people-v1', factory),
    rules: documentRules,
    workspace,
    reload: () => undefined,
    hidden: () => false,
    now: () => 0,
    applyTheme: () => undefined,
    persist: () => undefined,
    invoke: () => async () => undefined,
    journal: { limits, pause: async () => undefined },
  };
  const controller = new VaultController(env);
  await controller.start();
  expect(controller.unlocked.value).toBe(true);
  return { controller, workspace };
}

async function entries(factory: IDBFactory): Promise<number> {
  return [...(await dump(factory)).keys()].filter((key) => keyPart(key)?.kind === 'entry').length;
}

afterEach(() => void vi.useRealTimers());

describe('the vault controller on the journal', () => {
  it('stores each commit as an entry, and folds them into the snapshot on lock and on close', async () => {
    const factory = new IDBFactory();
    const first = await openWindow(factory);
    await first.workspace.edit('one');
    const last = await first.workspace.edit('two');
    expect(await entries(factory)).toBe(2);
    await first.controller.lock();
    expect(await entries(factory)).toBe(0);

    const second = await openWindow(factory);
    expect(second.workspace.document).toEqual(last);
    await second.workspace.edit('three');
    expect(await entries(factory)).toBe(1);
    await second.controller.closeRequested();
    expect(await entries(factory)).toBe(0);
  });

  it('compacts a journal past its limits once commits pause', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const factory = new IDBFactory();
    const { workspace } = await openWindow(factory, { entries: 2, bytes: 1_000_000 });
    await workspace.edit('one');
    await workspace.edit('two');
    await workspace.edit('three');
    expect(await entries(factory)).toBe(3);
    await vi.advanceTimersByTimeAsync(COMPACT_IDLE_MS - 1);
    expect(await entries(factory)).toBe(3);
    await vi.advanceTimersByTimeAsync(1);
    // The compaction has started on the timer; wait for it through the store itself.
    await vi.waitFor(async () => expect(await entries(factory)).toBe(0));
  });

  it('gives a backup that is one envelope of the whole stored document, opening with the vault key', async () => {
    const factory = new IDBFactory();
    const { controller, workspace } = await openWindow(factory);
    const last = await workspace.edit('backed up');
    const text = await controller.backupText();
    const opened = await decryptDocument(parseEnvelope(text, APP), controller.openKey!.key, APP, documentRules);
    expect(opened.document).toEqual(last);
  });
});
