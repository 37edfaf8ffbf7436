// Encrypted backups in real Chromium: export from one profile, restore into a
// fresh one, refuse a wrong passphrase without touching the stored vault, and
// put the replaced vault back with "Undo restore".

import { afterAll, beforeAll, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp, rowTitles } from './support/contacts';

const P = 'backup passphrase for the file';
const VAULT_PASS = 'the vault passphrase itself';
const RESTORE_FAILED = 'Restore failed. Check the app, passphrase and backup. Your current vault was kept.';

let served: Served;
let browser: Browser;
const contexts: BrowserContext[] = [];

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

/** A fresh profile with the app open (its vault created, unprotected). */
async function freshProfile(): Promise<Page> {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 860 } });
  contexts.push(context);
  const page = await context.newPage();
  page.on('dialog', (dialog) => void dialog.dismiss());
  await openApp(page, served.url);
  return page;
}

/** Every key of the vault store with its value as text (key objects by their description). */
function storedBytes(page: Page): Promise<string> {
  return page.evaluate(
    () =>
      new Promise<string>((resolve, reject) => {
        const open = indexedDB.open('kesto-people-v1', 1);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const store = open.result.transaction('vault').objectStore('vault');
          const keys = store.getAllKeys();
          const values = store.getAll();
          values.onsuccess = () => {
            const text = (value: unknown): unknown =>
              value instanceof Uint8Array ? Array.from(value).join(',') : value instanceof CryptoKey ? `key:${value.algorithm.name}` : value && typeof value === 'object' ? Object.fromEntries(Object.entries(value).map(([k, v]) => [k, text(v)])) : value;
            resolve(JSON.stringify(keys.result.map((key, i) => [key, text(values.result[i])])));
            open.result.close();
          };
        };
      }),
  );
}

async function settings(page: Page) {
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  return page.getByRole('main', { name: 'Settings' });
}

async function choosePassphrase(page: Page, title: string, passphrase: string) {
  const prompt = page.getByRole('dialog', { name: title });
  await prompt.getByLabel('New passphrase').fill(passphrase);
  await prompt.getByLabel('Repeat passphrase').fill(passphrase);
  await prompt.getByRole('button', { name: 'Continue' }).click();
}

/** Exports from the settings page; answers the passphrase prompt when it comes. Returns the file's path and name. */
async function exportBackup(page: Page, passphrase: string | null) {
  const section = await settings(page);
  const download = page.waitForEvent('download');
  await section.getByRole('button', { name: 'Export backup' }).click();
  if (passphrase) await choosePassphrase(page, 'Choose a backup passphrase', passphrase);
  const file = await download;
  await section.getByRole('status').filter({ hasText: 'Backup download started. Check that the file was saved.' }).waitFor();
  return { path: (await file.path())!, name: file.suggestedFilename() };
}

async function restore(page: Page, path: string, passphrase: string, beforeSubmit: () => Promise<unknown> = async () => undefined) {
  const section = await settings(page);
  await section.getByRole('button', { name: 'Restore backup' }).click();
  const dialog = page.getByRole('dialog', { name: 'Restore an encrypted backup' });
  await dialog.getByLabel('Backup file').setInputFiles(path);
  await dialog.getByLabel('Backup passphrase').fill(passphrase);
  await dialog.getByLabel('I understand this replaces the current vault').check();
  await beforeSubmit();
  await dialog.getByRole('button', { name: 'Restore backup' }).click();
  return dialog;
}

let unprotected: { path: string; name: string };

test('a backup exported with protection off opens in a fresh profile without asking, and Undo restore brings the previous vault back', async () => {
  const source = await freshProfile();
  await createContact(source, { name: 'Ana Novak' });
  await source.waitForURL(/#\/notes\/ana-novak/);
  unprotected = await exportBackup(source, P);
  expect(unprotected.name).toBe(`brem-people-${new Date().toISOString().slice(0, 10)}.kesto`);

  const target = await freshProfile();
  await createContact(target, { name: 'Bor Kept' });
  await target.waitForURL(/#\/notes\/bor-kept/);
  const replaced = target.waitForEvent('download');
  const reloaded = target.waitForEvent('load');
  await restore(target, unprotected.path, P);
  // The vault it replaces downloads first, under a passphrase of its own.
  await choosePassphrase(target, 'Choose a backup passphrase', 'passphrase for the old one');
  expect((await replaced).suggestedFilename()).toMatch(/^brem-people-\d{4}-\d{2}-\d{2}\.kesto$/);
  await reloaded;
  await openApp(target, served.url);
  expect(await rowTitles(target)).toEqual(['Ana Novak']);

  const section = await settings(target);
  const undoReload = target.waitForEvent('load');
  await section.getByRole('button', { name: 'Undo restore' }).click();
  await undoReload;
  await openApp(target, served.url);
  expect(await rowTitles(target)).toEqual(['Bor Kept']);
});

test('a wrong passphrase is refused and the stored vault stays byte for byte', async () => {
  const target = await freshProfile();
  await createContact(target, { name: 'Cene Stays' });
  await target.waitForURL(/#\/notes\/cene-stays/);
  let before = '';
  const dialog = await restore(target, unprotected.path, 'not the right passphrase', async () => {
    // What is stored once the saves of the steps before have landed.
    before = await storedBytes(target);
    await expect.poll(async () => before === (before = await storedBytes(target))).toBe(true);
  });
  await dialog.getByRole('alert').filter({ hasText: RESTORE_FAILED }).waitFor();
  expect(await dialog.getByLabel('Backup passphrase').inputValue()).toBe('');
  expect(await storedBytes(target)).toBe(before);
});

test('with protection on the exported file needs no new passphrase and opens with the vault’s own', async () => {
  const source = await freshProfile();
  await createContact(source, { name: 'Dana Locked' });
  await source.waitForURL(/#\/notes\/dana-locked/);
  await source.getByRole('navigation', { name: 'Application tools' }).getByRole('button', { name: 'Lock' }).click();
  await choosePassphrase(source, 'Turn on password protection', VAULT_PASS);
  await source.getByLabel('Passphrase').fill(VAULT_PASS);
  await source.getByRole('button', { name: 'Unlock your space' }).click();
  await openApp(source, served.url);
  const file = await exportBackup(source, null);

  const target = await freshProfile();
  const reloaded = target.waitForEvent('load');
  await restore(target, file.path, VAULT_PASS);
  await choosePassphrase(target, 'Choose a backup passphrase', 'passphrase for the old one');
  await reloaded;
  await openApp(target, served.url);
  expect(await rowTitles(target)).toEqual(['Dana Locked']);
});
