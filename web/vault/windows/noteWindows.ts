// The window functions of the vault controller: a window joins a session when
// it opens a note window or is opened as one, hands its key over, rejoins on
// reload, and leaves when the page goes. While in a session its writes hold
// the shared Web Lock and catch up on other windows' writes first.

import type { VaultAccess } from '../../data/pipeline/port';
import { desktopHost, errorText } from '../../host';
import { WRITE_LOCK } from '../format';
import type { VaultSession } from '../session/session';
import { PARAM_NOTE, PARAM_SESSION, PARAM_WINDOW, param, setParams, sessionToRejoin, noteWindowUrl, type PageAddress } from './address';
import type { OpenChannel } from './channel';
import { handOff, receiveHandOff } from './handoff';
import { newId } from './ids';
import { WindowSession } from './windowSession';

export const NEEDS_OPEN_VAULT = 'Unlock the vault before opening a note window';
export const CANNOT_COORDINATE = 'This system cannot coordinate note windows';
export const WINDOW_BLOCKED = 'The new window was blocked. Allow local app windows and try again.';
/** Polls of a joining window's workspace, every 20 ms. */
const READY_POLLS = 250;
const READY_POLL_MS = 20;

export interface NoteWindowsEnv {
  address: PageAddress;
  locks(): LockManager | null;
  openChannel?: OpenChannel;
  /** A popup of this page in a plain browser; null when the platform refused it. */
  openPopup(url: string, name: string, features: string): Window | null;
  /** The workspace of a joining window is ready to show its note. */
  workspaceReady(): boolean;
  /** Shows a note (a joining window's first note). */
  showNote(id: string): void;
}

export class NoteWindows {
  session: WindowSession | null = null;

  constructor(
    private readonly vault: VaultSession,
    private readonly env: NoteWindowsEnv,
  ) {}

  /** Whether this page was opened as a note window still to join its opener. */
  get joining(): string | null {
    return param(this.env.address, PARAM_WINDOW);
  }

  joinSession(id: string): WindowSession {
    if (this.session?.id === id) return this.session;
    const locks = this.env.locks();
    if (!locks) throw new Error(CANNOT_COORDINATE);
    this.session?.dispose();
    const vault = this.vault;
    const session = WindowSession.create(id, {
      refresh: () => vault.refresh(),
      prepare: async () => {
        vault.locking.value = true;
        vault.curtainError.value = '';
        try {
          await vault.flush();
        } catch (error) {
          vault.curtainError.value = errorText(error, 'Save failed. Your draft is still in memory.');
          throw error;
        }
      },
      locked: () => vault.lock(true),
      aborted: (error) => {
        if (vault.locking.peek()) vault.curtainError.value = error;
      },
      activity: () => vault.lastActivity.peek(),
      ...(this.env.openChannel ? { openChannel: this.env.openChannel } : {}),
    });
    this.session = session;
    vault.peers = {
      flushPeers: () => session.flushPeers(),
      lock: () => session.lock(),
      abort: (error) => session.abort(error),
      lastActivity: () => session.peerActivity(),
    };
    vault.coordinator = this.access(session, locks);
    setParams(this.env.address, { [PARAM_SESSION]: id });
    return session;
  }

  private access(session: WindowSession, locks: LockManager): VaultAccess {
    return {
      enabled: () => this.session === session,
      run: <T>(task: () => Promise<T>) => locks.request(WRITE_LOCK, { mode: 'exclusive' }, task) as Promise<T>,
      load: async () => (await this.vault.catchUp())?.document ?? null,
      catchUp: () => this.vault.catchUp(),
      changed: () => session.changed(),
    };
  }

  /** Opens a note in a new window that takes this window's key; resolves with its client id. */
  openNoteWindow(noteId: string): Promise<string> {
    const opening = this.open(noteId);
    this.vault.openings.add(opening);
    void opening.catch(() => undefined).finally(() => this.vault.openings.delete(opening));
    return opening;
  }

  private async open(noteId: string): Promise<string> {
    const vault = this.vault;
    await vault.flush();
    const key = vault.openKey;
    if (vault.locking.peek() || !vault.unlocked.peek() || !key) throw new Error(NEEDS_OPEN_VAULT);
    const session = this.session ?? this.joinSession(newId());
    // The open vault is made ready to hand over in a microtask, after handOff below has set
    // the new window on its way: it loads meanwhile.
    const bootstrap = Promise.resolve().then(() => ({
      cohort: session.id, key: key.key, salt: key.salt, note: noteId, members: session.members(), vault: vault.handOver(),
    }));
    const client = await handOff(
      bootstrap,
      {
        hasLocks: () => this.env.locks() !== null,
        openWindow: (token) => this.openWindow(token),
        ...(this.env.openChannel ? { openChannel: this.env.openChannel } : {}),
      },
    );
    session.expectPeer(client);
    return client;
  }

  private async openWindow(token: string): Promise<void> {
    const host = desktopHost();
    if (host) {
      await host.newWindow(token);
      return;
    }
    const popup = this.env.openPopup(noteWindowUrl(this.env.address, token).href, `kesto-${token}`, 'popup,width=1000,height=760');
    if (!popup) throw new Error(WINDOW_BLOCKED);
    // The note window needs nothing of its opener but the channel.
    try {
      popup.opener = null;
    } catch {
      // Some platforms keep the link read-only; the page never uses it.
    }
  }

  /** Start-up of a note window: take the key from the opener instead of opening the usual way. */
  async joinOpener(): Promise<void> {
    const token = this.joining ?? '';
    const vault = this.vault;
    let joined: Awaited<ReturnType<typeof receiveHandOff>> | null = null;
    try {
      joined = await receiveHandOff(token, this.env.openChannel);
      const { bootstrap } = joined;
      // Named before the workspace starts, so that it opens on this note.
      setParams(this.env.address, { [PARAM_NOTE]: bootstrap.note });
      await vault.openWithKey({ key: bootstrap.key, salt: bootstrap.salt }, bootstrap.vault);
      const session = this.joinSession(bootstrap.cohort);
      for (const member of bootstrap.members) session.expectPeer(member);
      setParams(this.env.address, { [PARAM_WINDOW]: null, [PARAM_NOTE]: bootstrap.note });
      await this.untilWorkspaceReady();
      this.env.showNote(bootstrap.note);
      joined.ready(session.client);
    } catch (error) {
      joined?.close();
      vault.abandonOpen();
      this.leave();
      throw error;
    }
  }

  private async untilWorkspaceReady(): Promise<void> {
    for (let poll = 0; poll < READY_POLLS; poll++) {
      if (this.env.workspaceReady()) return;
      await new Promise((resume) => setTimeout(resume, READY_POLL_MS));
    }
    throw new Error('The note window could not finish opening');
  }

  /** After a reload: rejoin the session the address names. Returns the note to show first, if any. */
  rejoin(): string | null {
    const id = sessionToRejoin(this.env.address);
    if (!id) return null;
    try {
      this.joinSession(id);
    } catch {
      // Without coordination the window works alone.
      return null;
    }
    return param(this.env.address, PARAM_NOTE);
  }

  /** The page is going away: say bye; the vault forgets its key itself. */
  leave(): void {
    this.session?.dispose();
    this.session = null;
    this.vault.peers = null;
    this.vault.coordinator = null;
  }
}
