import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it, vi } from 'vitest';
import type { VaultPort, WorkspaceDriver } from '../../data/pipeline/port';
import type { VaultDocument } from '../../data/types';
import { decryptDocument } from '../documents';
import { deriveKey, parseEnvelope, serializeEnvelope } from '../envelope';
import { MAX_ENVELOPE_CHARS } from '../format';
import { dump } from '../journal/journal.fixture';
import { documentRules } from '../session/browser';
import { VaultSession, type PeerWindows } from '../session/session';
import { FakeKeyring } from '../session/session.fixture';
import type { DeviceKeyring } from '../keyring';
import { VaultStore } from '../store';
import { Backups } from './backups';
import { backupFileName } from './fileName';
import { KEY_BEFORE_RESTORE } from './kept';
import { RESTORE_FAILED, RestoreModel } from './restore';

const P = 'backup passphrase of mine';
// Every case derives several keys at the full 600,000 iterations: slow on a busy machine.
const SLOW = { timeout: 30_000 };

class FakeWorkspace implements WorkspaceDriver {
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
}

/** One window on the profile `factory`, opened the way the page opens it (automatically when it can). */
async function openWindow(factory = new IDBFactory(), passphrase?: string, keyring?: DeviceKeyring) {
  const workspace = new FakeWorkspace();
  let reloads = 0;
  const session = new VaultSession({
    openStore: () => VaultStore.open('kesto-people-v1', factory),
    rules: documentRules,
    workspace,
    reload: () => void reloads++,
    hidden: () => false,
    now: () => 0,
    applyTheme: () => undefined,
    persist: () => undefined,
    keyring,
  });
  const { stored, automatic } = await session.connect();
  if (automatic) await session.open(null, stored);
  else if (passphrase) await session.open({ passphrase, repeat: passphrase });
  // A vault kept with the device access may be moving into the keyring: let that land first.
  await session['keyringMove'];
  const files: { name: string; text: string }[] = [];
  const backups = new Backups(session, {
    save: async (name, _type, text) => {
      files.push({ name, text });
      return null;
    },
    now: () => new Date('2026-12-16T12:00:00Z'),
    announce: () => undefined,
    reload: () => void reloads++,
  });
  // The backup passphrase prompt answers P.
  session.prompt.ask = async () => P;
  return { factory, session, workspace, backups, restore: new RestoreModel(backups), files, reloads: () => reloads };
}

/** A vault document with one contact title, so that two vaults can be told apart. */
function withContact(title: string): VaultDocument {
  const document = documentRules.newDocument();
  return { ...document, prefs: { ...document.prefs, marker: title } };
}

async function backupOf(title: string) {
  const source = await openWindow();
  await source.session.port.saveText(JSON.stringify(withContact(title)));
  await source.backups.exportBackup(false);
  return source.files[0]!.text;
}

async function opened(text: string, passphrase: string) {
  const envelope = parseEnvelope(text, 'rovivi');
  return (await decryptDocument(envelope, await deriveKey(passphrase, envelope.salt), 'rovivi', documentRules)).document;
}

function fileOf(text: string): File {
  return new File([text], 'backup.kesto', { type: 'application/json' });
}

describe('export', SLOW, () => {
  it('names the file by the UTC date of the export', () => {
    // 23:30 in New York is already the next day in UTC.
    expect(backupFileName(new Date('2026-12-16T23:30:00-05:00'))).toBe('brem-people-2026-12-17.kesto');
  });

  it('without protection encrypts for a chosen passphrase with a fresh salt each time and leaves the vault alone', async () => {
    const window = await openWindow();
    await window.session.port.saveText(JSON.stringify(withContact('Ana')));
    const before = await dump(window.factory);
    await window.backups.exportBackup(false);
    await window.backups.exportBackup(false);
    const [first, second] = window.files;
    expect(first!.name).toBe('brem-people-2026-12-16.kesto');
    expect((await opened(first!.text, P)).prefs.marker).toBe('Ana');
    expect(parseEnvelope(first!.text, 'rovivi').salt).not.toBe(parseEnvelope(second!.text, 'rovivi').salt);
    expect(await dump(window.factory)).toEqual(before);
  });

  it('fails with "Backup cancelled" when the passphrase prompt is cancelled, and saves nothing', async () => {
    const window = await openWindow();
    window.session.prompt.ask = async () => null;
    await expect(window.backups.exportBackup(false)).rejects.toThrow('Backup cancelled');
    expect(window.files).toEqual([]);
  });

  it('with protection on needs no new passphrase: the file opens with the vault’s own', async () => {
    const window = await openWindow();
    window.session.prompt.ask = async () => 'vault passphrase here';
    await window.session.setProtection(true);
    const again = await openWindow(window.factory, 'vault passphrase here');
    again.session.prompt.ask = vi.fn(async () => null);
    await again.backups.exportBackup(false);
    expect(again.session.prompt.ask).not.toHaveBeenCalled();
    expect(await opened(again.files[0]!.text, 'vault passphrase here')).toBeTruthy();
  });
});

