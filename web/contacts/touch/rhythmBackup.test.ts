// The rhythm is an ordinary note property: it leaves in an encrypted backup and
// comes back with a restore, and the restored vault lists the contact as out of touch.
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import type { VaultPort, WorkspaceDriver } from '../../data/pipeline/port';
import { buildState } from '../../data/state/workspace';
import type { ItemRec, VaultDocument } from '../../data/types';
import { Backups } from '../../vault/backup/backups';
import { RestoreModel } from '../../vault/backup/restore';
import { documentRules } from '../../vault/session/browser';
import { VaultSession } from '../../vault/session/session';
import { VaultStore } from '../../vault/store';
import { CONTACT, openWindow as openEditors, storeWithContact } from '../panel/editors.fixture';
import { setContactDate, setRhythm, type TouchPorts } from './actions';
import { outOfTouch } from './outOfTouch';
import { readRhythm } from './rhythm';

const P = 'backup passphrase of mine';

class DocumentHolder implements WorkspaceDriver {
  document: VaultDocument | null = null;
  async start(document: VaultDocument, _vault: VaultPort) {
    this.document = document;
  }
  async flush() {}
  stop() {}
  setPref() {}
  exclusive<T>(task: () => Promise<T>) {
    return task();
  }
}

async function openVault(factory: IDBFactory) {
  const workspace = new DocumentHolder();
  const session = new VaultSession({
    openStore: () => VaultStore.open('kesto-people-v1', factory),
    rules: documentRules,
    workspace,
    reload: () => undefined,
    hidden: () => false,
    now: () => 0,
    applyTheme: () => undefined,
    persist: () => undefined,
  });
  const { stored, automatic } = await session.connect();
  if (automatic) await session.open(null, stored);
  await session['keyringMove'];
  const files: string[] = [];
  const backups = new Backups(session, {
    save: async (_name, _type, text) => {
      files.push(text);
      return null;
    },
    now: () => new Date('2026-12-16T12:00:00Z'),
    announce: () => undefined,
    reload: () => undefined,
  });
  session.prompt.ask = async () => P;
  return { session, workspace, backups, files };
}

describe('the keep-in-touch rhythm in a backup', () => {
  it('survives export and restore, and the restored contact is out of touch', { timeout: 60_000 }, async () => {
    const store = await storeWithContact();
    const editors = await openEditors(store);
    const ports: TouchPorts = { ws: editors.ws, toast: () => undefined };
    expect(await setContactDate(ports, CONTACT, 'lastContact', '2026-10-01')).toBe('');
    expect(await setRhythm(ports, CONTACT, '1m')).toBe('');
    editors.ws.stop();

    const source = await openVault(new IDBFactory());
    await source.session.port.saveText(store.text);
    await source.backups.exportBackup(false);

    const factory = new IDBFactory();
    const target = await openVault(factory);
    const restore = new RestoreModel(target.backups);
    restore.file.value = new File([source.files[0]!], 'backup.kesto', { type: 'application/json' });
    restore.passphrase.value = P;
    restore.confirmed.value = true;
    await restore.restore();
    expect(restore.error.value).toBe('');

    const reopened = await openVault(factory);
    const document = reopened.workspace.document!;
    const state = buildState(document.recs, document.bodies, 1);
    expect(readRhythm(state.recs.get(CONTACT) as ItemRec)).toBe('1m');
    expect(outOfTouch(state, { query: '', today: '2026-11-01' }).entries).toEqual([]);
    expect(outOfTouch(state, { query: '', today: '2026-11-02' }).overdue.get(CONTACT)).toBe(1);
  });
});
