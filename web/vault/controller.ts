// The vault controller of one window: opens or creates the vault, keeps its
// key while the window is open, saves every commit, locks, and switches
// password protection. Views read its signals; nothing else holds the key.

import { signal } from '@preact/signals';
import type { VaultDocument } from '../data/types';
import { soloAccess, type VaultCommit, type VaultPort, type WorkspaceDriver } from '../data/pipeline/port';
import type { DocumentRules } from './documents';
import { deriveKey, newKey, randomPassphrase, type VaultKey } from './envelope';
import { EDITION_KIND } from './format';
import { errorText, hostInvoke, type HostInvoke } from './host';
import { UNREADABLE_VAULT } from './journal/errors';
import { storedSalt, VaultJournal, type JournalOptions } from './journal/journal';
import { JournalStorage, type Stored } from './journal/storage';
import { PassphrasePrompt } from './prompt';
import { VaultStore } from './store';

export type Theme = 'light' | 'dark';

export const COULD_NOT_UNLOCK = UNREADABLE_VAULT;
export const STORAGE_UNAVAILABLE = 'Cannot read your local vault. Storage may be unavailable.';
export const IDLE_LIMIT_MS = 300_000;
/** A journal past its limits is compacted once commits have paused this long. */
export const COMPACT_IDLE_MS = 2_000;

/** Everything the controller reaches outside itself, so tests can stand in for the page. */
export interface ControllerEnv {
  kind?: string;
  openStore(): Promise<VaultStore>;
  rules: DocumentRules;
  workspace: WorkspaceDriver;
  /** Reloads the page; locking ends the window's vault memory this way. */
  reload(): void;
  hidden(): boolean;
  now(): number;
  /** Marks the page root with the theme. */
  applyTheme(theme: Theme): void;
  /** Asks the platform to keep this origin's storage. */
  persist(): void;
  invoke?(): HostInvoke | null;
  /** Journal settings (tests shrink its chunks and limits). */
  journal?: Partial<JournalOptions>;
}

/** The window-session hooks a later window-sharing layer plugs in; absent for a lone window. */
export interface SessionHooks {
  flushPeers(): Promise<void>;
  lock(): void;
  abort(error: string): void;
  leave(): void;
}

export class VaultController {
  readonly kind: string;
  readonly prompt = new PassphrasePrompt();

  readonly loading = signal(true);
  /** The database is open, so the lock screen's submit can run. */
  readonly ready = signal(false);
  readonly hasVault = signal(false);
  readonly unlocked = signal(false);
  readonly protected = signal(true);
  readonly busy = signal(false);
  readonly error = signal('');
  readonly status = signal('');
  /** The lock curtain is up. */
  readonly locking = signal(false);
  readonly curtainError = signal('');
  /** The workspace takes no input (protection is being switched on). */
  readonly inert = signal(false);
  readonly passphrase = signal('');
  readonly confirm = signal('');
  readonly theme = signal<Theme>('light');
  readonly lastActivity = signal(0);
  /** The restore dialog is shown (the backup feature renders it). */
  readonly restoreOpen = signal(false);

  /** Opens the settings panel; the workspace shell sets it. */
  openSettings: (() => void) | null = null;

  session: SessionHooks | null = null;
  /** Note-window openings in progress; locking and switching protection wait for them. */
  readonly openings = new Set<Promise<unknown>>();

  private store: VaultStore | null = null;
  private generation = 0;
  /** The open vault: its key, what this window last stored, and the committed document. */
  private journal: VaultJournal | null = null;
  private awaitingVisible = false;
  private closing = false;
  private compactTimer: ReturnType<typeof setTimeout> | undefined;

  readonly port: VaultPort = {
    saveText: (json) => this.saveText(json),
    saveCommit: (commit) => this.saveCommit(commit),
    access: soloAccess,
  };

  constructor(private readonly env: ControllerEnv) {
    this.kind = env.kind ?? EDITION_KIND;
  }

