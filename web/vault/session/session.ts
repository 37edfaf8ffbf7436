// The vault session of one window: opens or creates the vault, keeps its key
// while the window is open, saves every commit to the vault's journal (folding
// it into a snapshot when it grows, on lock and on close), locks, and switches
// password protection. Views read its signals; nothing else holds the key.
// Without protection the key comes from the system keyring where one answers
// (see access.ts), else from the device access in the database.

import { signal } from '@preact/signals';
import type { VaultDocument } from '../../data/types';
import { soloAccess, type CaughtUp, type VaultAccess, type VaultCommit, type VaultPort, type WorkspaceDriver } from '../../data/pipeline/port';
import { errorText } from '../../host';
import type { DocumentRules } from '../documents';
import { deriveKey, newKey, type VaultKey } from '../envelope';
import { EDITION_KIND } from '../format';
import { UNREADABLE_VAULT } from '../journal/errors';
import { storedSalt, VaultJournal, type HandedVault, type JournalOptions } from '../journal/journal';
import { JournalStorage, type Stored } from '../journal/storage';
import { KeyringError, type DeviceKeyring } from '../keyring';
import { PassphrasePrompt } from '../prompt';
import { keyringMark, VaultStore, type Access, type KeyringMark } from '../store';
import { automaticKey, keyFromNewSecret, newAutomaticKey, type KeyForm } from './access';

export const COULD_NOT_UNLOCK = UNREADABLE_VAULT;
export const STORAGE_UNAVAILABLE = 'Cannot read your local vault. Storage may be unavailable.';
export const IDLE_LIMIT_MS = 300_000;
/** A journal past its limits is compacted once commits have paused this long. */
export const COMPACT_IDLE_MS = 2_000;

/** Everything the session reaches outside itself, so tests can stand in for the page. */
export interface SessionEnv {
  kind?: string;
  openStore(): Promise<VaultStore>;
  rules: DocumentRules;
  workspace: WorkspaceDriver;
  /** Reloads the page; locking ends the window's vault memory this way. */
  reload(): void;
  hidden(): boolean;
  now(): number;
  /** The opened workspace's stored theme ("dark", else "light"). */
  applyTheme(theme: 'light' | 'dark'): void;
  /** Asks the platform to keep this origin's storage. */
  persist(): void;
  /** Whether a save is still to come: a draft waiting for its autosave, or a write in flight. */
  savePending?(): boolean;
  /** Journal settings (tests shrink its chunks and limits). */
  journal?: Partial<JournalOptions>;
  /** The system keyring's secret of this vault; without it the key of an unprotected vault is kept in the database. */
  keyring?: DeviceKeyring;
}

/** What the typed open or create needs; null opens automatically (no passphrase). */
export type Secret = { passphrase: string; repeat: string } | null;

/** A key from a new keyring secret, and the mark that tells the vault opens with it. */
type KeyringChange = { key: VaultKey; mark: KeyringMark };

/** How an open attempt ended: open, given up for a newer attempt or a lock, or waiting for the page to be shown. */
export type OpenOutcome = 'open' | 'abandoned' | 'wait-until-shown';

/** The other windows of this window's session, as locking and restoring ask them to save and lock. */
export interface PeerWindows {
  /** Every recently heard window saves its drafts; fails with the refusal. */
  flushPeers(): Promise<void>;
  lock(): void;
  abort(error: string): void;
  /** The latest pointer or key input in any window of the session (ms). */
  lastActivity(): number;
}

export class VaultSession {
  readonly kind: string;
  readonly prompt = new PassphrasePrompt();

  /** The database is open, so an open can run. */
  readonly ready = signal(false);
  readonly hasVault = signal(false);
  readonly unlocked = signal(false);
  readonly protected = signal(true);
  /** The open vault's key comes from the system keyring's secret (protection is off). */
  readonly inKeyring = signal(false);
  /** Password protection is being switched. */
  readonly busy = signal(false);
  /** A failure while the vault is open, shown over the workspace. */
  readonly alert = signal('');
  /** The lock curtain is up. */
  readonly locking = signal(false);
  readonly curtainError = signal('');
  /** The workspace takes no input (protection is being switched on). */
  readonly inert = signal(false);
  readonly lastActivity = signal(0);

