import { afterAll, beforeAll, expect, test } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { launchChromium } from './support/chromium';
import { serveDist, type Served } from './support/static-server';

let served: Served;
let browser: BrowserContext;
let page: Page;

const PASS = 'a quiet harbour at dawn';

beforeAll(async () => {
  served = await serveDist();
  browser = await launchChromium();
  page = await browser.newPage();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop();
});

/** What the vault database holds, read the way any page script could. */
function stored(): Promise<{ current: string | null; hasDeviceAccess: boolean }> {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('kesto-people-v1', 1);
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const store = open.result.transaction('vault').objectStore('vault');
          const current = store.get('current');
          const access = store.get('device-access');
          access.onsuccess = () => {
            resolve({ current: (current.result as string | undefined) ?? null, hasDeviceAccess: access.result !== undefined });
            open.result.close();
          };
        };
      }),
  );
}

const contacts = () => page.getByRole('list', { name: 'Contacts' });

async function addContact(name: string) {
  await page.getByLabel('Contact name').fill(name);
  await page.getByRole('button', { name: 'Add contact' }).click();
  await expect.poll(() => contacts().getByText(name).count()).toBe(1);
}

test('a fresh profile opens without a prompt and keeps only ciphertext', async () => {
  await page.goto(served.url);
  await page.getByLabel('Contact name').waitFor();
  expect(await page.getByText('Unlock your space').count()).toBe(0);

  const first = await stored();
  const envelope = JSON.parse(first.current!);
  expect(Object.keys(envelope)).toEqual(['version', 'app', 'kdf', 'iterations', 'salt', 'iv', 'ciphertext']);
  expect(envelope).toMatchObject({ version: 1, app: 'rovivi', kdf: 'PBKDF2-SHA256', iterations: 600000 });
  expect(first.hasDeviceAccess).toBe(true);

  await addContact('Ada Quillfeather');
  const after = await stored();
  expect(after.current).not.toBe(first.current);
  expect(after.current).not.toContain('Quillfeather');
  expect(JSON.parse(after.current!).salt).toBe(envelope.salt);
});

test('a reload keeps committed changes, undo and redo included', async () => {
  await addContact('Bea Undone');
  await page.getByRole('button', { name: 'Undo' }).click();
  await expect.poll(() => contacts().getByText('Bea Undone').count()).toBe(0);
  await addContact('Cy Redone');
  await page.getByRole('button', { name: 'Undo' }).click();
  await expect.poll(() => contacts().getByText('Cy Redone').count()).toBe(0);
  await page.getByRole('button', { name: 'Redo' }).click();
  await expect.poll(() => contacts().getByText('Cy Redone').count()).toBe(1);

  await page.getByRole('button', { name: 'Switch colour theme' }).click();
  expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');

  await page.reload();
  await page.getByLabel('Contact name').waitFor();
  await expect.poll(() => contacts().textContent()).toContain('Cy Redone');
  expect(await contacts().textContent()).toContain('Ada Quillfeather');
  expect(await contacts().textContent()).not.toContain('Bea Undone');
  await expect.poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
});

test('turning protection on locks the page; the passphrase opens it again', async () => {
  await page.getByRole('switch', { name: 'Password protection' }).click();
  const dialog = page.getByRole('dialog', { name: 'Turn on password protection' });
  await dialog.getByLabel('New passphrase').fill(PASS);
  await dialog.getByLabel('Repeat passphrase').fill(PASS + 'x');
  await expect.poll(() => dialog.getByText('Passphrases do not match.').count()).toBe(1);
  expect(await dialog.getByRole('button', { name: 'Continue' }).isDisabled()).toBe(true);
  await dialog.getByLabel('Repeat passphrase').fill(PASS);
  await dialog.getByRole('button', { name: 'Continue' }).click();

  const submit = page.getByRole('button', { name: 'Unlock your space' });
  await submit.waitFor({ timeout: 30_000 });
  expect((await stored()).hasDeviceAccess).toBe(false);

  await page.getByLabel('Passphrase').fill('the wrong passphrase');
  await submit.click();
  await page.getByRole('alert').filter({ hasText: 'Could not unlock. Check your passphrase or restore a valid backup.' }).waitFor();
  expect(await page.getByLabel('Passphrase').inputValue()).toBe('');

  await page.getByLabel('Passphrase').fill(PASS);
  await page.getByRole('button', { name: 'Unlock your space' }).click();
  await page.getByLabel('Contact name').waitFor({ timeout: 30_000 });
  expect(await contacts().textContent()).toContain('Ada Quillfeather');
  expect(await page.getByRole('switch', { name: 'Password protection' }).isChecked()).toBe(true);
});

test('Ctrl+Shift+L locks a protected vault', async () => {
  await page.getByLabel('Contact name').click();
  await page.keyboard.press('Control+Shift+L');
  await page.getByRole('button', { name: 'Unlock your space' }).waitFor({ timeout: 30_000 });
  expect(await page.getByText('Keep your connections close.').count()).toBe(1);
});
