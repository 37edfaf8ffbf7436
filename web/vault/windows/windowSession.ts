// A window session: the windows of one vault that announce themselves, tell
// each other when the vault changed, ask each other to save drafts before a
// lock, and lock together. Messages go over one BroadcastChannel per session
// and are handled one at a time, so a "lock" that follows a "prepare" waits
// for that window's drafts to be saved.

import { errorText } from '../../host';
import { broadcastChannel, type Channel, type OpenChannel } from './channel';
import { isId, newId } from './ids';

export const HEARTBEAT_MS = 1_000;
/** A peer heard from within this long is asked to save before a lock. */
export const FRESH_MS = 6_000;
export const PREPARE_TIMEOUT_MS = 10_000;
/**
 * A window curtained by "prepare" gives up waiting for the asker's lock or abort
 * after this long; longer than the asker's own wait, so a slow save still finishes.
 */
export const PREPARE_ABANDON_MS = 15_000;

export const NO_ANSWER = 'A note window did not respond. Return to your draft and try again.';
export const PEER_REFUSED = 'Another window could not save its draft';
export const PEER_ABORTED = 'Another window could not save. Return to your draft.';
export const ASKER_GONE = 'The window that asked to lock is gone. Return to your draft.';
export const SESSION_CLOSED = 'Window session closed';

export interface SessionOptions {
  /** Reload what another window stored. */
  refresh(): Promise<void>;
  /** Raise the lock curtain and save every draft; fails with the message to show. */
  prepare(): Promise<void>;
  /** Lock this window (forced: its drafts are saved by then). */
  locked(): Promise<void>;
  /** Show the error on the lock curtain, when it is up. */
  aborted(error: string): void;
  /** This window's last pointer or key input (ms), sent with every heartbeat. */
  activity(): number;
  now?(): number;
  openChannel?: OpenChannel;
}

type Message =
  | { type: 'hello' | 'heartbeat' | 'bye' | 'changed' | 'lock'; client: string; activity?: number }
  | { type: 'prepare' | 'prepared'; client: string; request: string }
  | { type: 'refused'; client: string; request: string; error?: string }
  | { type: 'abort'; client: string; error?: string };

interface Pending {
  waiting: Set<string>;
  resolve(): void;
  reject(error: Error): void;
  timer: ReturnType<typeof setTimeout>;
}

export class WindowSession {
  readonly client = newId();
  /** Client id → when it was last heard from (ms). */
  readonly peers = new Map<string, number>();
  private readonly activityOf = new Map<string, number>();
  private readonly channel: Channel;
  private readonly timer: ReturnType<typeof setInterval>;
  private closed = false;
  private preparation: Promise<void> | null = null;
  /** Who asked this window to prepare and has neither locked nor aborted since. */
  private asker: { client: string; timer: ReturnType<typeof setTimeout> } | null = null;
  private readonly pending = new Map<string, Pending>();
  /** Messages are handled one after another. */
  private handling: Promise<void> = Promise.resolve();

  private constructor(
    readonly id: string,
    private readonly options: SessionOptions,
  ) {
    this.channel = (options.openChannel ?? broadcastChannel)(`kesto-people-session-${id}`);
    this.channel.listen((message) => {
      this.handling = this.handling.then(() => this.receive(message)).catch(() => undefined);
    });
    this.post({ type: 'hello' });
    this.timer = setInterval(() => this.post({ type: 'heartbeat', activity: this.options.activity() }), HEARTBEAT_MS);
  }

  static create(id: string, options: SessionOptions): WindowSession {
    if (!isId(id)) throw new Error('Invalid window session');
    return new WindowSession(id, options);
  }

  private now(): number {
    return this.options.now?.() ?? Date.now();
  }

  members(): string[] {
    return [this.client, ...this.peers.keys()];
  }

  expectPeer(client: string): void {
    if (isId(client) && client !== this.client) this.peers.set(client, this.now());
  }

  /** The latest input in any window of the session that told us (ms); 0 when none did. */
  peerActivity(): number {
    return Math.max(0, ...this.activityOf.values());
  }

  changed(): void {
    this.post({ type: 'changed' });
  }

