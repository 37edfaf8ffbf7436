// The vault controller of one window: opens or creates the vault, keeps its
// key while the window is open, saves every commit, locks, and switches
// password protection. Views read its signals; nothing else holds the key.

import { signal } from '@preact/signals';
import type { VaultDocument } from '../data/types';
import { soloAccess, type VaultPort, type WorkspaceDriver } from '../data/pipeline/port';
import { decryptDocument, encryptDocument, type DocumentRules } from './documents';
import {
  deriveKey, encryptText, newKey, parseEnvelope, randomPassphrase, serializeEnvelope, type VaultKey,
} from './envelope';
import { EDITION_KIND } from './format';
import { errorText, hostInvoke, type HostInvoke } from './host';
import { PassphrasePrompt } from './prompt';
import { VaultStore } from './store';

export type Theme = 'light' | 'dark';

export const COULD_NOT_UNLOCK = 'Could not unlock. Check your passphrase or restore a valid backup.';
export const STORAGE_UNAVAILABLE = 'Cannot read your local vault. Storage may be unavailable.';
export const IDLE_LIMIT_MS = 300_000;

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
  /** Whether a save is still to come: a draft waiting for its autosave, or a write in flight. */
  savePending?(): boolean;
  invoke?(): HostInvoke | null;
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
  private key: VaultKey | null = null;
  private known: string | null = null;
  private legacy: string | null = null;
  private awaitingVisible = false;
  private closing = false;
  /** The vault reloads the page itself (locking): leaving needs no question then. */
  private reloading = false;

  readonly port: VaultPort = {
    saveText: (json) => this.saveText(json),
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
    let current: string | null;
    try {
      this.store = await this.env.openStore();
      current = await this.store.readCurrent();
      this.hasVault.value = current !== null;
      automatic = current === null || (await this.store.readDeviceAccess()) !== null;
      this.ready.value = true;
    } catch {
      this.error.value = STORAGE_UNAVAILABLE;
      this.loading.value = false;
      return;
    }
    // The envelope was read a moment ago: reading tens of megabytes again would only slow the open.
    if (automatic) await this.openOrCreate(true, current);
    // A hidden page opens nothing; it keeps loading until it is shown again.
    if (!this.awaitingVisible) this.loading.value = false;
  }

  /** The lock screen's submit (typed) or the start-up open (automatic). */
  async openOrCreate(automatic: boolean, prefetched?: string | null): Promise<void> {
    const store = this.store;
    if (!store || this.unlocked.peek()) return;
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
      const current = prefetched !== undefined ? prefetched : await store.readCurrent();
      let document: VaultDocument;
      if (current !== null) {
        this.hasVault.value = true;
        const envelope = parseEnvelope(current, this.kind);
        const access = await store.readDeviceAccess();
        const key = automatic && access?.salt === envelope.salt ? access.key : await deriveKey(typed, envelope.salt);
        const opened = await decryptDocument(envelope, key, this.kind, this.env.rules);
        this.protected.value = access === null;
        if (abandoned()) return;
        this.key = { key, salt: envelope.salt };
        this.known = current;
        this.legacy = opened.legacy ? current : null;
        document = opened.document;
      } else {
        if (!automatic && typed !== repeat) throw new Error('Passphrases do not match');
        const key = await newKey(automatic ? randomPassphrase() : typed);
        const fresh = this.env.rules.newDocument();
        const text = serializeEnvelope(await encryptDocument(fresh, key, this.kind, this.env.rules));
        await store.writeCurrent(null, text, null, automatic ? { key: key.key, salt: key.salt } : null);
        this.protected.value = !automatic;
        this.hasVault.value = true;
        if (abandoned()) return;
        this.key = key;
        this.known = text;
        this.legacy = null;
        document = fresh;
      }
      this.setTheme(document.prefs.theme === 'dark' ? 'dark' : 'light');
      await this.env.workspace.start(document, this.port);
      this.unlocked.value = true;
      this.lastActivity.value = this.env.now();
      this.env.persist();
    } catch (error) {
      this.key = null;
      this.error.value = this.hasVault.peek() ? COULD_NOT_UNLOCK : errorText(error, 'Could not create vault');
    } finally {
      this.passphrase.value = '';
      this.confirm.value = '';
      this.busy.value = false;
    }
  }

  /** The envelope string this window last read or wrote (backups export it as it is). */
  get knownEnvelope(): string | null {
    return this.known;
  }

  /** The open vault's key and salt; null while locked. */
  get openKey(): VaultKey | null {
    return this.key;
  }

  /** Encrypts and stores a checked document's JSON text (every commit goes through here). */
  private async saveText(json: string | Uint8Array): Promise<void> {
    const store = this.store;
    const key = this.key;
    if (!store || !key) throw new Error('Vault is locked');
    const text = serializeEnvelope(await encryptText(json, key, this.kind));
    await store.writeCurrent(this.known, text, this.legacy);
    this.known = text;
    this.legacy = null;
  }

  /** Saves pending work and reloads the page; forced skips the saving. */
  async lock(force = false): Promise<void> {
    if (this.locking.peek() && !force) return;
    this.generation++;
    if (!this.unlocked.peek()) {
      this.passphrase.value = '';
      this.confirm.value = '';
      this.key = null;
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
      } catch (error) {
        const text = errorText(error, 'Save failed. Your draft is still in memory.');
        this.curtainError.value = text;
        this.session?.abort(text);
        return;
      }
    }
    this.key = null;
    this.passphrase.value = '';
    this.confirm.value = '';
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
    if (!this.unlocked.peek() || !this.key || !this.store) throw new Error('Open your space first');
    const store = this.store;
    if (!on) {
      this.busy.value = true;
      try {
        await this.env.workspace.flush();
        const key = this.key;
        await store.setDeviceAccess(this.known, { key: key.key, salt: key.salt });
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
        const known = this.known;
        const old = this.key;
        if (!old || known === null) throw new Error('Vault is locked');
        if ((await store.readCurrent()) !== known) {
          throw new Error('Another window changed this vault. Reopen it and try again.');
        }
        const next = await newKey(passphrase);
        const { document } = await decryptDocument(parseEnvelope(known, this.kind), old.key, this.kind, this.env.rules);
        const text = serializeEnvelope(await encryptDocument(document, next, this.kind, this.env.rules));
        await store.writeCurrent(known, text, this.legacy, null);
        this.known = text;
        this.key = next;
        this.legacy = null;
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
      if (this.unlocked.peek()) await this.env.workspace.flush();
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
    this.saveQuietly();
    return true;
  }

  /** The page is going away: save what is pending, then leave the session and forget the key. */
  pageHidden(): void {
    const leave = () => {
      this.session?.leave();
      this.session = null;
      this.key = null;
    };
    if (this.reloading || !this.unlocked.peek()) return leave();
    // Saving needs the key, so it is forgotten only once the drafts are stored (or cannot be).
    this.saveQuietly().finally(leave);
  }

  /** Flushes without a caller to tell: a failure shows on the page, if the page stays. */
  private saveQuietly(): Promise<void> {
    return this.env.workspace.flush().catch((error: unknown) => {
      this.error.value = errorText(error, 'Save failed. Check free space and export a backup.');
    });
  }

  private async waitForOpenings(): Promise<void> {
    await Promise.allSettled([...this.openings]);
  }
}
