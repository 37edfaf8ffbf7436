import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it, vi } from 'vitest';
import type { VaultDocument } from '../../data/types';
import type { VaultPort, WorkspaceDriver } from '../../data/pipeline/port';
import { LockScreenModel } from '../lockScreen/model';
import { COULD_NOT_UNLOCK, VaultSession, type SessionEnv } from './session';
import type { DocumentRules } from '../documents';
import { encryptText, newKey, parseEnvelope, serializeEnvelope } from '../envelope';
import { CHANGED_ELSEWHERE, VaultStore } from '../store';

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
  session: VaultSession;
  screen: LockScreenModel;
  workspace: FakeWorkspace;
  env: SessionEnv & { hiddenPage: boolean; time: number; reloads: number; themes: string[] };
}

function page(factory = new IDBFactory(), extra: Partial<SessionEnv> = {}): Page {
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
    applyTheme: (theme) => void env.themes.push(theme),
    persist: vi.fn<() => void>(),
    ...extra,
  };
  const session = new VaultSession(env);
  return { factory, session, screen: new LockScreenModel(session, () => env.hiddenPage), workspace, env };
}

async function stored(factory: IDBFactory) {
  const store = await VaultStore.open('kesto-people-v1', factory);
  const result = { current: await store.readCurrent(), access: await store.readDeviceAccess() };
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
    await first.screen.start();
    expect(first.session.unlocked.value).toBe(true);
    expect(first.session.protected.value).toBe(false);
    expect(first.screen.loading.value).toBe(false);
    const { current, access } = await stored(first.factory);
    const envelope = parseEnvelope(current!, 'rovivi');
    expect(access?.salt).toBe(envelope.salt);
    expect(first.env.persist).toHaveBeenCalledOnce();

    const again = page(first.factory);
    await again.screen.start();
    expect(again.session.unlocked.value).toBe(true);
    expect(again.workspace.document).toEqual(doc());
  });

  it('waits for a hidden page to be shown instead of stranding it on the lock screen', async () => {
    const first = page();
    first.env.hiddenPage = true;
    await first.screen.start();
    expect(first.session.unlocked.value).toBe(false);
    expect(first.screen.loading.value).toBe(true);
    expect((await stored(first.factory)).access).not.toBeNull();

    first.env.hiddenPage = false;
    first.screen.visibilityChanged();
    await vi.waitFor(() => expect(first.session.unlocked.value).toBe(true));
    expect(first.screen.loading.value).toBe(false);
    expect(first.screen.error.value).toBe('');
  });

  it('shows the lock screen for a protected vault and opens it with the passphrase', async () => {
    const { factory } = await protectedVault(doc({ theme: 'dark' }));
    const p = page(factory);
    await p.screen.start();
    expect(p.session.unlocked.value).toBe(false);
    expect(p.session.hasVault.value).toBe(true);
    expect(p.session.ready.value).toBe(true);

    p.screen.passphrase.value = 'not the passphrase';
    await p.screen.submit();
    expect(p.screen.error.value).toBe(COULD_NOT_UNLOCK);
    expect(p.screen.passphrase.value).toBe('');
    expect(p.workspace.document).toBeNull();

    p.screen.passphrase.value = PASS;
    await p.screen.submit();
    expect(p.session.unlocked.value).toBe(true);
    expect(p.session.protected.value).toBe(true);
    expect(p.screen.error.value).toBe('');
    expect(p.env.themes).toEqual(['dark']);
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
    await p.screen.start();
    p.screen.passphrase.value = PASS;
    await p.screen.submit();
    expect(p.session.unlocked.value).toBe(false);
    expect(p.screen.error.value).toBe(COULD_NOT_UNLOCK);
  });

  it('refuses a decrypted document that fails its check', async () => {
    const { factory } = await protectedVault({ version: 2, recs: 'nope' });
    const p = page(factory, {
      rules: { ...rules, loadDocument: () => { throw new Error('Invalid Zumo vault'); } },
    });
    await p.screen.start();
    p.screen.passphrase.value = PASS;
    await p.screen.submit();
    expect(p.screen.error.value).toBe(COULD_NOT_UNLOCK);
  });

  it.each([
    ['different passphrases', PASS, PASS + '!', 'Passphrases do not match'],
    ['a 13-character passphrase', 'x'.repeat(13), 'x'.repeat(13), 'Use a passphrase of 14–1024 characters'],
  ])('refuses to create a protected vault with %s and writes nothing', async (_, first, second, message) => {
    // The typed creation form shows only when the automatic creation did not happen.
    const empty = page();
    await empty.session.connect();
    empty.screen.passphrase.value = first;
    empty.screen.confirm.value = second;
    await empty.screen.submit();
    expect(empty.screen.error.value).toBe(message);
    expect(empty.screen.passphrase.value).toBe('');
    expect((await stored(empty.factory)).current).toBeNull();
  });

  it('never stores a new document that fails its check', async () => {
    const p = page(new IDBFactory(), {
      rules: { ...rules, newDocument: () => ({ ...doc(), version: 3 as 2 }) },
    });
    await p.screen.start();
    expect(p.screen.error.value).toBe('Invalid Zumo vault');
    expect((await stored(p.factory)).current).toBeNull();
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
    await p.screen.start();
    expect(p.session.unlocked.value).toBe(false);
    expect(p.screen.error.value).toBe('Cannot read your local vault. Storage may be unavailable.');
    expect(await damaged()).toEqual({ broken: true });
    store.close();
  });

  it('reports unreadable storage on the lock screen', async () => {
    const p = page(new IDBFactory(), { openStore: () => Promise.reject(new Error('Cannot open local storage')) });
    await p.screen.start();
    expect(p.screen.error.value).toBe('Cannot read your local vault. Storage may be unavailable.');
    expect(p.screen.loading.value).toBe(false);
    expect(p.session.ready.value).toBe(false);
  });
});