describe('restore', SLOW, () => {
  it.each([
    ['the device access', undefined],
    ['the system keyring', new FakeKeyring()],
  ])('replaces a vault kept with %s, opens without asking afterwards, and Undo restore brings the previous vault back', async (_, keyring) => {
    const text = await backupOf('From backup');
    const target = await openWindow(undefined, undefined, keyring);
    await target.session.port.saveText(JSON.stringify(withContact('Before restore')));
    target.restore.file.value = fileOf(text);
    target.restore.passphrase.value = P;
    target.restore.confirmed.value = true;
    await target.restore.restore();
    expect(target.restore.error.value).toBe('');
    expect(target.restore.passphrase.value).toBe('');
    // The replaced vault was downloaded first, and is kept in the store as well.
    expect(target.files).toHaveLength(1);
    expect((await dump(target.factory)).has(KEY_BEFORE_RESTORE)).toBe(true);
    expect(target.reloads()).toBe(1);

    const after = await openWindow(target.factory, undefined, keyring);
    expect(after.session.unlocked.value).toBe(true);
    expect(after.workspace.document?.prefs.marker).toBe('From backup');
    await after.backups.checkUndoable();
    expect(after.backups.undoable.value).toBe(true);
    await after.backups.undoRestore();

    const undone = await openWindow(target.factory, undefined, keyring);
    expect(undone.session.unlocked.value).toBe(true);
    expect(undone.workspace.document?.prefs.marker).toBe('Before restore');
    await undone.backups.checkUndoable();
    expect(undone.backups.undoable.value).toBe(false);
  });

  const refusing: PeerWindows = {
    flushPeers: () => Promise.reject(new Error('A draft could not be saved')),
    lock: () => undefined,
    abort: vi.fn(),
    lastActivity: () => 0,
  };

  it.each([
    ['another edition', (t: string) => t.replace('"app":"rovivi"', '"app":"other"'), P, 'Unsupported backup for this app'],
    ['changed parameters', (t: string) => t.replace('"iterations":600000', '"iterations":100000'), P, 'Unsupported backup for this app'],
    ['an extra field', (t: string) => t.replace('{', '{"extra":1,'), P, 'Unexpected backup fields'],
    ['a truncated file', (t: string) => t.slice(0, Math.floor(t.length / 2)), P, 'JSON'],
    ['a flipped Base64 character', (t: string) => flipCiphertext(t), P, ''],
    ['an empty file', () => '', P, 'JSON'],
    ['a wrong passphrase', (t: string) => t, 'not the passphrase at all', ''],
    ['a window that cannot save its draft', (t: string) => t, P, 'A draft could not be saved'],
  ])('refuses %s and keeps the current vault byte for byte', async (name, change, passphrase, cause) => {
    const text = await backupOf('From backup');
    const target = await openWindow();
    if (name.startsWith('a window')) target.session.peers = refusing;
    const before = await dump(target.factory);
    target.restore.file.value = fileOf(change(text));
    target.restore.passphrase.value = passphrase;
    target.restore.confirmed.value = true;
    await target.restore.restore();
    expect(target.restore.error.value).toBe(RESTORE_FAILED);
    expect(target.restore.cause).toContain(cause);
    expect(target.restore.passphrase.value).toBe('');
    expect(target.restore.busy.value).toBe(false);
    expect(await dump(target.factory)).toEqual(before);
    expect(target.session.unlocked.value).toBe(true);
    expect(target.reloads()).toBe(0);
    if (name.startsWith('a window')) expect(refusing.abort).toHaveBeenCalledWith('Import could not complete. Return to your draft.');
  });

  it('refuses a file over 96 MiB without reading it', async () => {
    const target = await openWindow();
    const text = vi.fn(async () => '');
    target.restore.file.value = { size: MAX_ENVELOPE_CHARS + 1, text } as unknown as File;
    target.restore.confirmed.value = true;
    await target.restore.restore();
    expect(target.restore.cause).toBe('Backup exceeds 96 MiB');
    expect(target.restore.error.value).toBe(RESTORE_FAILED);
    expect(text).not.toHaveBeenCalled();
  });
});

function flipCiphertext(text: string): string {
  const envelope = parseEnvelope(text, 'rovivi');
  const at = 10;
  const flipped = envelope.ciphertext[at] === 'A' ? 'B' : 'A';
  return serializeEnvelope({ ...envelope, ciphertext: envelope.ciphertext.slice(0, at) + flipped + envelope.ciphertext.slice(at + 1) });
}
