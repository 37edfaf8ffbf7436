import { signal } from '@preact/signals';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { VaultSession } from '../session/session';
import type { PageAddress } from './address';
import { newId } from './ids';
import { CANNOT_COORDINATE, NEEDS_OPEN_VAULT, NoteWindows, WINDOW_BLOCKED } from './noteWindows';
import { channelHub } from './windows.fixture';

afterEach(() => {
  vi.useRealTimers();
});

function address(start: string): PageAddress & { url: URL } {
  const page = { url: new URL(start), read: () => new URL(page.url), replace: (url: URL) => void (page.url = url) };
  return page;
}

async function vault(unlocked = true) {
  const key = (await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt'])) as CryptoKey;
  return {
    unlocked: signal(unlocked),
    locking: signal(false),
    curtainError: signal(''),
    lastActivity: signal(0),
    openings: new Set<Promise<unknown>>(),
    openKey: unlocked ? { key, salt: 'c2FsdHNhbHRzYWx0c2FsdA==' } : null,
    flush: vi.fn(async () => undefined),
    abandonOpen: vi.fn(),
    openWithKey: vi.fn(async () => undefined),
    handOver: async () => null,
    peers: null,
    coordinator: null,
  } as unknown as VaultSession & { abandonOpen: ReturnType<typeof vi.fn> };
}

function windows(session: VaultSession, page = address('http://127.0.0.1/index.html#/notes'), locks = true) {
  return new NoteWindows(session, {
    address: page,
    locks: () => (locks ? ({ request: (_: string, __: unknown, task: () => unknown) => Promise.resolve(task()) } as unknown as LockManager) : null),
    openChannel: channelHub().open,
    openPopup: () => null,
    workspaceReady: () => true,
    showNote: () => undefined,
  });
}

describe('NoteWindows', () => {
  it('refuses to open a note window while the vault is locked', async () => {
    await expect(windows(await vault(false)).openNoteWindow('item:1')).rejects.toThrow(NEEDS_OPEN_VAULT);
  });

  it('reports a blocked popup, and the opening leaves the set of openings in progress', async () => {
    const session = await vault();
    const opening = windows(session).openNoteWindow('item:1');
    expect(session.openings.size).toBe(1);
    await expect(opening).rejects.toThrow(WINDOW_BLOCKED);
    await vi.waitFor(() => expect(session.openings.size).toBe(0));
  });

  it('joining a session writes its id into the address, so that a reload rejoins it', async () => {
    const page = address('http://127.0.0.1/index.html?kesto-note=item%3A1#/notes/ana');
    const controller = windows(await vault(), page);
    const id = newId();
    controller.joinSession(id);
    expect(page.url.searchParams.get('kesto-session')).toBe(id);
    expect(page.url.hash).toBe('#/notes/ana');
    const again = windows(await vault(), page);
    expect(again.rejoin()).toBe('item:1');
    expect(again.session?.id).toBe(id);
    controller.leave();
    again.leave();
  });

  it('without Web Locks a window works alone', async () => {
    const alone = windows(await vault(), undefined, false);
    expect(() => alone.joinSession(newId())).toThrow(CANNOT_COORDINATE);
  });

  it('a note window whose opener never answers forgets the key and stays locked', async () => {
    vi.useFakeTimers();
    const session = await vault(false);
    const controller = windows(session, address(`http://127.0.0.1/index.html?kesto-window=${newId()}`));
    const joining = expect(controller.joinOpener()).rejects.toThrow('Could not connect to the original window');
    await vi.advanceTimersByTimeAsync(12_000);
    await joining;
    expect(session.abandonOpen).toHaveBeenCalled();
    expect(controller.session).toBeNull();
  });
});
