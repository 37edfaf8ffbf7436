// The key hand-off: a window that opens a note window passes the open vault's
// key object to it over a one-time channel named by a token. The key travels
// by structured clone and stays non-extractable; it is never sent in another form.

import { errorText } from '../../host';
import type { HandedVault } from '../journal/journal';
import { broadcastChannel, handOffChannel, type OpenChannel } from './channel';
import { isId, newId } from './ids';

export const OPENER_TIMEOUT_MS = 15_000;
export const JOIN_TIMEOUT_MS = 12_000;

export interface WindowBootstrap {
  cohort: string;
  key: CryptoKey;
  salt: string;
  note: string;
  members: string[];
  /** The opener's open vault, so the new window need not read and check it again; null when it cannot be handed over. */
  vault: HandedVault | null;
}

export interface OpenerEnv {
  openChannel?: OpenChannel;
  /** Opens the page with "kesto-window" = token; fails with the message to show. */
  openWindow(token: string): Promise<void>;
  hasLocks(): boolean;
}

/**
 * Opener side: resolves with the new window's session client id once it is ready.
 * The bootstrap may still be in the making while the new window loads; it is sent once both are there.
 */
export function handOff(bootstrap: WindowBootstrap | Promise<WindowBootstrap>, env: OpenerEnv): Promise<string> {
  if (!env.hasLocks()) return Promise.reject(new Error('This system cannot coordinate note windows.'));
  const token = newId();
  const channel = (env.openChannel ?? broadcastChannel)(handOffChannel(token));
  let welcomed = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const done = new Promise<string>((resolve, reject) => {
    timer = setTimeout(() => reject(new Error('The new window did not finish opening. Your tab is still here.')), OPENER_TIMEOUT_MS);
    channel.listen((raw) => {
      if (typeof raw !== 'object' || raw === null) return;
      const message = raw as { type?: unknown; client?: unknown };
      if (message.type === 'hello' && !welcomed) {
        welcomed = true;
        void Promise.resolve(bootstrap).then((made) => {
          try {
            channel.post({ type: 'welcome', bootstrap: made });
          } catch {
            channel.post({ type: 'error', error: 'This system cannot securely share the unlocked vault.' });
            reject(new Error('This system cannot securely open another unlocked window.'));
          }
        }, reject);
      } else if (message.type === 'ready' && isId(message.client)) {
        resolve(message.client);
      }
    });
    env.openWindow(token).catch((error: unknown) => reject(new Error(errorText(error, 'The note window could not be opened.'))));
  });
  return done.finally(() => {
    clearTimeout(timer);
    channel.close();
  });
}

/** Whether a welcome's key is one this window may take: a non-extractable AES-GCM key object. */
export function acceptableKey(key: unknown): key is CryptoKey {
  if (typeof CryptoKey === 'function' && !(key instanceof CryptoKey)) return false;
  if (typeof key !== 'object' || key === null) return false;
  const { extractable, algorithm, type } = key as { extractable?: unknown; algorithm?: { name?: unknown }; type?: unknown };
  return extractable === false && type === 'secret' && algorithm?.name === 'AES-GCM';
}

function acceptableBootstrap(value: unknown): value is WindowBootstrap {
  if (typeof value !== 'object' || value === null) return false;
  const { cohort, key, salt, note, members, vault } = value as Record<string, unknown>;
  return (
    isId(cohort) &&
    acceptableKey(key) &&
    typeof salt === 'string' &&
    typeof note === 'string' &&
    Array.isArray(members) &&
    members.every(isId) &&
    (vault === null || handedVault(vault))
  );
}

/** The shape of a handed vault; whether it matches what is stored is the journal's to decide. */
function handedVault(value: unknown): value is HandedVault {
  if (typeof value !== 'object' || value === null) return false;
  const { head, text } = value as Record<string, unknown>;
  return typeof head === 'string' && typeof text === 'string';
}

export interface Joined {
  bootstrap: WindowBootstrap;
  /** Tells the opener this window is ready, and closes the channel. */
  ready(client: string): void;
  close(): void;
}

/** New-window side: waits for the opener's welcome. */
export function receiveHandOff(token: string, openChannel: OpenChannel = broadcastChannel): Promise<Joined> {
  if (!isId(token)) return Promise.reject(new Error('Invalid note window'));
  const channel = openChannel(handOffChannel(token));
  const close = () => channel.close();
  return new Promise<Joined>((resolve, reject) => {
    const timer = setTimeout(() => {
      close();
      reject(new Error('Could not connect to the original window. Close this window and try again.'));
    }, JOIN_TIMEOUT_MS);
    channel.listen((raw) => {
      if (typeof raw !== 'object' || raw === null) return;
      const message = raw as { type?: unknown; bootstrap?: unknown; error?: unknown };
      if (message.type === 'welcome' && acceptableBootstrap(message.bootstrap)) {
        clearTimeout(timer);
        const bootstrap = message.bootstrap;
        resolve({
          bootstrap,
          ready: (client) => {
            channel.post({ type: 'ready', client });
            close();
          },
          close,
        });
      } else if (message.type === 'error' && typeof message.error === 'string') {
        clearTimeout(timer);
        close();
        reject(new Error(message.error));
      }
    });
    channel.post({ type: 'hello' });
  });
}
