import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { encodeBase64 } from '../base64';
import { DB_NAME } from '../format';
import { commitBody, connect, dump, newVaultKey, options } from '../journal/journal.fixture';
import { VaultJournal } from '../journal/journal';
import { KEYRING_KEY_MISSING, KEYRING_UNAVAILABLE, type DeviceKeyring } from '../keyring';
import { LockScreenModel } from '../lockScreen/model';
import { VaultStore } from '../store';
import { documentRules } from './browser';
import { COULD_NOT_UNLOCK, VaultSession } from './session';
import { BodyWorkspace, FakeKeyring, sessionEnv } from './session.fixture';

const PASS = 'a long enough passphrase';

/** A window started on the database: the lock screen's start, and any move into the keyring it began. */
async function startWindow(factory: IDBFactory, keyring?: DeviceKeyring, openStore?: () => Promise<VaultStore>) {
  const workspace = new BodyWorkspace();
  const env = sessionEnv(factory, workspace, { keyring, journal: { chunkBytes: 700, pause: async () => undefined } });
  const session = new VaultSession(openStore ? { ...env, openStore } : env);
  const screen = new LockScreenModel(session, () => false);
  await screen.start();
  await session['keyringMove'];
  return { session, screen, workspace };
}

/** What is stored beside the vault: the device access, the keyring mark, and whether any value holds a key object. */
async function beside(factory: IDBFactory) {
  const values = await dump(factory);
  const holdsKey = (value: unknown): boolean =>
    value instanceof CryptoKey || (typeof value === 'object' && value !== null && !ArrayBuffer.isView(value) && Object.values(value).some(holdsKey));
  const head = values.get('head');
  return {
    device: values.get('device-access') as { salt: string } | undefined,
    mark: values.get('device-keyring') as { salt: string } | undefined,
    keyObjects: [...values.values()].filter(holdsKey).length,
    headSalt: typeof head === 'string' ? (JSON.parse(head) as { salt: string }).salt : null,
  };
}

const bodyOf = (workspace: BodyWorkspace) => workspace.document?.bodies.find(([id]) => id === 'person:me')?.[1];

async function protect(session: VaultSession) {
  const switching = session.setProtection(true);
  await Promise.resolve();
  session.prompt.first.value = PASS;
  session.prompt.repeat.value = PASS;
  session.prompt.submit();
  await switching;
}

describe('an unprotected vault where the system keyring answers', () => {
  it('is created under a key from the keyring secret, with nothing in the database that opens it, and reopens without asking', async () => {
    const factory = new IDBFactory();
    const keyring = new FakeKeyring();
    const first = await startWindow(factory, keyring);
    expect(first.session.unlocked.value).toBe(true);
    expect(first.session.protected.value).toBe(false);
    expect(first.session.inKeyring.value).toBe(true);
    await first.workspace.edit('typed text');
    const stored = await beside(factory);
    expect([...keyring.secrets.keys()]).toEqual([stored.headSalt]);
    expect(stored).toMatchObject({ device: undefined, keyObjects: 0, mark: { salt: stored.headSalt } });

    const again = await startWindow(factory, keyring);
    expect(again.session.unlocked.value).toBe(true);
    expect(again.session.inKeyring.value).toBe(true);
    expect(bodyOf(again.workspace)).toBe('typed text');
  });

  it.each([
    ['no keyring', () => undefined],
    ['a Secret Service that is not running', () => Object.assign(new FakeKeyring(), { down: true })],
  ])('with %s, keeps the key as the device access as before', async (_, keyring) => {
    const factory = new IDBFactory();
    const first = await startWindow(factory, keyring());
    expect(first.session.protected.value).toBe(false);
    expect(first.session.inKeyring.value).toBe(false);
    const stored = await beside(factory);
    expect(stored.device?.salt).toBe(stored.headSalt);
    expect(stored.mark).toBeUndefined();
  });

  it('moves a vault kept with the device access into the keyring once the keyring answers, losing nothing', async () => {
    const factory = new IDBFactory();
    const before = await startWindow(factory);
    await before.workspace.edit('typed before the keyring came');
    const oldSalt = (await beside(factory)).headSalt;

    const keyring = new FakeKeyring();
    const moved = await startWindow(factory, keyring);
    expect(moved.session.inKeyring.value).toBe(true);
    await moved.workspace.edit('typed after the move');
    const stored = await beside(factory);
    expect(stored).toMatchObject({ device: undefined, keyObjects: 0, mark: { salt: stored.headSalt } });
    expect(stored.headSalt).not.toBe(oldSalt);
    expect([...keyring.secrets.keys()]).toEqual([stored.headSalt]);

    const again = await startWindow(factory, keyring);
    expect(again.session.inKeyring.value).toBe(true);
    expect(bodyOf(again.workspace)).toBe('typed after the move');
  });

  it('moves crash-consistently: killed at any write of the move, the next start opens the same vault and moves it then', async () => {
    for (let killAt = 0; ; killAt++) {
      const factory = await deviceVault(`typed ${killAt}`);
      const keyring = new FakeKeyring();
      const killer = killingStore(factory, killAt);
      const killed = await startWindow(factory, keyring, killer.open);
      if (!killer.killed()) {
        // Every write of the move ran: the loop has killed it at each one.
        expect(killAt).toBeGreaterThan(2);
        expect(killed.session.inKeyring.value).toBe(true);
        break;
      }
      const next = await startWindow(factory, keyring);
      expect(next.session.unlocked.value, `killed at write ${killAt}`).toBe(true);
      expect(bodyOf(next.workspace)).toBe(`typed ${killAt}`);
      expect(next.session.inKeyring.value).toBe(true);
      const stored = await beside(factory);
      expect(stored).toMatchObject({ device: undefined, keyObjects: 0, mark: { salt: stored.headSalt } });
    }
  });
});