  /** Note-window openings in progress; locking and switching protection wait for them. */
  readonly openings = new Set<Promise<unknown>>();
  /** Set while this window belongs to a window session: its writes are coordinated, its locks shared. */
  peers: PeerWindows | null = null;
  coordinator: VaultAccess | null = null;

  private store: VaultStore | null = null;
  private generation = 0;
  /** The open vault: its key, what this window last stored, and the committed document. */
  private journal: VaultJournal | null = null;
  private compactTimer: ReturnType<typeof setTimeout> | undefined;
  /** The vault reloads the page itself (locking): leaving needs no question then. */
  private reloading = false;
  /** Moving a vault opened with the device access to the keyring, after it opened. */
  private keyringMove: Promise<void> = Promise.resolve();

  /** An idle lock is being decided (the device access is read again first). */
  private idleChecking = false;

  readonly port: VaultPort = {
    saveText: (json) => this.saveText(json),
    saveCommit: (commit) => this.saveCommit(commit),
    access: {
      enabled: () => (this.coordinator ?? soloAccess).enabled(),
      run: (task) => (this.coordinator ?? soloAccess).run(task),
      load: () => (this.coordinator ?? soloAccess).load(),
      catchUp: () => {
        const access = this.coordinator ?? soloAccess;
        return access.catchUp?.() ?? access.load().then((document) => document && { document, replayed: null });
      },
      changed: () => (this.coordinator ?? soloAccess).changed(),
    },
  };

  constructor(private readonly env: SessionEnv) {
    this.kind = env.kind ?? EDITION_KIND;
  }

  /**
   * Opens the database and reads the stored head (or the previous layout's envelope); `automatic`
   * when the vault opens without a passphrase (none exists yet, or protection is off). Fails with the message to show.
   */
  async connect(): Promise<{ stored: Stored; automatic: boolean }> {
    try {
      this.store = await this.env.openStore();
      const stored = await new JournalStorage(this.store.db).read();
      const exists = stored.head !== null || stored.current !== null;
      this.hasVault.value = exists;
      const automatic = !exists || (await this.store.readAccess()) !== null;
      this.ready.value = true;
      return { stored, automatic };
    } catch {
      throw new Error(STORAGE_UNAVAILABLE);
    }
  }

  /**
   * Opens the vault with a typed passphrase, or without one (null); creates it when none
   * exists. `prefetched` is what `connect` just read. Fails with the message to show.
   */
  async open(secret: Secret, prefetched?: Stored): Promise<OpenOutcome> {
    const store = this.store;
    if (!store || this.unlocked.peek()) return 'abandoned';
    const storage = new JournalStorage(store.db);
    const automatic = secret === null;
    const generation = ++this.generation;
    const abandoned = (): OpenOutcome | null => {
      if (generation !== this.generation) return 'abandoned';
      if (!this.env.hidden()) return null;
      // Retried when the page is shown; otherwise nobody could ever open it.
      return automatic ? 'wait-until-shown' : 'abandoned';
    };
    try {
      const stored = prefetched ?? (await storage.read());
      const salt = storedSalt(stored, this.kind);
      let journal: VaultJournal;
      let form: KeyForm = 'passphrase';
      if (salt !== null) {
        this.hasVault.value = true;
        const opener = secret ? { key: await deriveKey(secret.passphrase, salt), form } : await automaticKey(store, this.env.keyring, salt, this.kind);
        form = opener.form;
        journal = await VaultJournal.open(storage, { key: opener.key, salt }, this.journalOptions(), stored);
      } else {
        if (secret && secret.passphrase !== secret.repeat) throw new Error('Passphrases do not match');
        const made = secret ? { key: await newKey(secret.passphrase), form, access: null } : await newAutomaticKey(this.env.keyring, this.kind);
        form = made.form;
        journal = await VaultJournal.create(storage, this.env.rules.newDocument(), made.key, this.journalOptions(), made.access);
        this.hasVault.value = true;
      }
      this.protected.value = form === 'passphrase';
      this.inKeyring.value = form === 'keyring';
      const gaveUp = abandoned();
      if (gaveUp) return gaveUp;
      this.journal = journal;
      const document: VaultDocument = journal.document;
      this.env.applyTheme(document.prefs.theme === 'dark' ? 'dark' : 'light');
      await this.env.workspace.start(document, this.port);
      this.unlocked.value = true;
      this.lastActivity.value = this.env.now();
      this.env.persist();
      if (form === 'device') this.keyringMove = this.moveToKeyring(journal);
      return 'open';
    } catch (error) {
      this.journal = null;
      if (error instanceof KeyringError) throw new Error(error.message);
      throw new Error(this.hasVault.peek() ? COULD_NOT_UNLOCK : errorText(error, 'Could not create vault'));
    }
  }

