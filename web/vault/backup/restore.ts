// Restoring a backup file over this edition's vault. Every failure keeps the
// current vault: the restored one is written in a single compare-and-swap
// transaction, together with the device-access change and a copy of the vault
// it replaces (so a download of that vault that never arrived loses nothing).

import { signal } from '@preact/signals';
import { errorText } from '../../host';
import { decryptDocument } from '../documents';
import { deriveKey, parseEnvelope, type VaultKey } from '../envelope';
import { MAX_ENVELOPE_CHARS } from '../format';
import { VaultJournal } from '../journal/journal';
import type { Entry } from '../journal/storage';
import type { Backups } from './backups';
import { KEY_BEFORE_RESTORE, type KeptVault } from './kept';

export const RESTORE_FAILED = 'Restore failed. Check the app, passphrase and backup. Your current vault was kept.';
export const RESTORED = 'Backup restored. Unlock with its passphrase.';
export const PEERS_ABORT = 'Import could not complete. Return to your draft.';
export const UNLOCK_FIRST = 'Unlock the current vault before replacing it';

/** The restore dialog's state and its submit. */
export class RestoreModel {
  readonly shown = signal(false);
  readonly file = signal<File | null>(null);
  readonly passphrase = signal('');
  readonly confirmed = signal(false);
  readonly busy = signal(false);
  readonly error = signal('');
  readonly status = signal('');
  /** Why the last restore failed, for whoever needs more than the general text (tests, logs). */
  cause = '';

  constructor(private readonly backups: Backups) {}

  get session() {
    return this.backups.session;
  }

  /** A vault exists but this window has not opened it: it must be unlocked first. */
  lockedOut(): boolean {
    return this.session.hasVault.value && !this.session.unlocked.value;
  }

  openRestore(): void {
    this.error.value = '';
    this.shown.value = true;
  }

  closeRestore(): void {
    if (this.busy.peek()) return;
    this.shown.value = false;
    this.file.value = null;
    this.passphrase.value = '';
    this.confirmed.value = false;
    this.error.value = '';
  }

  toggle(): void {
    if (this.shown.peek()) this.closeRestore();
    else this.openRestore();
  }

  canSubmit(): boolean {
    return this.file.value !== null && this.confirmed.value && !this.busy.value && !this.lockedOut();
  }

  /** The dialog's submit: replaces the vault with the chosen file, or keeps it and says so. */
  async restore(): Promise<void> {
    const file = this.file.peek();
    if (!file || !this.confirmed.peek() || this.busy.peek()) return;
    this.busy.value = true;
    this.error.value = '';
    this.cause = '';
    const passphrase = this.passphrase.peek();
    try {
      await this.replaceWith(file, passphrase);
      this.file.value = null;
      this.shown.value = false;
      this.status.value = RESTORED;
    } catch (error) {
      this.cause = errorText(error, '');
      this.session.peers?.abort(PEERS_ABORT);
      this.error.value = RESTORE_FAILED;
    } finally {
      this.passphrase.value = '';
      this.busy.value = false;
    }
  }

  private async replaceWith(file: File, passphrase: string): Promise<void> {
    const session = this.session;
    // Refused before a single byte is read: a huge file must not take the page's memory.
    if (file.size > MAX_ENVELOPE_CHARS) throw new Error('Backup exceeds 96 MiB');
    const text = await file.text();
    const envelope = parseEnvelope(text, session.kind);
    const key: VaultKey = { key: await deriveKey(passphrase, envelope.salt), salt: envelope.salt };
    const options = session.journalOptions();
    const { document } = await decryptDocument(envelope, key.key, session.kind, options.rules);

    if (session.unlocked.peek()) {
      await session.waitForOpenings();
      await session.peers?.flushPeers();
      await session.flush();
    }
    const storage = session.storage;
    const store = session.vaultStore;
    if (!storage || !store) throw new Error('Cannot read local storage');
    let stored = await storage.read();
    const exists = stored.head !== null || stored.current !== null;
    if (exists && (!session.unlocked.peek() || !session.knows(stored))) throw new Error(UNLOCK_FIRST);

    const beside: Entry[] = [];
    if (exists) {
      await this.backups.exportBackup(true);
      const kept: KeptVault = { envelope: await session.backupText(), access: await store.readAccess() };
      beside.push([KEY_BEFORE_RESTORE, kept]);
      // Making the backups folds the journal: read what this window now knows is stored.
      stored = await storage.read();
      if (!session.knows(stored)) throw new Error(UNLOCK_FIRST);
    }
    const access = session.protected.peek() ? null : { key: key.key, salt: key.salt };
    await VaultJournal.create(storage, document, key, options, access, stored, beside);
    session.peers?.lock();
    // Locking reloads an open window; a window on its lock screen reloads here to open the restored vault.
    if (session.unlocked.peek()) await session.lock(true);
    else this.backups.reload();
  }
}