  /** Asks every window heard from lately to save its drafts; resolves once all have. */
  flushPeers(): Promise<void> {
    const now = this.now();
    const fresh = [...this.peers].filter(([, heard]) => now - heard <= FRESH_MS).map(([client]) => client);
    if (fresh.length === 0 || this.closed) return Promise.resolve();
    const request = newId();
    return new Promise<void>((resolve, reject) => {
      const timer = setTimeout(() => this.settle(request, new Error(NO_ANSWER)), PREPARE_TIMEOUT_MS);
      this.pending.set(request, { waiting: new Set(fresh), resolve, reject, timer });
      this.post({ type: 'prepare', request });
    });
  }

  lock(): void {
    this.post({ type: 'lock' });
  }

  abort(error: string): void {
    this.post({ type: 'abort', error });
  }

  dispose(): void {
    if (this.closed) return;
    this.post({ type: 'bye' });
    this.closed = true;
    clearInterval(this.timer);
    this.clearAsker();
    for (const request of [...this.pending.keys()]) this.settle(request, new Error(SESSION_CLOSED));
    this.channel.close();
  }

  private post(message: Record<string, unknown>): void {
    if (this.closed) return;
    try {
      this.channel.post({ ...message, client: this.client });
    } catch {
      // A closed channel: the window is going away.
    }
  }

  private settle(request: string, error?: Error): void {
    const pending = this.pending.get(request);
    if (!pending) return;
    this.pending.delete(request);
    clearTimeout(pending.timer);
    if (error) pending.reject(error);
    else pending.resolve();
  }

  private clearAsker(): void {
    if (this.asker) clearTimeout(this.asker.timer);
    this.asker = null;
  }

  private async receive(raw: unknown): Promise<void> {
    if (this.closed || typeof raw !== 'object' || raw === null) return;
    const message = raw as Message;
    if (!isId(message.client) || message.client === this.client) return;
    const sender = message.client;
    this.peers.set(sender, this.now());
    switch (message.type) {
      case 'hello':
        this.post({ type: 'heartbeat', activity: this.options.activity() });
        return;
      case 'heartbeat':
        if (typeof message.activity === 'number' && Number.isFinite(message.activity)) this.activityOf.set(sender, message.activity);
        return;
      case 'bye':
        this.peers.delete(sender);
        this.activityOf.delete(sender);
        // A request waiting on a window that left would otherwise wait out its timeout.
        for (const [request, pending] of this.pending) {
          pending.waiting.delete(sender);
          if (pending.waiting.size === 0) this.settle(request);
        }
        if (this.asker?.client === sender) this.giveUpWaiting();
        return;
      case 'changed':
        await this.options.refresh().catch(() => undefined);
        return;
      case 'prepare':
        if (!isId(message.request)) return;
        return this.prepare(sender, message.request);
      case 'prepared': {
        const pending = this.pending.get(message.request);
        if (!pending) return;
        pending.waiting.delete(sender);
        if (pending.waiting.size === 0) this.settle(message.request);
        return;
      }
      case 'refused':
        if (!this.pending.has(message.request)) return;
        this.settle(message.request, new Error(typeof message.error === 'string' && message.error ? message.error : PEER_REFUSED));
        return;
      case 'lock':
        return this.lockHere();
      case 'abort':
        this.clearAsker();
        this.preparation = null;
        this.options.aborted(typeof message.error === 'string' && message.error ? message.error : PEER_ABORTED);
        return;
    }
  }

  private async prepare(sender: string, request: string): Promise<void> {
    this.clearAsker();
    this.asker = { client: sender, timer: setTimeout(() => this.giveUpWaiting(), PREPARE_ABANDON_MS) };
    const preparation = this.options.prepare();
    this.preparation = preparation;
    try {
      await preparation;
      this.post({ type: 'prepared', request });
    } catch (error) {
      this.post({ type: 'refused', request, error: errorText(error, PEER_REFUSED) });
    }
  }

  /** The asker left or went quiet: the curtain offers the way back to the draft. */
  private giveUpWaiting(): void {
    this.clearAsker();
    this.preparation = null;
    this.options.aborted(ASKER_GONE);
  }

  /**
   * Locks with the group. A window that was not asked to prepare first (its heartbeat
   * went stale, say) saves its drafts now; when that fails it stays open with the error.
   */
  private async lockHere(): Promise<void> {
    this.clearAsker();
    const preparation = this.preparation ?? this.options.prepare();
    this.preparation = null;
    try {
      await preparation;
    } catch (error) {
      this.options.aborted(errorText(error, PEER_ABORTED));
      return;
    }
    await this.options.locked().catch(() => undefined);
  }
}
