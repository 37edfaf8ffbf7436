import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { channelHub } from './windows.fixture';
import { newId } from './ids';
import { ASKER_GONE, NO_ANSWER, PEER_ABORTED, WindowSession, type SessionOptions } from './windowSession';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

/** A window of the session: what its callbacks saw, and how its drafts save. */
function windowOf(hub: ReturnType<typeof channelHub>, id: string) {
  const seen: string[] = [];
  let save: () => Promise<void> = async () => undefined;
  const options: SessionOptions = {
    refresh: async () => void seen.push('refresh'),
    prepare: async () => {
      seen.push('prepare');
      await save();
      seen.push('saved');
    },
    locked: async () => void seen.push('locked'),
    aborted: (error) => void seen.push(`aborted: ${error}`),
    activity: () => 0,
    openChannel: hub.open,
  };
  const session = WindowSession.create(id, options);
  return { session, seen, saveWith: (next: () => Promise<void>) => (save = next) };
}

/** Lets queued messages and the handlers they start run. */
const settle = () => vi.advanceTimersByTimeAsync(0);

describe('WindowSession', () => {
  it('refuses an invalid session id', () => {
    expect(() => WindowSession.create('NOT-A-UUID', {} as SessionOptions)).toThrow('Invalid window session');
  });

  it.each([
    ['its own messages', (own: string) => ({ type: 'changed', client: own })],
    ['an invalid client id', () => ({ type: 'changed', client: 'someone' })],
    ['what is not an object', () => 'changed'],
  ])('ignores %s', async (_, message) => {
    const hub = channelHub();
    const id = newId();
    const a = windowOf(hub, id);
    const forger = hub.open(`kesto-people-session-${id}`);
    forger.post(message(a.session.client));
    await settle();
    expect(a.seen).toEqual([]);
    expect(a.session.peers.size).toBe(0);
  });

  it('a window that writes tells the others, who refresh', async () => {
    const hub = channelHub();
    const id = newId();
    const a = windowOf(hub, id);
    const b = windowOf(hub, id);
    await settle();
    expect(a.session.members()).toEqual([a.session.client, b.session.client]);
    a.session.changed();
    await settle();
    expect(b.seen).toEqual(['refresh']);
  });

  it('flushPeers returns at once when every peer was last heard over 6 seconds ago', async () => {
    const hub = channelHub();
    const a = windowOf(hub, newId());
    a.session.expectPeer(newId());
    await vi.advanceTimersByTimeAsync(7_000);
    await expect(a.session.flushPeers()).resolves.toBeUndefined();
    expect(hub.sent.some(({ message }) => (message as { type: string }).type === 'prepare')).toBe(false);
  });

  it('lock waits for the peer to finish saving before it locks', async () => {
    const hub = channelHub();
    const id = newId();
    const a = windowOf(hub, id);
    const b = windowOf(hub, id);
    let finish!: () => void;
    b.saveWith(() => new Promise((done) => (finish = done)));
    await settle();
    const flushed = a.session.flushPeers();
    await settle();
    a.session.lock();
    await settle();
    expect(b.seen).toEqual(['prepare']);
    finish();
    await flushed;
    await settle();
    expect(b.seen).toEqual(['prepare', 'saved', 'locked']);
  });

  it.each([
    ['with its text', 'Disk full', 'Disk full'],
    ['without text', '', 'Another window could not save its draft'],
  ])('a refusal %s fails flushPeers; abort reaches the others', async (_, text, expected) => {
    const hub = channelHub();
    const id = newId();
    const a = windowOf(hub, id);
    const b = windowOf(hub, id);
    b.saveWith(() => Promise.reject(text ? new Error(text) : new Error()));
    await settle();
    await expect(Promise.all([a.session.flushPeers(), settle()])).rejects.toThrow(expected);
    a.session.abort('');
    await settle();
    expect(b.seen.at(-1)).toBe(`aborted: ${PEER_ABORTED}`);
  });

  it('flushPeers fails after 10 seconds without an answer', async () => {
    const hub = channelHub();
    const a = windowOf(hub, newId());
    a.session.expectPeer(newId());
    const flushed = a.session.flushPeers();
    const outcome = expect(flushed).rejects.toThrow(NO_ANSWER);
    await vi.advanceTimersByTimeAsync(10_000);
    await outcome;
  });

  it.each([
    ['says bye', async (asker: WindowSession) => asker.dispose()],
    ['goes quiet', async () => void (await vi.advanceTimersByTimeAsync(15_000))],
  ])('a curtained window offers the way back when the asker %s', async (_, goAway) => {
    const hub = channelHub();
    const id = newId();
    const asker = windowOf(hub, id);
    const b = windowOf(hub, id);
    await settle();
    void asker.session.flushPeers().catch(() => undefined);
    await settle();
    expect(b.seen).toEqual(['prepare', 'saved']);
    await goAway(asker.session);
    await settle();
    expect(b.seen).toEqual(['prepare', 'saved', `aborted: ${ASKER_GONE}`]);
  });

  it('a lock that was never prepared for saves the drafts first, and stays open when they cannot be saved', async () => {
    const hub = channelHub();
    const id = newId();
    const a = windowOf(hub, id);
    const b = windowOf(hub, id);
    const c = windowOf(hub, id);
    c.saveWith(() => Promise.reject(new Error('An edit could not be saved. Return to your draft.')));
    await settle();
    a.session.lock();
    await settle();
    expect(b.seen).toEqual(['prepare', 'saved', 'locked']);
    expect(c.seen).toEqual(['prepare', 'aborted: An edit could not be saved. Return to your draft.']);
  });

  it('heartbeats carry each window’s last input, so idleness is the whole group’s', async () => {
    const hub = channelHub();
    const id = newId();
    const a = windowOf(hub, id);
    const session = WindowSession.create(id, { ...({} as SessionOptions), refresh: async () => undefined, prepare: async () => undefined, locked: async () => undefined, aborted: () => undefined, activity: () => 42_000, openChannel: hub.open });
    await vi.advanceTimersByTimeAsync(1_000);
    expect(a.session.peerActivity()).toBe(42_000);
    session.dispose();
  });

  it('a disposed session fails its pending requests and posts nothing more', async () => {
    const hub = channelHub();
    const a = windowOf(hub, newId());
    a.session.expectPeer(newId());
    const flushed = a.session.flushPeers();
    a.session.dispose();
    await expect(flushed).rejects.toThrow('Window session closed');
    const count = hub.sent.length;
    a.session.changed();
    await vi.advanceTimersByTimeAsync(3_000);
    expect(hub.sent.length).toBe(count);
  });
});
