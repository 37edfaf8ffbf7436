import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it, vi } from 'vitest';
import type { VaultDocument } from '../data/types';
import type { VaultPort, WorkspaceDriver } from '../data/pipeline/port';
import { COULD_NOT_UNLOCK, VaultController, type ControllerEnv } from './controller';
import type { DocumentRules } from './documents';
import { encryptText, newKey, parseEnvelope, serializeEnvelope } from './envelope';
import { CHANGED_ELSEWHERE, VaultStore } from './store';
import { JournalStorage } from './journal/storage';

const PASS = 'a long enough passphrase';

function doc(prefs: Record<string, unknown> = {}): VaultDocument {
  return {
    version: 2, recs: [], bodies: [], activity: [],
    meta: { schemaVersion: 4, seedVersion: 0, rev: 0, origin: 'baseline', writes: 0 }, prefs,
  };
}

const rules: DocumentRules = {
  newDocument: () => doc(),
  checkDocument(document) {
    if (document.version !== 2) throw new Error('Invalid Zumo vault');
  },
  loadDocument(raw) {
    const value = raw as VaultDocument;
    if ((value.version as number) === 1) return { ...doc(), recs: [] };
    rules.checkDocument(value);
    return value;
  },
};

class FakeWorkspace implements WorkspaceDriver {
  document: VaultDocument | null = null;
  port: VaultPort | null = null;
  flushes = 0;
  flushError: Error | null = null;
  stopped = false;
  prefs: Record<string, unknown> = {};
  async start(document: VaultDocument, vault: VaultPort) {
    this.document = document;
    this.port = vault;
  }
  async flush() {
    this.flushes++;
    if (this.flushError) throw this.flushError;
  }
  stop() {
    this.stopped = true;
  }
  setPref(key: string, value: unknown) {
    this.prefs[key] = value;
  }
  exclusive<T>(task: () => Promise<T>) {
    return task();
  }
}

interface Page {
  factory: IDBFactory;
  controller: VaultController;
  workspace: FakeWorkspace;
  env: ControllerEnv & { hiddenPage: boolean; time: number; reloads: number; themes: string[] };
}

function page(factory = new IDBFactory(), extra: Partial<ControllerEnv> = {}): Page {
  const workspace = new FakeWorkspace();
  const env: Page['env'] = {
    hiddenPage: false,
    time: 1_000,
    reloads: 0,
    themes: [] as string[],
    openStore: () => VaultStore.open('kesto-people-v1', factory),
    rules,
    workspace,
    reload() {
      env.reloads++;
    },
    hidden: () => env.hiddenPage,
    now: () => env.time,
    applyTheme: (theme: string) => env.themes.push(theme),
    persist: vi.fn<() => void>(),
    invoke: () => null,
    ...extra,
  };
  return { factory, controller: new VaultController(env), workspace, env };
}

/** What is stored: the vault's head (or the previous layout's envelope) and the device access. */
async function stored(factory: IDBFactory) {
  const store = await VaultStore.open('kesto-people-v1', factory);
  const { head, current } = await new JournalStorage(store.db).read();
  const result = { vault: head ?? current, access: await store.readDeviceAccess() };
  store.close();
  return result;
}

/** A protected vault holding `document`, written straight into the database. */
async function protectedVault(document: unknown = doc()) {
  const factory = new IDBFactory();
  const key = await newKey(PASS);
  const store = await VaultStore.open('kesto-people-v1', factory);
  const text = serializeEnvelope(await encryptText(JSON.stringify(document), key, 'rovivi'));
  await store.writeCurrent(null, text, null, null);
  store.close();
  return { factory, text };
}

