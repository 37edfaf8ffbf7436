// The device secret in the system keyring, in the real app window on a private
// session bus with a keyring the test unlocks: the host command itself, and an
// unprotected vault whose key comes from it — checked at rest, file by file.

import { hkdfSync } from 'node:crypto';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { openHead } from '../../web/vault/journal/seal';
import { KEYRING_UNAVAILABLE, keyringInfo, keyringName } from '../../web/vault/keyring';
import { startDisplay, type Display } from './support/display';
import { freshHome } from './support/host';
import { startKeyring, type Keyring } from './support/keyring';
import { startHostSession, waitFor, type HostSession } from './support/webdriver';

let display: Display;
let keyring: Keyring;
let host: HostSession | undefined;
/** The display with the private bus, where the keyring answers. */
let onBus: Display;

beforeAll(async () => {
  display = await startDisplay();
  keyring = await startKeyring(display.env);
  onBus = { ...display, env: { ...display.env, DBUS_SESSION_BUS_ADDRESS: keyring.busAddress } };
});

afterAll(async () => {
  await host?.end();
  await keyring?.stop();
  await display?.stop();
});

const VAULT = 'kesto-people-v1';

/** The files under `dir` whose bytes contain any of `needles`. */
function filesHolding(dir: string, needles: Buffer[]): string[] {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.parentPath, entry.name))
    .filter((file) => {
      const bytes = readFileSync(file);
      return needles.some((needle) => bytes.includes(needle));
    });
}

/** A text as it may lie in a file: UTF-8 and UTF-16LE. */
const encodings = (text: string) => [Buffer.from(text, 'utf8'), Buffer.from(text, 'utf16le')];

async function restart(display: Display, home: ReturnType<typeof freshHome>): Promise<HostSession> {
  await host?.end();
  host = await startHostSession(display, undefined, home);
  await waitFor(() => host!.execute<boolean>('return !!window.__KESTO_HOST__'), Boolean, 'the host channel');
  return host;
}

const secret = (action: string, vault: string) => host!.invoke('kesto_device_secret', { action, vault });

describe('the device secret command', () => {
  test('creates, keeps per vault across starts, and deletes the secret, never in the data directory', async () => {
    const home = freshHome();
    await restart(onBus, home);
    const vault = 'a-vault-of-this-test';
    expect(await secret('get', vault)).toBeNull();
    const created = await secret('create', vault);
    expect(created).toMatch(/^[A-Za-z0-9+/]{43}=$/);
    expect(await secret('get', vault)).toBe(created);
    expect(await secret('get', 'another-vault')).toBeNull();

    // Another start of the host finds it in the keyring, not in its data directory.
    await restart(onBus, home);
    expect(await secret('get', vault)).toBe(created);
    expect(filesHolding(home.HOME, [Buffer.from(created as string)])).toEqual([]);

    expect(await secret('delete', vault)).toBe(true);
    expect(await secret('get', vault)).toBeNull();
    expect(await secret('fetch', vault)).toMatch(/^error: Invalid argument `action`/);
  });
});

/** What the page stored under these keys of the vault database (strings; objects as "object"; null when absent). */
function storedValues(session: HostSession, keys: string[]): Promise<Record<string, string | null>> {
  return session.executeAsync(
    `const [keys, done] = arguments;
     const open = indexedDB.open('${VAULT}', 1);
     open.onerror = () => done({ error: String(open.error) });
     open.onsuccess = () => {
       const store = open.result.transaction('vault').objectStore('vault');
       const out = {};
       keys.forEach((key, i) => {
         const get = store.get(key);
         get.onsuccess = () => {
           const value = get.result;
           out[key] = value === undefined ? null : typeof value === 'string' ? value : 'object';
           if (i === keys.length - 1) { open.result.close(); done(out); }
         };
       });
     };`,
    keys,
  );
}