  /**
   * Re-encrypts a vault opened with the device access under a key from a new keyring
   * secret; the same transaction deletes the device access. Until it lands the device
   * access still opens the vault, and a keyring that does not answer leaves all as it was.
   */
  private async moveToKeyring(journal: VaultJournal): Promise<void> {
    const change = await this.keyringChange();
    if (!change) return;
    try {
      await this.rekeyIntoKeyring(journal, change);
      this.inKeyring.value = true;
    } catch {
      // The next start tries again.
    }
  }

  /** A key under a new keyring secret, and the mark to store with it; null where no keyring answers. */
  private async keyringChange(): Promise<KeyringChange | null> {
    const key = await keyFromNewSecret(this.env.keyring, this.kind);
    return key && { key, mark: keyringMark(key.salt) };
  }

  /** Re-encrypts under a key from a new keyring secret; when that fails the secret goes again, as nothing stored names its salt. */
  private async rekeyIntoKeyring(journal: VaultJournal, { key, mark }: KeyringChange): Promise<void> {
    try {
      await this.rekeyWhileCurrent(journal, key, mark);
    } catch (error) {
      await this.forgetSecret(mark.salt);
      throw error;
    }
  }

  /** Deletes the keyring's secret for a salt no stored vault uses; a keyring that does not answer keeps it. */
  private async forgetSecret(salt: string): Promise<void> {
    await this.env.keyring?.remove(salt).catch(() => undefined);
  }

  /**
   * Re-encrypts the vault under `key` with no commit in between, only while what is
   * stored is what this window last saw.
   */
  private async rekeyWhileCurrent(journal: VaultJournal, key: VaultKey, access: Access | null): Promise<void> {
    if (!this.store) throw new Error('Vault is locked');
    const storage = new JournalStorage(this.store.db);
    await this.waitForOpenings();
    await this.env.workspace.exclusive(async () => {
      if (this.journal !== journal) throw new Error('Vault is locked');
      if (!journal.matches(await storage.read())) {
        throw new Error('Another window changed this vault. Reopen it and try again.');
      }
      await journal.rekey(key, access);
    });
  }

  /**
   * Opens the vault with a key another window handed over (no passphrase), with that
   * window's open vault when it came along; fails with the message to show.
   */
  async openWithKey(key: VaultKey, handed: HandedVault | null = null): Promise<void> {
    const store = this.store;
    if (!store) throw new Error(STORAGE_UNAVAILABLE);
    const generation = ++this.generation;
    const storage = new JournalStorage(store.db);
    const stored = await storage.read();
    if (stored.head === null && stored.current === null) throw new Error('The vault is no longer available');
    const journal = await VaultJournal.adopt(storage, key, this.journalOptions(), stored, handed);
    if (generation !== this.generation) throw new Error('This window locked before it finished opening');
    this.protected.value = (await store.readAccess()) === null;
    this.hasVault.value = true;
    this.journal = journal;
    this.env.applyTheme(journal.document.prefs.theme === 'dark' ? 'dark' : 'light');
    await this.env.workspace.start(journal.document, this.port);
    this.unlocked.value = true;
    this.lastActivity.value = this.env.now();
  }

  /** A note window that could not finish opening: forget the key and stay locked. */
  abandonOpen(): void {
    this.generation++;
    this.forget();
    if (this.unlocked.peek()) this.env.workspace.stop();
    this.unlocked.value = false;
  }

  /** The database's journal storage; null before it is open. */
  get storage(): JournalStorage | null {
    return this.store ? new JournalStorage(this.store.db) : null;
  }

  get vaultStore(): VaultStore | null {
    return this.store;
  }

  /** Whether what is stored is exactly what this window last read or wrote. */
  knows(stored: Stored): boolean {
    return this.journal?.matches(stored) ?? false;
  }

  /** Saves every pending edit of an open vault; fails with the message to show. */
  async flush(): Promise<void> {
    if (this.unlocked.peek()) await this.env.workspace.flush();
  }