describe('saving', () => {
  it('saves commits as new envelopes and refuses to overwrite another window', async () => {
    const first = page();
    await first.screen.start();
    const second = page(first.factory);
    await second.screen.start();
    await first.workspace.port!.saveText(JSON.stringify(doc({ theme: 'dark' })));
    const afterFirst = (await stored(first.factory)).current;
    await expect(second.workspace.port!.saveText(JSON.stringify(doc()))).rejects.toThrow(CHANGED_ELSEWHERE);
    expect((await stored(first.factory)).current).toBe(afterFirst);
    await first.workspace.port!.saveText(JSON.stringify(doc({ n: 2 })));
  });

  it('keeps the envelope of an older-layout document once, on the first save', async () => {
    const { factory, text } = await protectedVault({ version: 1, items: [] });
    const p = page(factory);
    await p.screen.start();
    p.screen.passphrase.value = PASS;
    await p.screen.submit();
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
    await p.screen.start();
    return p;
  }

  it('turns protection on: inert while it runs, device access gone, page locks, next start asks', async () => {
    const p = await openUnprotected();
    const inertDuringFlush: boolean[] = [];
    const flush = p.workspace.flush.bind(p.workspace);
    p.workspace.flush = async () => {
      inertDuringFlush.push(p.session.inert.value);
      await flush();
    };
    const switching = p.session.setProtection(true);
    expect(p.session.prompt.request.value?.title).toBe('Turn on password protection');
    p.session.prompt.first.value = PASS;
    p.session.prompt.repeat.value = PASS;
    p.session.prompt.submit();
    await switching;
    expect(inertDuringFlush).toEqual([true]);
    expect(p.env.reloads).toBe(1);
    expect(p.workspace.stopped).toBe(true);
    expect((await stored(p.factory)).access).toBeNull();

    const next = page(p.factory);
    await next.screen.start();
    expect(next.session.unlocked.value).toBe(false);
    next.screen.passphrase.value = PASS;
    await next.screen.submit();
    expect(next.session.unlocked.value).toBe(true);
    expect(next.session.protected.value).toBe(true);
  });

  it('changes nothing when the protection prompt is cancelled', async () => {
    const p = await openUnprotected();
    const switching = p.session.setProtection(true);
    p.session.prompt.cancel();
    await switching;
    expect(p.session.inert.value).toBe(false);
    expect(p.env.reloads).toBe(0);
    expect((await stored(p.factory)).access).not.toBeNull();
  });

  it('leaves the workspace usable when protection cannot be turned on', async () => {
    const p = await openUnprotected();
    const other = page(p.factory);
    await other.screen.start();
    await other.workspace.port!.saveText(JSON.stringify(doc({ other: true })));
    const switching = p.session.setProtection(true);
    p.session.prompt.first.value = PASS;
    p.session.prompt.repeat.value = PASS;
    p.session.prompt.submit();
    await expect(switching).rejects.toThrow('Another window changed this vault. Reopen it and try again.');
    expect(p.session.inert.value).toBe(false);
    expect(p.session.protected.value).toBe(false);
    expect(p.env.reloads).toBe(0);
  });

  it('turns protection off by storing the device access for the same envelope', async () => {
    const { factory } = await protectedVault();
    const p = page(factory);
    await p.screen.start();
    p.screen.passphrase.value = PASS;
    await p.screen.submit();
    await p.session.setProtection(false);
    expect(p.session.protected.value).toBe(false);
    const again = page(factory);
    await again.screen.start();
    expect(again.session.unlocked.value).toBe(true);
  });

  it('keeps the workspace open behind the curtain when saving before a lock fails', async () => {
    const { factory } = await protectedVault();
    const p = page(factory);
    await p.screen.start();
    p.screen.passphrase.value = PASS;
    await p.screen.submit();
    p.workspace.flushError = new Error('An edit could not be saved. Return to your draft.');
    await p.session.lock();
    expect(p.session.locking.value).toBe(true);
    expect(p.session.curtainError.value).toBe('An edit could not be saved. Return to your draft.');
    expect(p.env.reloads).toBe(0);
    p.session.returnToDraft();
    expect(p.session.locking.value).toBe(false);
    p.workspace.flushError = null;
    await p.session.lock();
    expect(p.env.reloads).toBe(1);
  });

  it('locks a protected vault after five idle minutes, on hiding and on the shortcut', async () => {
    const { factory } = await protectedVault();
    const open = async () => {
      const p = page(factory);
      await p.screen.start();
      p.screen.passphrase.value = PASS;
      await p.screen.submit();
      return p;
    };
    const idle = await open();
    idle.env.time += 299_999;
    idle.session.tick();
    idle.session.keyPressed({ key: 'a', ctrlKey: false, metaKey: false, shiftKey: false });
    idle.env.time += 299_999;
    idle.session.tick();
    expect(idle.session.locking.value).toBe(false);
    idle.env.time += 1;
    idle.session.tick();
    await vi.waitFor(() => expect(idle.env.reloads).toBe(1));

    const hidden = await open();
    hidden.env.hiddenPage = true;
    hidden.session.visibilityChanged();
    await vi.waitFor(() => expect(hidden.env.reloads).toBe(1));

    const shortcut = await open();
    expect(shortcut.session.keyPressed({ key: 'L', ctrlKey: false, metaKey: true, shiftKey: true })).toBe(true);
    await vi.waitFor(() => expect(shortcut.env.reloads).toBe(1));
  });

  it('only saves on hiding, idling or the shortcut while unprotected', async () => {
    const p = await openUnprotected();
    p.env.time += 600_000;
    p.session.tick();
    expect(p.session.keyPressed({ key: 'l', ctrlKey: true, metaKey: false, shiftKey: true })).toBe(false);
    p.workspace.flushError = new Error('Save failed. Check free space and export a backup.');
    p.env.hiddenPage = true;
    p.session.visibilityChanged();
    await vi.waitFor(() => expect(p.session.alert.value).toBe('Save failed. Check free space and export a backup.'));
    expect(p.workspace.flushes).toBe(1);
    expect(p.env.reloads).toBe(0);
  });
});

describe('leaving the page', () => {
  /** A workspace whose flush saves a draft through the vault, as the contact editors do. */
  function draftSavingPage(extra: Partial<SessionEnv> = {}) {
    const p = page(new IDBFactory(), extra);
    p.workspace.flush = async () => {
      p.workspace.flushes++;
      await p.workspace.port!.saveText(JSON.stringify(doc({ draft: 'saved' })));
    };
    return p;
  }

  it('saves pending drafts on pagehide before it forgets the key', async () => {
    const p = draftSavingPage();
    await p.screen.start();
    const before = (await stored(p.factory)).current;
    p.session.pageHidden();
    await vi.waitFor(async () => expect((await stored(p.factory)).current).not.toBe(before));
    expect(p.session.alert.value).toBe('');
    await vi.waitFor(() => expect(p.session.openKey).toBeNull());
    await expect(p.workspace.port!.saveText('{}')).rejects.toThrow('Vault is locked');
  });

  it.each([
    ['a save still to come', true, false, true],
    ['nothing pending', false, false, false],
    ['the vault reloading the page to lock', true, true, false],
  ])('asks before unloading with %s', async (_name, pending, locking, asks) => {
    const p = draftSavingPage({ savePending: () => pending });
    await p.screen.start();
    if (locking) await p.session.lock();
    const flushes = p.workspace.flushes;
    expect(p.session.unloadRequested()).toBe(asks);
    // Asking starts the save, so that staying on the page lets it finish.
    expect(p.workspace.flushes - flushes).toBe(asks ? 1 : 0);
  });

  it('does not ask while locked', async () => {
    const { factory } = await protectedVault();
    const p = page(factory, { savePending: () => true });
    await p.screen.start();
    expect(p.session.unloadRequested()).toBe(false);
  });
});