const seen = (session: HostSession, css: string) => session.execute<boolean>('return !!document.querySelector(arguments[0])', css);
const text = (session: HostSession, css: string) => session.execute<string>('return document.querySelector(arguments[0])?.textContent ?? ""', css);
const OVERVIEW = 'input[aria-label="Search contacts"]';
const LOCK_FIELD = 'input[name="passphrase"]';
const NAME = 'Quillon Ravensmere';
const NOTES = 'Met him at the lighthouse on Tuesday';
const PASSPHRASE = 'a passphrase for the keyring test';

/** The keyring's secret for the stored vault's salt, and that salt. */
async function storedSecret(session: HostSession): Promise<{ secret: unknown; salt: string }> {
  const { head } = await storedValues(session, ['head']);
  const salt = (JSON.parse(head!) as { salt: string }).salt;
  return { secret: await secret('get', keyringName(VAULT, salt)), salt };
}

async function waitForOverview(session: HostSession): Promise<void> {
  await waitFor(() => seen(session, OVERVIEW), Boolean, 'the contact overview', 30_000);
}

async function waitForContact(session: HostSession): Promise<void> {
  await waitFor(() => session.execute<string>('return document.body.innerText'), (body) => body.includes(NAME), 'the typed contact', 30_000);
}

/** Starts the host again on the keyring's bus and waits until the vault has opened by itself with the typed contact. */
async function reopensWithContact(home: ReturnType<typeof freshHome>): Promise<HostSession> {
  const session = await restart(onBus, home);
  await waitForOverview(session);
  await waitForContact(session);
  return session;
}

async function openSettings(session: HostSession): Promise<void> {
  await session.click(await session.find('[data-rail-tool="settings"]'));
  await waitFor(() => seen(session, '#settings-protection'), Boolean, 'the settings page');
}

/** Types a new contact through the new-contact panel and waits until the vault has stored it. */
async function typeContact(session: HostSession): Promise<void> {
  await session.execute('dispatchEvent(new CustomEvent("brem-new-contact", { detail: {} }))');
  await waitFor(() => seen(session, '#new-contact-name'), Boolean, 'the new-contact panel');
  await session.type(await session.find('#new-contact-name'), NAME);
  await session.type(await session.find('#new-contact-notes'), NOTES);
  const before = (await storedValues(session, ['head'])).head;
  await session.click(await session.find('aside[aria-label="New contact"] button[type="submit"]'));
  await waitForContact(session);
  await waitFor(async () => (await storedValues(session, ['head'])).head, (head) => head !== before, 'the contact to be stored');
}

