import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { CHANGED_ELSEWHERE, VaultStore, type DeviceAccess } from './store';

async function fresh(factory = new IDBFactory()): Promise<VaultStore> {
  return VaultStore.open('kesto-people-v1', factory);
}

async function access(): Promise<DeviceAccess> {
  const key = await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']);
  return { key, salt: 'c2FsdA==' };
}

function putRaw(factory: IDBFactory, key: string, value: unknown): Promise<void> {
  return new Promise((resolve, reject) => {
    const open = factory.open('kesto-people-v1', 1);
    open.onupgradeneeded = () => open.result.createObjectStore('vault');
    open.onsuccess = () => {
      const tx = open.result.transaction('vault', 'readwrite');
      tx.objectStore('vault').put(value, key);
      tx.oncomplete = () => {
        open.result.close();
        resolve();
      };
      tx.onerror = () => reject(tx.error);
    };
  });
}

function raw(factory: IDBFactory, key: string): Promise<unknown> {
  return new Promise((resolve, reject) => {
    const open = factory.open('kesto-people-v1', 1);
    open.onsuccess = () => {
      const get = open.result.transaction('vault').objectStore('vault').get(key);
      get.onsuccess = () => {
        resolve(get.result);
        open.result.close();
      };
      get.onerror = () => reject(get.error);
    };
  });
}

describe('VaultStore', () => {
  it('creates the vault from nothing and keeps its device key object as stored', async () => {
    const store = await fresh();
    expect(await store.readCurrent()).toBeNull();
    expect(await store.readDeviceAccess()).toBeNull();
    const device = await access();
    await store.writeCurrent(null, 'one', null, device);
    expect(await store.readCurrent()).toBe('one');
    const read = await store.readDeviceAccess();
    expect(read?.salt).toBe(device.salt);
    expect(read?.key.extractable).toBe(false);
  });

  it('refuses a write over an envelope this window has not seen and keeps both values', async () => {
    const factory = new IDBFactory();
    const first = await fresh(factory);
    const second = await fresh(factory);
    await first.writeCurrent(null, 'base', null, await access());
    await first.writeCurrent('base', 'first change');
    await expect(second.writeCurrent('base', 'second change', null, null)).rejects.toThrow(CHANGED_ELSEWHERE);
    expect(await second.readCurrent()).toBe('first change');
    expect(await second.readDeviceAccess()).not.toBeNull();
    await expect(second.writeCurrent(null, 'create again')).rejects.toThrow(CHANGED_ELSEWHERE);
  });

  it('writes the legacy copy once, in the same transaction as the save', async () => {
    const factory = new IDBFactory();
    const store = await fresh(factory);
    await store.writeCurrent(null, 'v1 envelope');
    await expect(store.writeCurrent('stale', 'x', 'v1 envelope')).rejects.toThrow(CHANGED_ELSEWHERE);
    expect(await raw(factory, 'before-zumo-extraction')).toBeUndefined();
    await store.writeCurrent('v1 envelope', 'v2 first', 'v1 envelope');
    await store.writeCurrent('v2 first', 'v2 second', 'v2 first');
    expect(await raw(factory, 'before-zumo-extraction')).toBe('v1 envelope');
  });

  it('deletes or leaves the device access as asked', async () => {
    const store = await fresh();
    await store.writeCurrent(null, 'a', null, await access());
    await store.writeCurrent('a', 'b');
    expect(await store.readDeviceAccess()).not.toBeNull();
    await store.writeCurrent('b', 'c', null, null);
    expect(await store.readDeviceAccess()).toBeNull();
  });

  it('sets the device access only against the expected envelope', async () => {
    const store = await fresh();
    await store.writeCurrent(null, 'a');
    await expect(store.setDeviceAccess('old', await access())).rejects.toThrow(
      'The vault changed. Reopen it and try again.',
    );
    expect(await store.readDeviceAccess()).toBeNull();
    await store.setDeviceAccess('a', await access());
    expect(await store.readDeviceAccess()).not.toBeNull();
    await store.setDeviceAccess('a', null);
    expect(await store.readDeviceAccess()).toBeNull();
  });

  it('reports a value the store cannot keep as a failed save and changes nothing', async () => {
    const store = await fresh();
    await store.writeCurrent(null, 'a');
    const unclonable = { key: (() => 1) as unknown as CryptoKey, salt: 'x' };
    await expect(store.writeCurrent('a', 'b', null, unclonable)).rejects.toThrow(
      'Save failed. Check free space and export a backup.',
    );
    expect(await store.readCurrent()).toBe('a');
  });

  it.each([
    ['an object', { ciphertext: 'x' }],
    ['a number', 42],
    ['null', null],
  ])('treats %s under "current" as damage: unreadable, and never written over', async (_, value) => {
    const factory = new IDBFactory();
    await putRaw(factory, 'current', value);
    const store = await fresh(factory);
    await expect(store.readCurrent()).rejects.toThrow('Cannot read local storage');
    await expect(store.writeCurrent(null, 'new vault', null, await access())).rejects.toThrow(CHANGED_ELSEWHERE);
    await expect(store.setDeviceAccess(null, await access())).rejects.toThrow('The vault changed. Reopen it and try again.');
    expect(await raw(factory, 'current')).toEqual(value);
    expect(await raw(factory, 'device-access')).toBeUndefined();
  });
});
