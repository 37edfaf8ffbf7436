// @vitest-environment happy-dom
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterEach, expect, it, vi } from 'vitest';
import { handOff, receiveHandOff } from './handoff';
import { newId } from './ids';

const EARLY = readFileSync(resolve(import.meta.dirname, '../../assets/public/early/hello.js'), 'utf8');

afterEach(() => {
  window.__kestoEarlyChannel?.channel.close();
  window.__kestoEarlyChannel = undefined;
});

/** The note window's page head: the early script runs on an address with this token. */
function loadPageHead(token: string): void {
  history.replaceState(null, '', `/index.html?kesto-window=${token}`);
  new Function(EARLY)();
}

it('a note window says hello before its app loads, and the app takes the welcome that arrived meanwhile', async () => {
  const key = (await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt'])) as CryptoKey;
  const sent = { cohort: newId(), key, salt: 'c2FsdHNhbHRzYWx0c2FsdA==', note: 'item:1', members: [newId()], vault: { head: 'h', text: '{}' } };
  const client = newId();
  let token = '';
  const opened = handOff(sent, { hasLocks: () => true, openWindow: async (t) => loadPageHead((token = t)) });

  // The welcome is here before the app's code runs at all.
  await vi.waitFor(() => expect(window.__kestoEarlyChannel?.received).toHaveLength(1));
  const joined = await receiveHandOff(token);
  expect(window.__kestoEarlyChannel).toBeUndefined();
  expect(joined.bootstrap.note).toBe('item:1');
  expect(joined.bootstrap.key.extractable).toBe(false);
  joined.ready(client);
  await expect(opened).resolves.toBe(client);
});

it.each([
  ['no token', '/index.html'],
  ['a token that is not an id', '/index.html?kesto-window=NOT-A-TOKEN'],
])('a page with %s opens no channel', (_, address) => {
  history.replaceState(null, '', address);
  new Function(EARLY)();
  expect(window.__kestoEarlyChannel).toBeUndefined();
});