/** The display without any session bus: no keyring answers there. */
const withoutBus = (home: ReturnType<typeof freshHome>): Display => ({
  ...display,
  env: { ...display.env, DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(home.HOME, 'no-bus')}` },
});

describe('an unprotected vault in the app window, with the keyring', () => {
  const home = freshHome();
  let firstSecret: string;
  let firstSalt: string;

  test('keeps its key in the keyring: no file of the data directory holds the key, the secret or the typed text', async () => {
    const session = await restart(onBus, home);
    await waitForOverview(session);
    await typeContact(session);

    const stored = await storedValues(session, ['head', 'device-access', 'device-keyring']);
    expect(stored['device-access']).toBeNull();
    expect(stored['device-keyring']).toBe('object');
    await openSettings(session);
    expect(await text(session, '#settings-protection-help')).toBe('Opens automatically on this device. Your key is kept in the system keyring.');

    const head = stored.head!;
    const { secret: kept, salt } = await storedSecret(session);
    firstSecret = kept as string;
    firstSalt = salt;
    expect(firstSecret).toMatch(/^[A-Za-z0-9+/]{43}=$/);
    const rawKey = Buffer.from(hkdfSync('sha256', Buffer.from(firstSecret, 'base64'), Buffer.from(salt, 'base64'), keyringInfo('rovivi'), 32));
    // The key worked out here is the vault's own: it opens the stored head.
    const key = await crypto.subtle.importKey('raw', rawKey, 'AES-GCM', false, ['encrypt', 'decrypt']);
    await expect(openHead(head, { key, salt }, 'rovivi')).resolves.toMatchObject({ chunks: expect.any(Number) });

    await host!.end();
    host = undefined;
    // The search finds what the vault stores: its head names the salt (closing may have rewritten the rest of it).
    expect(filesHolding(home.HOME, encodings(salt))).not.toEqual([]);
    expect(filesHolding(home.HOME, [rawKey, Buffer.from(firstSecret, 'base64'), ...encodings(firstSecret)])).toEqual([]);
    expect(filesHolding(home.HOME, [...encodings(NAME), ...encodings(NOTES)])).toEqual([]);
  });

  test('opens without asking on the next start', async () => {
    await reopensWithContact(home);
  });

  test('with protection on, the secret leaves the keyring and the next start asks for the passphrase', async () => {
    const session = host!;
    await openSettings(session);
    await session.click(await session.find('#settings-protection'));
    await waitFor(() => seen(session, '.vault-dialog'), Boolean, 'the passphrase prompt');
    await session.type(await session.find('.vault-dialog label:nth-of-type(1) input'), PASSPHRASE);
    await session.type(await session.find('.vault-dialog label:nth-of-type(2) input'), PASSPHRASE);
    await session.click(await session.find('.vault-dialog button[type="submit"]'));
    await waitFor(() => seen(session, LOCK_FIELD), Boolean, 'the lock screen', 30_000);
    expect(await secret('get', keyringName(VAULT, firstSalt))).toBeNull();

    const next = await restart(onBus, home);
    await waitFor(() => seen(next, LOCK_FIELD), Boolean, 'the lock screen after a start', 30_000);
    expect(await seen(next, OVERVIEW)).toBe(false);
    await next.type(await next.find(LOCK_FIELD), PASSPHRASE);
    await next.click(await next.find('.vault-form button[type="submit"]'));
    await waitForOverview(next);
    await waitForContact(next);
  });

  test('with protection off again, a new secret opens it without asking', async () => {
    const session = host!;
    await openSettings(session);
    await session.click(await session.find('#settings-protection'));
    await waitFor(async () => session.attribute(await session.find('#settings-protection'), 'aria-checked'), (checked) => checked === 'false', 'protection off');
    const { secret: created } = await storedSecret(session);
    expect(created).toMatch(/^[A-Za-z0-9+/]{43}=$/);
    expect(created).not.toBe(firstSecret);

    await reopensWithContact(home);
  });

  test('a keyring that is gone brings the lock screen with its reason, never an empty vault; it opens once the keyring is back', async () => {
    const { head } = await storedValues(host!, ['head']);
    const without = await restart(withoutBus(home), home);
    await waitFor(() => text(without, '.vault-alert'), (alert) => alert === KEYRING_UNAVAILABLE, 'the keyring message', 30_000);
    expect(await seen(without, OVERVIEW)).toBe(false);
    expect((await storedValues(without, ['head'])).head).toBe(head);

    await reopensWithContact(home);
  });
});

describe('a vault kept with the device access before the keyring answered', () => {
  test('moves into the keyring on the first start that reaches it, with its contacts', async () => {
    const home = freshHome();
    const before = await restart(withoutBus(home), home);
    await waitForOverview(before);
    await typeContact(before);
    expect(await storedValues(before, ['device-access', 'device-keyring'])).toEqual({ 'device-access': 'object', 'device-keyring': null });
    await openSettings(before);
    expect(await text(before, '#settings-protection-help')).toBe('Opens automatically on this device. Anyone using this device profile can open your space.');

    const moved = await reopensWithContact(home);
    await waitFor(() => storedValues(moved, ['device-access', 'device-keyring']), (stored) => stored['device-access'] === null && stored['device-keyring'] === 'object', 'the move into the keyring');
    expect((await storedSecret(moved)).secret).toMatch(/^[A-Za-z0-9+/]{43}=$/);

    await reopensWithContact(home);
  });
});
