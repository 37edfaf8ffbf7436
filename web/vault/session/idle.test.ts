import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it, vi } from 'vitest';
import type { WorkspaceDriver } from '../../data/pipeline/port';
import { putRaw } from '../journal/journal.fixture';
import { VaultStore } from '../store';
import { documentRules } from './browser';
import { IDLE_LIMIT_MS, VaultSession } from './session';

const workspace: WorkspaceDriver = {
  start: async () => undefined,
  flush: async () => undefined,
  stop: () => undefined,
  setPref: () => undefined,
  exclusive: (task) => task(),
};

/** An open, unprotected vault whose window believes it is protected, at time `now`. */
async function window(now: number) {
  const factory = new IDBFactory();
  const env = { time: now, reloads: 0 };
  const session = new VaultSession({
    openStore: () => VaultStore.open('kesto-people-v1', factory),
    rules: documentRules,
    workspace,
    reload: () => void env.reloads++,
    hidden: () => false,
    now: () => env.time,
    applyTheme: () => undefined,
    persist: () => undefined,
  });
  const { stored } = await session.connect();
  await session.open(null, stored);
  session.protected.value = true;
  return { factory, session, env };
}

describe('the idle lock', () => {
  it.each([
    ['input in another window of the session keeps every window open', true, 'kept', 0, false],
    ['protection switched off elsewhere is read again, and nothing locks', false, 'kept', 0, true],
    ['the whole group idle and protection on: it locks', false, 'removed', 1, false],
  ])('%s', async (_, peerActive, access, reloads, nowUnprotected) => {
    const { factory, session, env } = await window(IDLE_LIMIT_MS + 10_000);
    session.lastActivity.value = 0;
    session.peers = {
      flushPeers: async () => undefined,
      lock: () => undefined,
      abort: () => undefined,
      lastActivity: () => (peerActive ? env.time - 1_000 : 0),
    };
    if (access === 'removed') await putRaw(factory, { 'device-access': undefined });
    session.tick();
    // The check is over once its outcome shows: a lock, or the protection read again.
    await vi.waitFor(() => {
      expect(env.reloads).toBe(reloads);
      expect(session.protected.value).toBe(!nowUnprotected);
    });
  });
});
