// The named message channel windows of one profile share; tests stand in for it.

export interface Channel {
  post(message: unknown): void;
  /** Sets the one listener; messages arrive as they were posted (structured clone). */
  listen(listener: (message: unknown) => void): void;
  close(): void;
}

export type OpenChannel = (name: string) => Channel;

export const broadcastChannel: OpenChannel = (name) => {
  const channel = new BroadcastChannel(name);
  return {
    post: (message) => channel.postMessage(message),
    listen: (listener) => {
      channel.onmessage = (event: MessageEvent) => listener(event.data);
    },
    close: () => channel.close(),
  };
};

/** Whether this platform can hand a vault to another window and coordinate with it. */
export function canCoordinate(): boolean {
  return typeof BroadcastChannel === 'function' && typeof navigator !== 'undefined' && Boolean(navigator.locks);
}