describe('opening', () => {
  it('creates an unprotected vault on first start and reopens it without asking', async () => {
    const first = page();
    await first.controller.start();
    expect(first.controller.unlocked.value).toBe(true);
    expect(first.controller.protected.value).toBe(false);
    expect(first.controller.loading.value).toBe(false);
    const { vault, access } = await stored(first.factory);
    const envelope = parseEnvelope(vault!, 'rovivi');
    expect(access?.salt).toBe(envelope.salt);
    expect(first.env.persist).toHaveBeenCalledOnce();

    const again = page(first.factory);
    await again.controller.start();
    expect(again.controller.unlocked.value).toBe(true);
    expect(again.workspace.document).toEqual(doc());
  });

  it('waits for a hidden page to be shown instead of stranding it on the lock screen', async () => {
    const first = page();
    first.env.hiddenPage = true;
    await first.controller.start();
    expect(first.controller.unlocked.value).toBe(false);
    expect(first.controller.loading.value).toBe(true);
    expect((await stored(first.factory)).access).not.toBeNull();

    first.env.hiddenPage = false;
    first.controller.visibilityChanged();
    await vi.waitFor(() => expect(first.controller.unlocked.value).toBe(true));
    expect(first.controller.loading.value).toBe(false);
    expect(first.controller.error.value).toBe('');
  });

  it('shows the lock screen for a protected vault and opens it with the passphrase', async () => {
    const { factory } = await protectedVault(doc({ theme: 'dark' }));
    const p = page(factory);
    await p.controller.start();
    expect(p.controller.unlocked.value).toBe(false);
    expect(p.controller.hasVault.value).toBe(true);
    expect(p.controller.ready.value).toBe(true);

    p.controller.passphrase.value = 'not the passphrase';
    await p.controller.openOrCreate(false);
    expect(p.controller.error.value).toBe(COULD_NOT_UNLOCK);
    expect(p.controller.passphrase.value).toBe('');
    expect(p.workspace.document).toBeNull();

    p.controller.passphrase.value = PASS;
    await p.controller.openOrCreate(false);
    expect(p.controller.unlocked.value).toBe(true);
    expect(p.controller.protected.value).toBe(true);
    expect(p.controller.error.value).toBe('');
    expect(p.env.themes).toEqual(['light', 'dark']);
  });

  it.each([
    ['a changed ciphertext character', (t: string) => t.replace(/"ciphertext":"(.)/, (_, c) => `"ciphertext":"${c === 'A' ? 'B' : 'A'}`)],
    ['iterations 100000', (t: string) => t.replace('600000', '100000')],
    ['an extra key', (t: string) => t.replace('{', '{"extra":1,')],
  ])('refuses a stored envelope with %s with the unlock message', async (_, tamper) => {
    const { factory, text } = await protectedVault();
    const store = await VaultStore.open('kesto-people-v1', factory);
    await store.writeCurrent(text, tamper(text));
    const p = page(factory);
    await p.controller.start();
    p.controller.passphrase.value = PASS;
    await p.controller.openOrCreate(false);
    expect(p.controller.unlocked.value).toBe(false);
    expect(p.controller.error.value).toBe(COULD_NOT_UNLOCK);
  });

  it('refuses a decrypted document that fails its check', async () => {
    const { factory } = await protectedVault({ version: 2, recs: 'nope' });
    const p = page(factory, {
      rules: { ...rules, loadDocument: () => { throw new Error('Invalid Zumo vault'); } },
    });
    await p.controller.start();
    p.controller.passphrase.value = PASS;
    await p.controller.openOrCreate(false);
    expect(p.controller.error.value).toBe(COULD_NOT_UNLOCK);
  });

  it.each([
    ['different passphrases', PASS, PASS + '!', 'Passphrases do not match'],
    ['a 13-character passphrase', 'x'.repeat(13), 'x'.repeat(13), 'Use a passphrase of 14–1024 characters'],
  ])('refuses to create a protected vault with %s and writes nothing', async (_, first, second, message) => {
    // The typed creation form shows only when the automatic creation did not happen.
    const empty = page();
    empty.controller['store'] = await VaultStore.open('kesto-people-v1', empty.factory);
    empty.controller.passphrase.value = first;
    empty.controller.confirm.value = second;
    await empty.controller.openOrCreate(false);
    expect(empty.controller.error.value).toBe(message);
    expect(empty.controller.passphrase.value).toBe('');
    expect((await stored(empty.factory)).vault).toBeNull();
  });

  it('never stores a new document that fails its check', async () => {
    const p = page(new IDBFactory(), {
      rules: { ...rules, newDocument: () => ({ ...doc(), version: 3 as 2 }) },
    });
    await p.controller.start();
    expect(p.controller.error.value).toBe('Invalid Zumo vault');
    expect((await stored(p.factory)).vault).toBeNull();
  });

  it('never writes a new vault over a stored value that is not an envelope string', async () => {
    const factory = new IDBFactory();
    const store = await VaultStore.open('kesto-people-v1', factory);
    const damaged = () =>
      new Promise<unknown>((done) => {
        const get = store['db'].transaction('vault').objectStore('vault').get('current');
        get.onsuccess = () => done(get.result);
      });
    await new Promise((done) => {
      const tx = store['db'].transaction('vault', 'readwrite');
      tx.objectStore('vault').put({ broken: true }, 'current');
      tx.oncomplete = done;
    });
    const p = page(factory);
    await p.controller.start();
    expect(p.controller.unlocked.value).toBe(false);
    expect(p.controller.error.value).toBe('Cannot read your local vault. Storage may be unavailable.');
    expect(await damaged()).toEqual({ broken: true });
    store.close();
  });

  it('reports unreadable storage on the lock screen', async () => {
    const p = page(new IDBFactory(), { openStore: () => Promise.reject(new Error('Cannot open local storage')) });
    await p.controller.start();
    expect(p.controller.error.value).toBe('Cannot read your local vault. Storage may be unavailable.');
    expect(p.controller.loading.value).toBe(false);
    expect(p.controller.ready.value).toBe(false);
  });
});

describe('saving', () => {
  it('saves whole documents and refuses to overwrite another window', async () => {
    const first = page();
    await first.controller.start();
    const second = page(first.factory);
    await second.controller.start();
    await first.workspace.port!.saveText(JSON.stringify(doc({ theme: 'dark' })));
    const afterFirst = (await stored(first.factory)).vault;
    await expect(second.workspace.port!.saveText(JSON.stringify(doc()))).rejects.toThrow(CHANGED_ELSEWHERE);
    expect((await stored(first.factory)).vault).toBe(afterFirst);
    await first.workspace.port!.saveText(JSON.stringify(doc({ n: 2 })));
  });

  it('keeps the envelope of an older-layout document once, on the first save', async () => {
    const { factory, text } = await protectedVault({ version: 1, items: [] });
    const p = page(factory);
    await p.controller.start();
    p.controller.passphrase.value = PASS;
    await p.controller.openOrCreate(false);
    await p.workspace.port!.saveText(JSON.stringify(doc()));
    await p.workspace.port!.saveText(JSON.stringify(doc({ a: 1 })));
    const store = await VaultStore.open('kesto-people-v1', factory);
    const legacy = await new Promise((resolve) => {
      const get = store['db'].transaction('vault').objectStore('vault').get('before-zumo-extraction');
      get.onsuccess = () => resolve(get.result);
    });
    expect(legacy).toBe(text);
  });
});

describe('locking and protection', () => {
  async function openUnprotected() {
    const p = page();
    await p.controller.start();
    return p;
  }

  it('turns protection on: inert while it runs, device access gone, page locks, next start asks', async () => {
    const p = await openUnprotected();
    const inertDuringFlush: boolean[] = [];
    const flush = p.workspace.flush.bind(p.workspace);
    p.workspace.flush = async () => {
      inertDuringFlush.push(p.controller.inert.value);
      await flush();
    };
    const switching = p.controller.setProtection(true);
    expect(p.controller.prompt.request.value?.title).toBe('Turn on password protection');
    p.controller.prompt.first.value = PASS;
    p.controller.prompt.repeat.value = PASS;
    p.controller.prompt.submit();
    await switching;
    expect(inertDuringFlush).toEqual([true]);
    expect(p.env.reloads).toBe(1);
    expect(p.workspace.stopped).toBe(true);
    expect((await stored(p.factory)).access).toBeNull();

    const next = page(p.factory);
    await next.controller.start();
    expect(next.controller.unlocked.value).toBe(false);
    next.controller.passphrase.value = PASS;
    await next.controller.openOrCreate(false);
    expect(next.controller.unlocked.value).toBe(true);
    expect(next.controller.protected.value).toBe(true);
  });

  it('changes nothing when the protection prompt is cancelled', async () => {
    const p = await openUnprotected();
    const switching = p.controller.setProtection(true);
    p.controller.prompt.cancel();
    await switching;
    expect(p.controller.inert.value).toBe(false);
    expect(p.env.reloads).toBe(0);
    expect((await stored(p.factory)).access).not.toBeNull();
  });

  it('leaves the workspace usable when protection cannot be turned on', async () => {
    const p = await openUnprotected();
    const other = page(p.factory);
    await other.controller.start();
    await other.workspace.port!.saveText(JSON.stringify(doc({ other: true })));
    const switching = p.controller.setProtection(true);
    p.controller.prompt.first.value = PASS;
    p.controller.prompt.repeat.value = PASS;
    p.controller.prompt.submit();
    await expect(switching).rejects.toThrow('Another window changed this vault. Reopen it and try again.');
    expect(p.controller.inert.value).toBe(false);
    expect(p.controller.protected.value).toBe(false);
    expect(p.env.reloads).toBe(0);
  });

  it('turns protection off by storing the device access for the same envelope', async () => {
    const { factory } = await protectedVault();
    const p = page(factory);
    await p.controller.start();
    p.controller.passphrase.value = PASS;
    await p.controller.openOrCreate(false);
    await p.controller.setProtection(false);
    expect(p.controller.protected.value).toBe(false);
    const again = page(factory);
    await again.controller.start();
    expect(again.controller.unlocked.value).toBe(true);
  });

  it('keeps the workspace open behind the curtain when saving before a lock fails', async () => {
    const { factory } = await protectedVault();
    const p = page(factory);
    await p.controller.start();
    p.controller.passphrase.value = PASS;
    await p.controller.openOrCreate(false);
    p.workspace.flushError = new Error('An edit could not be saved. Return to your draft.');
    await p.controller.lock();
    expect(p.controller.locking.value).toBe(true);
    expect(p.controller.curtainError.value).toBe('An edit could not be saved. Return to your draft.');
    expect(p.env.reloads).toBe(0);
    p.controller.returnToDraft();
    expect(p.controller.locking.value).toBe(false);
    p.workspace.flushError = null;
    await p.controller.lock();
    expect(p.env.reloads).toBe(1);
  });

  it('locks a protected vault after five idle minutes, on hiding and on the shortcut', async () => {
    const { factory } = await protectedVault();
    const open = async () => {
      const p = page(factory);
      await p.controller.start();
      p.controller.passphrase.value = PASS;
      await p.controller.openOrCreate(false);
      return p;
    };
    const idle = await open();
    idle.env.time += 299_999;
    idle.controller.tick();
    idle.controller.keyPressed({ key: 'a', ctrlKey: false, metaKey: false, shiftKey: false });
    idle.env.time += 299_999;
    idle.controller.tick();
    expect(idle.controller.locking.value).toBe(false);
    idle.env.time += 1;
    idle.controller.tick();
    await vi.waitFor(() => expect(idle.env.reloads).toBe(1));

    const hidden = await open();
    hidden.env.hiddenPage = true;
    hidden.controller.visibilityChanged();
    await vi.waitFor(() => expect(hidden.env.reloads).toBe(1));

    const shortcut = await open();
    expect(shortcut.controller.keyPressed({ key: 'L', ctrlKey: false, metaKey: true, shiftKey: true })).toBe(true);
    await vi.waitFor(() => expect(shortcut.env.reloads).toBe(1));
  });

  it('only saves on hiding, idling or the shortcut while unprotected', async () => {
    const p = await openUnprotected();
    p.env.time += 600_000;
    p.controller.tick();
    expect(p.controller.keyPressed({ key: 'l', ctrlKey: true, metaKey: false, shiftKey: true })).toBe(false);
    p.workspace.flushError = new Error('Save failed. Check free space and export a backup.');
    p.env.hiddenPage = true;
    p.controller.visibilityChanged();
    await vi.waitFor(() => expect(p.controller.error.value).toBe('Save failed. Check free space and export a backup.'));
    expect(p.workspace.flushes).toBe(1);
    expect(p.env.reloads).toBe(0);
  });
});

describe('close request', () => {
  it('saves, then asks the host to close; a failure keeps the window with its message', async () => {
    const calls: unknown[] = [];
    let refuse = true;
    const invoke = async (command: string, args: Record<string, unknown>) => {
      calls.push([command, args]);
      if (refuse) throw 'window is busy';
      return { maximized: false };
    };
    const p = page(new IDBFactory(), { invoke: () => invoke });
    await p.controller.start();
    const first = p.controller.closeRequested();
    const ignored = p.controller.closeRequested();
    await Promise.all([first, ignored]);
    expect(p.workspace.flushes).toBe(1);
    expect(calls).toEqual([['kesto_window', { action: 'close' }]]);
    expect(p.controller.error.value).toBe('Could not close: window is busy. Your draft is still open.');

    refuse = false;
    p.workspace.flushError = new Error('An edit is still saving. Try again.');
    await p.controller.closeRequested();
    expect(calls).toHaveLength(1);
    expect(p.controller.error.value).toBe('Could not close: An edit is still saving. Try again. Your draft is still open.');
  });

  it('only saves in a plain browser', async () => {
    const p = page();
    await p.controller.start();
    await p.controller.closeRequested();
    expect(p.workspace.flushes).toBe(1);
    expect(p.controller.error.value).toBe('');
  });
});

describe('theme', () => {
  it('marks the page and stores the choice only while open', async () => {
    const p = page();
    p.controller.toggleTheme();
    expect(p.workspace.prefs).toEqual({});
    await p.controller.start();
    p.controller.toggleTheme();
    expect(p.env.themes.at(-1)).toBe(p.controller.theme.value);
    expect(p.workspace.prefs).toEqual({ theme: p.controller.theme.value });
  });
});