/** A vault kept with the device access, holding `text`; made without the passphrase derivation's cost. */
async function deviceVault(text: string): Promise<IDBFactory> {
  const factory = new IDBFactory();
  const key = await newVaultKey();
  const journal = await VaultJournal.create(await connect(factory), documentRules.newDocument(), key, options, { key: key.key, salt: key.salt });
  await commitBody(journal, 'person:me', text);
  return factory;
}

/**
 * The database as a page that dies at its `killAt`-th write request sees it: that write's
 * transaction aborts, and so does every write after it, as nothing runs after a kill.
 */
function killingStore(factory: IDBFactory, killAt: number) {
  let writes = 0;
  let dead = false;
  const open = async () => {
    const store = await VaultStore.open(DB_NAME, factory);
    const db = store.db;
    const transaction = db.transaction.bind(db);
    db.transaction = ((names: string | string[], mode?: IDBTransactionMode, options?: IDBTransactionOptions) => {
      const tx = transaction(names, mode, options);
      const objectStore = tx.objectStore.bind(tx);
      tx.objectStore = (name: string) => {
        const objects = objectStore(name);
        for (const method of ['put', 'delete'] as const) {
          const write = objects[method].bind(objects) as (...args: unknown[]) => IDBRequest;
          objects[method] = ((...args: unknown[]) => {
            if (!dead && writes++ === killAt) dead = true;
            if (dead) tx.abort();
            return write(...args);
          }) as never;
        }
        return objects;
      };
      return tx;
    }) as typeof db.transaction;
    return store;
  };
  return { open, killed: () => dead };
}

describe('a keyring that disappears', () => {
  it.each([
    ['its secret is missing', (k: FakeKeyring) => void (k.secrets = new Map()), KEYRING_KEY_MISSING],
    ['the Secret Service is gone', (k: FakeKeyring) => void (k.down = true), KEYRING_UNAVAILABLE],
    ['the window reaches no keyring', () => 'none' as const, KEYRING_UNAVAILABLE],
    ['its secret was replaced', (k: FakeKeyring) => void (k.secrets = new Map([...k.secrets.keys()].map((salt) => [salt, encodeBase64(new Uint8Array(32))]))), COULD_NOT_UNLOCK],
  ])('when %s, asks on the lock screen and never starts an empty vault; it opens again once the keyring is back', async (_, disappear, message) => {
    const factory = new IDBFactory();
    const keyring = new FakeKeyring();
    const first = await startWindow(factory, keyring);
    await first.workspace.edit('kept through it all');
    const stored = await dump(factory);
    const secrets = keyring.secrets;

    const gone = disappear(keyring);
    const locked = await startWindow(factory, gone === 'none' ? undefined : keyring);
    expect(locked.session.unlocked.value).toBe(false);
    expect(locked.session.hasVault.value).toBe(true);
    expect(locked.screen.error.value).toBe(message);
    expect(await dump(factory)).toEqual(stored);

    Object.assign(keyring, { secrets, down: false });
    const back = await startWindow(factory, keyring);
    expect(bodyOf(back.workspace)).toBe('kept through it all');
  });
});

