// The vault's journal in real Chromium against the page the host serves: a
// page closed while a commit is being written reopens at the last committed
// state, and nothing the user typed is ever stored readable, in any key.

import { afterAll, beforeAll, expect, test } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { launchChromium } from './support/chromium';
import { createContact, openApp, rowTitles } from './support/contacts';
import { serveDist, type Served } from './support/static-server';
import { storedEnvelope } from './support/vault';

let served: Served;
let context: BrowserContext;

beforeAll(async () => {
  served = await serveDist();
  context = await launchChromium();
});

afterAll(async () => {
  await context?.close();
  await served?.stop();
});

/**
 * Armed by `window.__holdCommit = true`: the next put of the vault's head keeps
 * its transaction open with an endless chain of reads, so that the commit can
 * never complete, and says so through `window.__commitHeld`.
 */
const HOLD_COMMIT = `(() => {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (value, key) {
    const request = put.apply(this, arguments);
    if (key === 'head' && window.__holdCommit) {
      window.__holdCommit = false;
      const store = this;
      const keepOpen = () => { store.get('head').onsuccess = keepOpen; };
      keepOpen();
      window.__commitHeld = true;
    }
    return request;
  };
})();`;

const names = rowTitles;

/** Creates a contact and waits until the vault has stored it. */
async function createAndStore(page: Page, name: string, notes?: string): Promise<void> {
  const before = await storedEnvelope(page);
  await createContact(page, { name, notes });
  await expect.poll(() => storedEnvelope(page), { timeout: 15_000 }).not.toBe(before);
}

test('a page closed in the middle of a commit reopens at the last committed state', async () => {
  await context.addInitScript(HOLD_COMMIT);
  const page = await context.newPage();
  await openApp(page, served.url);
  await createAndStore(page, 'Kept Lindqvist');

  await page.evaluate(() => ((window as unknown as { __holdCommit: boolean }).__holdCommit = true));
  await createContact(page, { name: 'Lost Halfway' });
  await page.waitForFunction(() => (window as unknown as { __commitHeld?: boolean }).__commitHeld === true);
  await page.close({ runBeforeUnload: false });

  const again = await context.newPage();
  await openApp(again, served.url);
  await expect.poll(() => names(again)).toContain('Kept Lindqvist');
  expect(await names(again)).not.toContain('Lost Halfway');
  // The vault goes on from there.
  await createAndStore(again, 'After The Kill');
  await again.reload();
  await expect.poll(() => names(again)).toEqual(expect.arrayContaining(['Kept Lindqvist', 'After The Kill']));
  await again.close();
});

/** Every key and value of the vault store as bytes (strings as UTF-8), read the way any page script could. */
function storedBytes(page: Page): Promise<{ keys: string[]; values: number[][]; entries: number }> {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('kesto-people-v1', 1);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const store = open.result.transaction('vault').objectStore('vault');
          const keys = store.getAllKeys();
          const values = store.getAll();
          values.onsuccess = () => {
            const utf8 = new TextEncoder();
            const bytes = (value: unknown): number[] => {
              if (typeof value === 'string') return [...utf8.encode(value)];
              if (value instanceof Uint8Array) return [...value];
              if (value instanceof ArrayBuffer) return [...new Uint8Array(value)];
              return [...utf8.encode(JSON.stringify(value, (_k, v: unknown) => (v instanceof CryptoKey ? 'key' : v)))];
            };
            const names = keys.result.map(String);
            resolve({ keys: names, values: values.result.map(bytes), entries: names.filter((k) => k.startsWith('journal:')).length });
            open.result.close();
          };
          values.onerror = () => reject(values.error);
        };
      }),
  );
}

function contains(haystack: number[], needle: Uint8Array): boolean {
  outer: for (let i = 0; i + needle.length <= haystack.length; i++) {
    for (let j = 0; j < needle.length; j++) if (haystack[i + j] !== needle[j]) continue outer;
    return true;
  }
  return false;
}

test('typed text never appears in any stored key or value, in journal entries or in the compacted snapshot', async () => {
  const page = await context.newPage();
  await openApp(page, served.url);
  const typed = ['Quintessa Ravelwood', 'met at the Zebra Ωmega lighthouse'];
  await createAndStore(page, typed[0]!, typed[1]);
  const needles = typed.flatMap((text) => [text, text.split(' ').at(-1)!]).map((text) => new TextEncoder().encode(text));

  const scan = async () => {
    const stored = await storedBytes(page);
    for (const needle of needles) {
      expect(stored.keys.some((key) => contains([...new TextEncoder().encode(key)], needle))).toBe(false);
      expect(stored.values.some((value) => contains(value, needle))).toBe(false);
    }
    return stored;
  };
  expect((await scan()).entries).toBeGreaterThan(0);
  // A close request folds the journal into the snapshot; then the snapshot is scanned too.
  await page.evaluate(() => window.dispatchEvent(new Event('kesto-close-request')));
  await expect.poll(async () => (await storedBytes(page)).entries, { timeout: 15_000 }).toBe(0);
  await scan();
  await page.close();
});
