// The vault session of one window: opens or creates the vault, keeps its key
// while the window is open, saves every commit, locks, and switches password
// protection. Views read its signals; nothing else holds the key.

import { signal } from '@preact/signals';
import type { VaultDocument } from '../../data/types';
import { soloAccess, type VaultPort, type WorkspaceDriver } from '../../data/pipeline/port';
import { errorText } from '../../host';
import { decryptDocument, encryptDocument, type DocumentRules } from '../documents';
import {
  deriveKey, encryptText, newKey, parseEnvelope, randomPassphrase, serializeEnvelope, type VaultKey,
} from '../envelope';
import { EDITION_KIND } from '../format';
import { PassphrasePrompt } from '../prompt';
import { VaultStore } from '../store';

export const COULD_NOT_UNLOCK = 'Could not unlock. Check your passphrase or restore a valid backup.';
export const STORAGE_UNAVAILABLE = 'Cannot read your local vault. Storage may be unavailable.';
export const IDLE_LIMIT_MS = 300_000;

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
}

/** What the typed open or create needs; null opens automatically (no passphrase). */
export type Secret = { passphrase: string; repeat: string } | null;

/** How an open attempt ended: open, given up for a newer attempt or a lock, or waiting for the page to be shown. */
export type OpenOutcome = 'open' | 'abandoned' | 'wait-until-shown';

export class VaultSession {
  readonly kind: string;
  readonly prompt = new PassphrasePrompt();

  /** The database is open, so an open can run. */
  readonly ready = signal(false);
  readonly hasVault = signal(false);
  readonly unlocked = signal(false);
  readonly protected = signal(true);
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

  private store: VaultStore | null = null;
  private generation = 0;
  private key: VaultKey | null = null;
  private known: string | null = null;
  private legacy: string | null = null;
  /** The vault reloads the page itself (locking): leaving needs no question then. */
  private reloading = false;

  readonly port: VaultPort = {
    saveText: (json) => this.saveText(json),
    access: soloAccess,
  };

  constructor(private readonly env: SessionEnv) {
    this.kind = env.kind ?? EDITION_KIND;
  }

  /**
   * Opens the database and reads the stored envelope; `automatic` when the vault opens
   * without a passphrase (none exists yet, or protection is off). Fails with the message to show.
   */
  async connect(): Promise<{ current: string | null; automatic: boolean }> {
    try {
      this.store = await this.env.openStore();
      const current = await this.store.readCurrent();
      this.hasVault.value = current !== null;
      const automatic = current === null || (await this.store.readDeviceAccess()) !== null;
      this.ready.value = true;
      return { current, automatic };
    } catch {
      throw new Error(STORAGE_UNAVAILABLE);
    }
  }

  /**
   * Opens the vault with a typed passphrase, or without one (null); creates it when none
   * exists. `prefetched` is the envelope `connect` just read. Fails with the message to show.
   */
  async open(secret: Secret, prefetched?: string | null): Promise<OpenOutcome> {
    const store = this.store;
    if (!store || this.unlocked.peek()) return 'abandoned';
    const automatic = secret === null;
    const generation = ++this.generation;
    const abandoned = (): OpenOutcome | null => {
      if (generation !== this.generation) return 'abandoned';
      if (!this.env.hidden()) return null;
      // Retried when the page is shown; otherwise nobody could ever open it.
      return automatic ? 'wait-until-shown' : 'abandoned';
    };
    try {
      const current = prefetched !== undefined ? prefetched : await store.readCurrent();
      let document: VaultDocument;
      if (current !== null) {
        this.hasVault.value = true;
        const envelope = parseEnvelope(current, this.kind);
        const access = await store.readDeviceAccess();
        const key = automatic && access?.salt === envelope.salt ? access.key : await deriveKey(secret?.passphrase ?? '', envelope.salt);
        const opened = await decryptDocument(envelope, key, this.kind, this.env.rules);
        this.protected.value = access === null;
        const gaveUp = abandoned();
        if (gaveUp) return gaveUp;
        this.key = { key, salt: envelope.salt };
        this.known = current;
        this.legacy = opened.legacy ? current : null;
        document = opened.document;
      } else {
        if (secret && secret.passphrase !== secret.repeat) throw new Error('Passphrases do not match');
        const key = await newKey(secret ? secret.passphrase : randomPassphrase());
        const fresh = this.env.rules.newDocument();
        const text = serializeEnvelope(await encryptDocument(fresh, key, this.kind, this.env.rules));
        await store.writeCurrent(null, text, null, automatic ? { key: key.key, salt: key.salt } : null);
        this.protected.value = !automatic;
        this.hasVault.value = true;
        const gaveUp = abandoned();
        if (gaveUp) return gaveUp;
        this.key = key;
        this.known = text;
        this.legacy = null;
        document = fresh;
      }
      this.env.applyTheme(document.prefs.theme === 'dark' ? 'dark' : 'light');
      await this.env.workspace.start(document, this.port);
      this.unlocked.value = true;
      this.lastActivity.value = this.env.now();
      this.env.persist();
      return 'open';
    } catch (error) {
      this.key = null;
      throw new Error(this.hasVault.peek() ? COULD_NOT_UNLOCK : errorText(error, 'Could not create vault'));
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
      this.key = null;
      return;
    }
    this.locking.value = true;
    this.curtainError.value = '';
    this.alert.value = '';
    this.prompt.cancel();
    if (!force) {
      try {
        await this.waitForOpenings();
        await this.env.workspace.flush();
      } catch (error) {
        this.curtainError.value = errorText(error, 'Save failed. Your draft is still in memory.');
        return;
      }
    }
    this.key = null;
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
      throw error;
    } finally {
      this.busy.value = false;
    }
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

  /** The page is going away: save what is pending, then forget the key. */
  pageHidden(): void {
    if (this.reloading || !this.unlocked.peek()) {
      this.key = null;
      return;
    }
    // Saving needs the key, so it is forgotten only once the drafts are stored (or cannot be).
    void this.saveQuietly().finally(() => (this.key = null));
  }

  /** Flushes without a caller to tell: a failure shows on the page, if the page stays. */
  private saveQuietly(): Promise<void> {
    return this.env.workspace.flush().catch((error: unknown) => {
      this.alert.value = errorText(error, 'Save failed. Check free space and export a backup.');
    });
  }

  private async waitForOpenings(): Promise<void> {
    await Promise.allSettled([...this.openings]);
  }
}
