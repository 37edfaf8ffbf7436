// A window's vault session on fake-indexeddb, with just enough of a workspace:
// it keeps the port, commits body edits through it, and saves a typed draft on flush.

import type { IDBFactory } from 'fake-indexeddb';
import { applyDelta, type CommitDelta } from '../../data/pipeline/delta';
import type { VaultPort, WorkspaceDriver } from '../../data/pipeline/port';
import type { VaultDocument } from '../../data/types';
import { encodeBase64 } from '../base64';
import { DB_NAME } from '../format';
import type { DeviceKeyring } from '../keyring';
import { VaultStore } from '../store';
import { documentRules } from './browser';
import type { SessionEnv } from './session';

export class BodyWorkspace implements WorkspaceDriver {
  document: VaultDocument | null = null;
  port: VaultPort | null = null;
  draft: string | null = null;
  async start(document: VaultDocument, vault: VaultPort) {
    this.document = document;
    this.port = vault;
  }
  async flush() {
    if (this.draft === null) return;
    await this.edit(this.draft);
    this.draft = null;
  }
  stop() {}
  setPref() {}
  exclusive<T>(task: () => Promise<T>) {
    return task();
  }
  /** Commits `text` as the body of one record, as typing in an editor does. */
  async edit(text: string): Promise<VaultDocument> {
    const before = this.document!;
    const meta = { ...before.meta, rev: before.meta.rev + 1, writes: before.meta.writes + 1 };
    const delta: CommitDelta = { puts: [], deletes: [], bodyPuts: [['person:me', text]], bodyDeletes: [], activity: null, meta };
    const document = applyDelta(before, delta);
    await this.port!.saveCommit!({ delta, document });
    return (this.document = document);
  }
}

/** The environment of a visible window on `factory`'s database. */
export function sessionEnv(factory: IDBFactory, workspace: WorkspaceDriver, extra: Partial<SessionEnv> = {}): SessionEnv {
  return {
    openStore: () => VaultStore.open(DB_NAME, factory),
    rules: documentRules,
    workspace,
    reload: () => undefined,
    hidden: () => false,
    now: () => 0,
    applyTheme: () => undefined,
    persist: () => undefined,
    ...extra,
  };
}

/** The system keyring as the host offers it: secrets by salt, and a Secret Service that can go away. */
export class FakeKeyring implements DeviceKeyring {
  secrets = new Map<string, string>();
  down = false;
  async get(salt: string) {
    this.answer();
    return this.secrets.get(salt) ?? null;
  }
  async create(salt: string) {
    this.answer();
    const secret = encodeBase64(crypto.getRandomValues(new Uint8Array(32)));
    this.secrets.set(salt, secret);
    return secret;
  }
  async remove(salt: string) {
    this.answer();
    this.secrets.delete(salt);
  }
  private answer() {
    if (this.down) throw 'No system keyring is available';
  }
}
