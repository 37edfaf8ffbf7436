// Backups of one window: export to an encrypted file, and undoing a restore.
// A backup always stays encrypted: under the vault's own key when protection is
// on, else under a passphrase the user chooses for the file.

import { signal } from '@preact/signals';
import { newKey } from '../envelope';
import type { VaultSession } from '../session/session';
import { CHANGED_ELSEWHERE } from '../store';
import { backupFileName, BACKUP_TYPE } from './fileName';
import { putKeptBack, readKept } from './kept';

export const EXPORT_STARTED = 'Backup download started. Check that the file was saved.';

export interface BackupEnv {
  /** Saves the file; resolves with where it went when the platform says, else null. */
  save(name: string, type: string, text: string): Promise<string | null>;
  now(): Date;
  /** A status line outside any page (the palette's commands): a toast. */
  announce(text: string): void;
  /** Reloads the page (a restore on the lock screen opens the restored vault this way). */
  reload(): void;
}

export class Backups {
  /** The vault a restore replaced is still kept: "Undo restore" can bring it back. */
  readonly undoable = signal(false);

  constructor(
    readonly session: VaultSession,
    private readonly env: BackupEnv,
  ) {}

  /** The file's content: steps 2–3 of an export. Fails with "Open your space first" or "Backup cancelled". */
  async content(): Promise<string> {
    const session = this.session;
    await session.flush();
    if (!session.unlocked.peek()) throw new Error('Open your space first');
    await session.refresh();
    if (session.protected.peek()) return session.backupText();
    const passphrase = await session.prompt.ask('Choose a backup passphrase');
    if (passphrase === null) throw new Error('Backup cancelled');
    await session.flush();
    return session.backupText(await newKey(passphrase));
  }

  /**
   * Makes and saves a backup file; resolves with the status line to show (where it went,
   * when the platform says so), or '' when there is no vault. Fails with the message to show.
   */
  async exportBackup(showStatus = true): Promise<string> {
    if (!this.session.hasVault.peek()) return '';
    const text = await this.content();
    const where = await this.env.save(backupFileName(this.env.now()), BACKUP_TYPE, text);
    const status = where ?? EXPORT_STARTED;
    if (showStatus) this.env.announce(status);
    return status;
  }

  reload(): void {
    this.env.reload();
  }

  /** Reads whether a replaced vault is kept (settings show "Undo restore" then). */
  async checkUndoable(): Promise<void> {
    const store = this.session.vaultStore;
    this.undoable.value = store ? (await readKept(store.db).catch(() => null)) !== null : false;
  }

  /** Puts the vault the last restore replaced back, then locks every window of the session. */
  async undoRestore(): Promise<void> {
    const session = this.session;
    const storage = session.storage;
    const store = session.vaultStore;
    if (!session.unlocked.peek() || !storage || !store) throw new Error('Open your space first');
    const kept = await readKept(store.db);
    if (!kept) throw new Error('There is no restore to undo.');
    await session.waitForOpenings();
    await session.peers?.flushPeers();
    await session.flush();
    const stored = await storage.read();
    if (!session.knows(stored)) throw new Error(CHANGED_ELSEWHERE);
    await putKeptBack(store.db, stored, kept);
    this.undoable.value = false;
    session.peers?.lock();
    await session.lock(true);
  }
}
