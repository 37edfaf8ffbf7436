// An in-memory stand-in for BroadcastChannel: every channel of a name hears the
// others' messages (never its own), delivered as separate tasks like the real one.

import type { Channel, OpenChannel } from './channel';

export function channelHub(): { open: OpenChannel; sent: { name: string; message: unknown }[] } {
  const members = new Map<string, Set<(message: unknown) => void>>();
  const sent: { name: string; message: unknown }[] = [];
  const open: OpenChannel = (name) => {
    let listener: ((message: unknown) => void) | null = null;
    const receive = (message: unknown) => listener?.(message);
    const group = members.get(name) ?? new Set();
    members.set(name, group);
    group.add(receive);
    const channel: Channel = {
      post: (message) => {
        sent.push({ name, message });
        for (const other of group) if (other !== receive) queueMicrotask(() => other(message));
      },
      listen: (next) => {
        listener = next;
      },
      close: () => void group.delete(receive),
    };
    return channel;
  };
  return { open, sent };
}