describe('switching protection with a keyring', () => {
  it('on deletes the secret and asks for the passphrase; off makes a new secret and opens without asking; nothing is lost', async () => {
    const factory = new IDBFactory();
    const keyring = new FakeKeyring();
    const first = await startWindow(factory, keyring);
    await first.workspace.edit('typed while unprotected');
    const firstSecret = [...keyring.secrets.values()][0];
    await protect(first.session);
    expect(keyring.secrets.size).toBe(0);
    expect(await beside(factory)).toMatchObject({ device: undefined, mark: undefined, keyObjects: 0 });

    const asking = await startWindow(factory, keyring);
    expect(asking.session.unlocked.value).toBe(false);
    expect(asking.screen.error.value).toBe('');
    asking.screen.passphrase.value = PASS;
    await asking.screen.submit();
    expect(asking.session.protected.value).toBe(true);
    expect(bodyOf(asking.workspace)).toBe('typed while unprotected');
    const protectedSalt = (await beside(factory)).headSalt;

    await asking.session.setProtection(false);
    expect(asking.session.protected.value).toBe(false);
    expect(asking.session.inKeyring.value).toBe(true);
    const stored = await beside(factory);
    expect([...keyring.secrets.keys()]).toEqual([stored.headSalt]);
    expect(keyring.secrets.get(stored.headSalt!)).not.toBe(firstSecret);
    expect(stored).toMatchObject({ device: undefined, keyObjects: 0, mark: { salt: stored.headSalt } });
    expect(stored.headSalt).not.toBe(protectedSalt);

    const again = await startWindow(factory, keyring);
    expect(again.session.unlocked.value).toBe(true);
    expect(bodyOf(again.workspace)).toBe('typed while unprotected');
  });

  it('another data directory of the same user never replaces the secret this vault opens with', async () => {
    const keyring = new FakeKeyring();
    const mine = new IDBFactory();
    await (await startWindow(mine, keyring)).workspace.edit('mine');
    await startWindow(new IDBFactory(), keyring);
    expect(bodyOf((await startWindow(mine, keyring)).workspace)).toBe('mine');
  });

  it('off in a window that missed a change fails, keeps the vault protected and leaves no secret behind', async () => {
    const factory = new IDBFactory();
    const keyring = new FakeKeyring();
    await protect((await startWindow(factory, keyring)).session);
    const unlock = async () => {
      const window = await startWindow(factory, keyring);
      window.screen.passphrase.value = PASS;
      await window.screen.submit();
      return window;
    };
    const stale = await unlock();
    await (await unlock()).workspace.edit('typed in another window');
    await expect(stale.session.setProtection(false)).rejects.toThrow('Another window changed this vault. Reopen it and try again.');
    expect(keyring.secrets.size).toBe(0);
    expect(stale.session.protected.value).toBe(true);
    expect(bodyOf((await unlock()).workspace)).toBe('typed in another window');
  });

  it('off while the keyring is down keeps the key as the device access', async () => {
    const factory = new IDBFactory();
    const keyring = new FakeKeyring();
    await protect((await startWindow(factory, keyring)).session);
    const asking = await startWindow(factory, keyring);
    asking.screen.passphrase.value = PASS;
    await asking.screen.submit();
    keyring.down = true;
    await asking.session.setProtection(false);
    expect(asking.session.inKeyring.value).toBe(false);
    const stored = await beside(factory);
    expect(stored.device?.salt).toBe(stored.headSalt);
    expect(stored.mark).toBeUndefined();
  });
});
