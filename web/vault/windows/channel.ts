// The named message channel windows of one profile share; tests stand in for it.

export interface Channel {
  post(message: unknown): void;
  /** Sets the one listener; messages arrive as they were posted (structured clone). */
  listen(listener: (message: unknown) => void): void;
  close(): void;
}

export type OpenChannel = (name: string) => Channel;

/** The one-time channel of a key hand-off. */
export const handOffChannel = (token: string) => `kesto-people-window-${token}`;

/** A hand-off channel the page opened before the app's code ran (public/early/hello.js), with what it received meanwhile. */
interface EarlyChannel {
  name: string;
  channel: BroadcastChannel;
  received: unknown[];
}

declare global {
  interface Window {
    __kestoEarlyChannel?: EarlyChannel | undefined;
  }
}

/** Takes over the early channel of that name, once. */
function takeEarly(name: string): EarlyChannel | null {
  const early = typeof window === 'undefined' ? undefined : window.__kestoEarlyChannel;
  if (!early || early.name !== name) return null;
  window.__kestoEarlyChannel = undefined;
  return early;
}

function wrap(channel: BroadcastChannel, received: unknown[] = []): Channel {
  return {
    post: (message) => channel.postMessage(message),
    listen: (listener) => {
      channel.onmessage = (event: MessageEvent) => listener(event.data);
      for (const message of received.splice(0)) listener(message);
    },
    close: () => channel.close(),
  };
}

export const broadcastChannel: OpenChannel = (name) => {
  const early = takeEarly(name);
  return early ? wrap(early.channel, early.received) : wrap(new BroadcastChannel(name));
};

/** Whether this platform can hand a vault to another window and coordinate with it. */
export function canCoordinate(): boolean {
  return typeof BroadcastChannel === 'function' && typeof navigator !== 'undefined' && Boolean(navigator.locks);
}
