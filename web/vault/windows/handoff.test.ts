import { afterEach, describe, expect, it, vi } from 'vitest';
import { channelHub } from './windows.fixture';
import { newId } from './ids';
import { handOff, receiveHandOff, type WindowBootstrap } from './handoff';

afterEach(() => {
  vi.useRealTimers();
});

const vaultKey = () => crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']) as Promise<CryptoKey>;

async function bootstrap(key?: CryptoKey): Promise<WindowBootstrap> {
  return { cohort: newId(), key: key ?? (await vaultKey()), salt: 'c2FsdHNhbHRzYWx0c2FsdA==', note: 'item:1', members: [newId()], vault: null };
}

describe('key hand-off', () => {
  it('passes the key to the window that opens with the token, and answers with its client id', async () => {
    const hub = channelHub();
    const sent = await bootstrap();
    const client = newId();
    // The bootstrap is still being made when the new window says hello.
    let made!: (value: WindowBootstrap) => void;
    const opened = handOff(new Promise<WindowBootstrap>((resolve) => (made = resolve)), {
      hasLocks: () => true,
      openChannel: hub.open,
      openWindow: async (token) => {
        setTimeout(() => made(sent), 10);
        void receiveHandOff(token, hub.open).then((joined) => {
          expect(joined.bootstrap.key).toBe(sent.key);
          joined.ready(client);
        });
      },
    });
    await expect(opened).resolves.toBe(client);
  });

  it.each([
    ['an extractable key', async () => ({ key: await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, true, ['encrypt']) })],
    ['another algorithm', async () => ({ key: await crypto.subtle.generateKey({ name: 'HMAC', hash: 'SHA-256' }, false, ['sign']) })],
    ['no key object at all', async () => ({ key: { type: 'secret', extractable: false, algorithm: { name: 'AES-GCM' } } })],
    ['a handed vault without its head', async () => ({ vault: { document: {} } })],
    ['a handed vault without its text', async () => ({ vault: { head: '{}', text: {} } })],
  ])('a welcome carrying %s is ignored, and joining fails after 12 seconds', async (_, forged) => {
    vi.useFakeTimers();
    const hub = channelHub();
    const token = newId();
    const joining = receiveHandOff(token, hub.open);
    const outcome = expect(joining).rejects.toThrow('Could not connect to the original window. Close this window and try again.');
    const forger = hub.open(`kesto-people-window-${token}`);
    forger.post({ type: 'welcome', bootstrap: { ...(await bootstrap()), ...(await forged()) } });
    await vi.advanceTimersByTimeAsync(12_000);
    await outcome;
  });

  it('a welcome on another token never reaches the joining window', async () => {
    vi.useFakeTimers();
    const hub = channelHub();
    const joining = receiveHandOff(newId(), hub.open);
    const outcome = expect(joining).rejects.toThrow('Could not connect');
    hub.open(`kesto-people-window-${newId()}`).post({ type: 'welcome', bootstrap: await bootstrap() });
    await vi.advanceTimersByTimeAsync(12_000);
    await outcome;
  });

  it('joining with an invalid token fails at once', async () => {
    await expect(receiveHandOff('not-a-token', channelHub().open)).rejects.toThrow('Invalid note window');
  });

  it.each([
    ['without Web Locks', false, async () => undefined, 'This system cannot coordinate note windows.'],
    ['when the host refuses', true, () => Promise.reject('Up to eight note windows can be open at once'), 'Up to eight note windows can be open at once'],
  ])('opening fails %s', async (_, locks, openWindow, message) => {
    await expect(handOff(await bootstrap(), { hasLocks: () => locks, openChannel: channelHub().open, openWindow })).rejects.toThrow(message);
  });

  it('fails after 15 seconds when the new window never says it is ready', async () => {
    vi.useFakeTimers();
    const opened = handOff(await bootstrap(), { hasLocks: () => true, openChannel: channelHub().open, openWindow: async () => undefined });
    const outcome = expect(opened).rejects.toThrow('The new window did not finish opening. Your tab is still here.');
    await vi.advanceTimersByTimeAsync(15_000);
    await outcome;
  });
});