  /** Waits for note-window openings in progress (locking, switching protection and restoring do). */
  async waitForOpenings(): Promise<void> {
    await Promise.allSettled([...this.openings]);
  }

  /** Adopts another window's write (the next commit would anyway). */
  async refresh(): Promise<void> {
    await this.env.workspace.refresh?.();
  }

  /** Other windows' writes since this window's head; resolves with the newer document, or null. */
  catchUp(): Promise<CaughtUp | null> {
    return this.openJournal().catchUp();
  }

  /** What a note window this window opens may take over instead of reading the vault again; null while locked. */
  handOver(): HandedVault | null {
    try {
      return this.journal?.handOver() ?? null;
    } catch {
      // The new window then reads and checks the vault itself.
      return null;
    }
  }

  /** The open vault's key and salt; null while locked. */
  get openKey(): VaultKey | null {
    return this.journal?.key ?? null;
  }

  /**
   * A backup's content: the whole stored document as one envelope, under the
   * vault's key (it opens with the vault's passphrase) or the one given.
   */
  async backupText(key?: VaultKey): Promise<string> {
    if (!this.journal) throw new Error('Open your space first');
    return this.journal.backup(key);
  }

  journalOptions(): JournalOptions {
    return { app: this.kind, rules: this.env.rules, ...this.env.journal };
  }

  private openJournal(): VaultJournal {
    if (!this.journal) throw new Error('Vault is locked');
    return this.journal;
  }

  /** Every commit: only its changes are stored; a grown journal is compacted once commits pause. */
  private async saveCommit(commit: VaultCommit): Promise<void> {
    const journal = this.openJournal();
    await journal.commit(commit);
    clearTimeout(this.compactTimer);
    if (journal.wantsCompaction) this.compactTimer = setTimeout(() => void journal.compact(), COMPACT_IDLE_MS);
  }

  /** Stores a checked document given whole, as its JSON text (or its UTF-8 bytes). */
  private async saveText(json: string | Uint8Array): Promise<void> {
    const journal = this.openJournal();
    const text = typeof json === 'string' ? json : new TextDecoder().decode(json);
    await journal.replace(JSON.parse(text) as VaultDocument);
  }

  /** Folds the journal into its snapshot before the window goes; a failure loses nothing. */
  private async compactNow(): Promise<void> {
    clearTimeout(this.compactTimer);
    await this.journal?.compact();
  }

  /** Forgets the vault's key and everything read with it. */
  private forget(): void {
    clearTimeout(this.compactTimer);
    this.journal = null;
  }

  /** Saves pending work and reloads the page; forced skips the saving. */
  async lock(force = false): Promise<void> {
    if (this.locking.peek() && !force) return;
    this.generation++;
    if (!this.unlocked.peek()) {
      this.forget();
      return;
    }
    this.locking.value = true;
    this.curtainError.value = '';
    this.alert.value = '';
    this.prompt.cancel();
    if (!force) {
      try {
        await this.waitForOpenings();
        await this.peers?.flushPeers();
        await this.env.workspace.flush();
        await this.compactNow();
        this.peers?.lock();
      } catch (error) {
        const message = errorText(error, 'Save failed. Your draft is still in memory.');
        this.curtainError.value = message;
        this.peers?.abort(message);
        return;
      }
    }
    this.forget();
    this.env.workspace.stop();
    this.reloading = true;
    this.env.reload();
  }

  /** "Return to your draft": takes a failed lock's curtain down. */
  returnToDraft(): void {
    this.locking.value = false;
    this.curtainError.value = '';
  }

