import type { Page } from 'playwright-core';

/**
 * The stored vault's head (a new one with every saved commit), or the previous
 * layout's envelope, read the way any page script could; null before the first save.
 */
export function storedEnvelope(page: Page): Promise<string | null> {
  return page.evaluate(
    () =>
      new Promise<string | null>((resolve, reject) => {
        const open = indexedDB.open('kesto-people-v1', 1);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const store = open.result.transaction('vault').objectStore('vault');
          const head = store.get('head');
          const current = store.get('current');
          current.onsuccess = () => {
            resolve((head.result as string | undefined) ?? (current.result as string | undefined) ?? null);
            open.result.close();
          };
          current.onerror = () => reject(current.error);
        };
      }),
  );
}

const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

/**
 * Runs a change and waits until the vault has stored it, so that a reload right after
 * reads the change back instead of racing the save that is still encrypting.
 */
export async function changeAndWaitForSave(page: Page, change: () => Promise<void>, timeoutMs = 15_000): Promise<void> {
  // Let saves of earlier steps land first, so the change below is the one we see stored.
  let before = await storedEnvelope(page);
  for (let settled = false; !settled; ) {
    await pause(300);
    const now = await storedEnvelope(page);
    settled = now === before;
    before = now;
  }
  await change();
  const deadline = Date.now() + timeoutMs;
  while ((await storedEnvelope(page)) === before) {
    if (Date.now() > deadline) throw new Error('the change was not saved in time');
    await pause(50);
  }
}
