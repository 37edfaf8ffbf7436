import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { startDisplay, type Display } from './support/display';
import { startKeyring, type Keyring } from './support/keyring';
import { startHostSession, waitFor, type HostSession } from './support/webdriver';

let display: Display;
let keyring: Keyring;
let host: HostSession | undefined;

beforeAll(async () => {
  display = await startDisplay();
  keyring = await startKeyring(display.env);
});

afterAll(async () => {
  await host?.end();
  await keyring?.stop();
  await display?.stop();
});

/** The files under `dir` whose bytes contain `text`. */
function filesHolding(dir: string, text: string): string[] {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => join(entry.parentPath, entry.name))
    .filter((file) => readFileSync(file).includes(text));
}

describe('the device secret in the system keyring', () => {
  test('is created, kept per vault across starts, and deleted, and never lands in the data directory', async () => {
    // The host reaches the private bus; its own data directory stays fresh.
    const onBus: Display = { ...display, env: { ...display.env, DBUS_SESSION_BUS_ADDRESS: keyring.busAddress } };
    host = await startHostSession(onBus);
    await waitFor(() => host!.execute<boolean>('return !!window.__KESTO_HOST__'), Boolean, 'the host channel');
    const secret = (action: string, vault = 'kesto-people-v1') => host!.invoke('kesto_device_secret', { action, vault });

    expect(await secret('get')).toBeNull();
    const created = await secret('create');
    expect(created).toMatch(/^[A-Za-z0-9+/]{43}=$/);
    expect(await secret('get')).toBe(created);
    expect(await secret('get', 'another-vault')).toBeNull();

    // Another start of the host finds it in the keyring, not in its data directory.
    const home = host.home;
    await host.end();
    host = await startHostSession(onBus, undefined, home);
    await waitFor(() => host!.execute<boolean>('return !!window.__KESTO_HOST__'), Boolean, 'the host channel again');
    expect(await secret('get')).toBe(created);
    expect(filesHolding(home.HOME, created as string)).toEqual([]);

    expect(await secret('delete')).toBe(true);
    expect(await secret('get')).toBeNull();
    expect(await secret('fetch')).toMatch(/^error: Invalid argument `action`/);
  });
});