  /** Switches password protection; fails with the message to show (a cancelled prompt changes nothing). */
  async setProtection(on: boolean): Promise<void> {
    const journal = this.journal;
    if (!this.unlocked.peek() || !journal || !this.store) throw new Error('Open your space first');
    if (!on) {
      if (!this.protected.peek()) return;
      this.busy.value = true;
      try {
        await this.keyringMove;
        await this.env.workspace.flush();
        // With a keyring the vault moves to a key from a new secret; without one its key is kept here.
        const change = await this.keyringChange();
        if (change) {
          await this.waitForOpenings();
          await this.peers?.flushPeers();
          await this.rekeyIntoKeyring(journal, change);
          // The other windows hold the old key: they reload and take the new one from this window.
          this.peers?.lock();
        } else await journal.setDeviceAccess({ key: journal.key.key, salt: journal.key.salt });
        this.inKeyring.value = change !== null;
        this.protected.value = false;
      } finally {
        this.busy.value = false;
      }
      return;
    }
    const passphrase = await this.prompt.ask('Turn on password protection');
    if (passphrase === null) return;
    this.busy.value = true;
    // From here the page will lock: take no more input, so nothing typed is lost to the reload.
    this.inert.value = true;
    try {
      await this.keyringMove;
      await this.env.workspace.flush();
      const before = journal.key.salt;
      await this.waitForOpenings();
      await this.peers?.flushPeers();
      await this.rekeyWhileCurrent(journal, await newKey(passphrase), null);
      this.protected.value = true;
      // The vault no longer opens with the keyring's secret.
      if (this.inKeyring.peek()) await this.forgetSecret(before);
      this.inKeyring.value = false;
    } catch (error) {
      this.inert.value = false;
      this.peers?.abort('Password protection could not be changed. Return to your draft.');
      throw error;
    } finally {
      this.busy.value = false;
    }
    this.peers?.lock();
    await this.lock(true);
  }

  /** The rail's Lock action: locks when protected, otherwise turns protection on. */
  async lockOrProtect(): Promise<void> {
    if (this.protected.peek()) {
      await this.lock();
      return;
    }
    try {
      await this.setProtection(true);
    } catch (error) {
      this.alert.value = errorText(error, 'Could not turn on password protection. Your space is still open.');
    }
  }

  /** Any pointer or key input counts as activity for the idle lock. */
  touch(): void {
    this.lastActivity.value = this.env.now();
  }

  /**
   * The once-a-second idle check. Idleness is the whole session's (input in another
   * window counts), and protection is read again before locking: another window may
   * have switched it off meanwhile.
   */
  tick(): void {
    if (!this.protected.peek() || !this.unlocked.peek() || this.idleChecking) return;
    const last = Math.max(this.lastActivity.peek(), this.peers?.lastActivity() ?? 0);
    if (this.env.now() - last < IDLE_LIMIT_MS) return;
    this.idleChecking = true;
    void this.stillProtected()
      .then((on) => {
        if (on) return this.lock();
        this.protected.value = false;
      })
      .finally(() => (this.idleChecking = false));
  }

  private async stillProtected(): Promise<boolean> {
    try {
      return (await this.store?.readAccess()) == null;
    } catch {
      return true;
    }
  }

  /** Hiding the page locks a protected vault and saves an unprotected one. */
  visibilityChanged(): void {
    if (!this.env.hidden() || !this.unlocked.peek()) return;
    if (this.protected.peek()) void this.lock();
    else void this.saveQuietly();
  }

  /** Ctrl+Shift+L or ⌘+Shift+L; returns true when it locked. */
  keyPressed(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey'>): boolean {
    this.touch();
    const lockKey = (event.ctrlKey || event.metaKey) && event.shiftKey && event.key.toLowerCase() === 'l';
    if (!lockKey || !this.unlocked.peek() || !this.protected.peek()) return false;
    void this.lock();
    return true;
  }

  /**
   * The page may go away (reload, navigation, closing the tab): starts saving, and answers
   * whether to ask the user to stay because a save is still to come.
   */
  unloadRequested(): boolean {
    if (this.reloading || !this.unlocked.peek() || !this.env.savePending?.()) return false;
    void this.saveQuietly();
    return true;
  }

  /**
   * The window is closing (the host asked): save every pending edit, then fold the
   * journal into its snapshot so the next open reads one snapshot. Fails with the
   * message to show when an edit could not be saved; a failed compaction loses nothing.
   */
  async windowClosing(): Promise<void> {
    if (!this.unlocked.peek()) return;
    await this.env.workspace.flush();
    await this.compactNow();
  }

  /** The page is going away: save what is pending, then forget the key. */
  pageHidden(): void {
    if (this.reloading || !this.unlocked.peek()) {
      this.forget();
      return;
    }
    // Saving needs the key, so it is forgotten only once the drafts are stored (or cannot be).
    void this.saveQuietly().finally(() => this.forget());
  }

  /** Flushes without a caller to tell: a failure shows on the page, if the page stays. */
  private saveQuietly(): Promise<void> {
    return this.env.workspace.flush().catch((error: unknown) => {
      this.alert.value = errorText(error, 'Save failed. Check free space and export a backup.');
    });
  }
}