  /** Start-up: open the database, then open automatically or wait on the lock screen. */
  async start(): Promise<void> {
    this.loading.value = true;
    this.env.applyTheme(this.theme.peek());
    let automatic: boolean;
    let stored: Stored;
    try {
      this.store = await this.env.openStore();
      stored = await new JournalStorage(this.store.db).read();
      const exists = stored.head !== null || stored.current !== null;
      this.hasVault.value = exists;
      automatic = !exists || (await this.store.readDeviceAccess()) !== null;
      this.ready.value = true;
    } catch {
      this.error.value = STORAGE_UNAVAILABLE;
      this.loading.value = false;
      return;
    }
    // The previous layout's envelope was read a moment ago: reading tens of megabytes again would only slow the open.
    if (automatic) await this.openOrCreate(true, stored);
    // A hidden page opens nothing; it keeps loading until it is shown again.
    if (!this.awaitingVisible) this.loading.value = false;
  }

  /** The lock screen's submit (typed) or the start-up open (automatic). */
  async openOrCreate(automatic: boolean, prefetched?: Stored): Promise<void> {
    const store = this.store;
    if (!store || this.unlocked.peek()) return;
    const storage = new JournalStorage(store.db);
    this.busy.value = true;
    this.error.value = '';
    const generation = ++this.generation;
    const typed = this.passphrase.peek();
    const repeat = this.confirm.peek();
    const abandoned = () => {
      if (generation !== this.generation) return true;
      if (!this.env.hidden()) return false;
      // Retried when the page is shown; otherwise nobody could ever open it.
      if (automatic) this.awaitingVisible = true;
      return true;
    };
    try {
      const stored = prefetched ?? (await storage.read());
      const salt = storedSalt(stored, this.kind);
      let journal: VaultJournal;
      if (salt !== null) {
        this.hasVault.value = true;
        const access = await store.readDeviceAccess();
        const key = automatic && access?.salt === salt ? access.key : await deriveKey(typed, salt);
        journal = await VaultJournal.open(storage, { key, salt }, this.journalOptions(), stored);
        this.protected.value = access === null;
        if (abandoned()) return;
      } else {
        if (!automatic && typed !== repeat) throw new Error('Passphrases do not match');
        const key = await newKey(automatic ? randomPassphrase() : typed);
        const fresh = this.env.rules.newDocument();
        journal = await VaultJournal.create(storage, fresh, key, this.journalOptions(), automatic ? { key: key.key, salt: key.salt } : null);
        this.protected.value = !automatic;
        this.hasVault.value = true;
        if (abandoned()) return;
      }
      this.journal = journal;
      const document: VaultDocument = journal.document;
      this.setTheme(document.prefs.theme === 'dark' ? 'dark' : 'light');
      await this.env.workspace.start(document, this.port);
      this.unlocked.value = true;
      this.lastActivity.value = this.env.now();
      this.env.persist();
    } catch (error) {
      this.journal = null;
      this.error.value = this.hasVault.peek() ? COULD_NOT_UNLOCK : errorText(error, 'Could not create vault');
    } finally {
      this.passphrase.value = '';
      this.confirm.value = '';
      this.busy.value = false;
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

  private journalOptions(): JournalOptions {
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

  /** Saves pending work and reloads the page; forced skips the saving. */
  async lock(force = false): Promise<void> {
    if (this.locking.peek() && !force) return;
    this.generation++;
    if (!this.unlocked.peek()) {
      this.passphrase.value = '';
      this.confirm.value = '';
      this.journal = null;
      return;
    }
    this.locking.value = true;
    this.curtainError.value = '';
    this.error.value = '';
    this.prompt.cancel();
    if (!force) {
      try {
        await this.waitForOpenings();
        await this.session?.flushPeers();
        await this.env.workspace.flush();
        this.session?.lock();
        await this.compactNow();
      } catch (error) {
        const text = errorText(error, 'Save failed. Your draft is still in memory.');
        this.curtainError.value = text;
        this.session?.abort(text);
        return;
      }
    }
    this.journal = null;
    this.passphrase.value = '';
    this.confirm.value = '';
    this.env.workspace.stop();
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
    const storage = new JournalStorage(this.store.db);
    if (!on) {
      this.busy.value = true;
      try {
        await this.env.workspace.flush();
        await journal.setDeviceAccess({ key: journal.key.key, salt: journal.key.salt });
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
      await this.env.workspace.flush();
      await this.waitForOpenings();
      await this.session?.flushPeers();
      await this.env.workspace.exclusive(async () => {
        if (this.journal !== journal) throw new Error('Vault is locked');
        if (!journal.matches(await storage.read())) {
          throw new Error('Another window changed this vault. Reopen it and try again.');
        }
        await journal.rekey(await newKey(passphrase), null);
        this.protected.value = true;
      });
    } catch (error) {
      this.inert.value = false;
      this.session?.abort('Password protection could not be changed. Return to your draft.');
      throw error;
    } finally {
      this.busy.value = false;
    }
    this.session?.lock();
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
      this.error.value = errorText(error, 'Could not turn on password protection. Your space is still open.');
    }
  }

  setTheme(theme: Theme): void {
    this.theme.value = theme;
    this.env.applyTheme(theme);
  }

  /** The theme button: switches and, while open, remembers the choice in the workspace. */
  toggleTheme(): void {
    const next: Theme = this.theme.peek() === 'dark' ? 'light' : 'dark';
    this.setTheme(next);
    if (this.unlocked.peek()) this.env.workspace.setPref('theme', next);
  }

  /** The host asks the window to close: save first, then let the host close it. */
  async closeRequested(): Promise<void> {
    if (this.closing) return;
    this.closing = true;
    try {
      if (this.unlocked.peek()) {
        await this.env.workspace.flush();
        await this.compactNow();
      }
      const invoke = (this.env.invoke ?? hostInvoke)();
      if (invoke) await invoke('kesto_window', { action: 'close' });
    } catch (error) {
      // A reason that is already a sentence keeps its own full stop, not two.
      this.error.value = `Could not close: ${errorText(error, 'unknown error').replace(/\.+$/, '')}. Your draft is still open.`;
    } finally {
      this.closing = false;
    }
  }

  /** Any pointer or key input counts as activity for the idle lock. */
  touch(): void {
    this.lastActivity.value = this.env.now();
  }

  /** The once-a-second idle check. */
  tick(): void {
    if (
      this.protected.peek() &&
      this.unlocked.peek() &&
      this.env.now() - this.lastActivity.peek() >= IDLE_LIMIT_MS
    ) {
      void this.lock();
    }
  }

  visibilityChanged(): void {
    if (!this.env.hidden()) {
      if (this.awaitingVisible) {
        this.awaitingVisible = false;
        void this.openOrCreate(true).finally(() => {
          if (!this.awaitingVisible) this.loading.value = false;
        });
      }
      return;
    }
    if (!this.unlocked.peek()) return;
    if (this.protected.peek()) {
      void this.lock();
    } else {
      this.env.workspace.flush().catch((error: unknown) => {
        this.error.value = errorText(error, 'Save failed. Check free space and export a backup.');
      });
    }
  }

  /** Ctrl+Shift+L or ⌘+Shift+L; returns true when it locked. */
  keyPressed(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey'>): boolean {
    this.touch();
    const lockKey = (event.ctrlKey || event.metaKey) && event.shiftKey && event.key.toLowerCase() === 'l';
    if (!lockKey || !this.unlocked.peek() || !this.protected.peek()) return false;
    void this.lock();
    return true;
  }

  /** The page is going away: leave the session and forget the key. */
  pageHidden(): void {
    this.session?.leave();
    this.session = null;
    clearTimeout(this.compactTimer);
    this.journal = null;
  }

  private async waitForOpenings(): Promise<void> {
    await Promise.allSettled([...this.openings]);
  }
}
