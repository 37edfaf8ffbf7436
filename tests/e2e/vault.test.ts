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

const workspace = () => page.getByRole('region', { name: 'Rovivi workspace' });

async function workspaceShown() {
  await workspace().getByRole('heading', { name: 'Contacts', exact: true }).waitFor({ timeout: 30_000 });
}

const mentions = (name: string) => workspace().getByText(name, { exact: true }).count();

async function addContact(name: string) {
  await workspace().getByRole('button', { name: 'New contact' }).first().click();
  const form = page.getByRole('complementary', { name: 'New contact' });
  await form.getByRole('textbox', { name: 'Name' }).fill(name);
  await form.getByRole('button', { name: 'Create contact' }).click();
  await expect.poll(() => mentions(name)).toBeGreaterThan(0);
}

/** A shortcut of the workspace, pressed with no text field focused. */
async function shortcut(keys: string) {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  await page.keyboard.press(keys);
}

test('a fresh profile opens without a prompt and keeps only ciphertext', async () => {
  await page.goto(served.url);
  await workspaceShown();
  expect(await page.getByRole('button', { name: 'Unlock your space' }).count()).toBe(0);

  const first = await stored();
  const envelope = JSON.parse(first.current!);
  expect(Object.keys(envelope)).toEqual(['version', 'app', 'kdf', 'iterations', 'salt', 'iv', 'ciphertext']);
  expect(envelope).toMatchObject({ version: 1, app: 'rovivi', kdf: 'PBKDF2-SHA256', iterations: 600000 });
  expect(first.hasDeviceAccess).toBe(true);

  await addContact('Ada Quillfeather');
  await expect.poll(async () => (await stored()).current).not.toBe(first.current);
  const after = await stored();
  expect(after.current).not.toContain('Quillfeather');
  expect(JSON.parse(after.current!).salt).toBe(envelope.salt);
});

test('a reload keeps committed changes, undo and redo included', async () => {
  await addContact('Bea Undone');
  await shortcut('Control+z');
  await expect.poll(() => mentions('Bea Undone')).toBe(0);
  await addContact('Cy Redone');
  await shortcut('Control+z');
  await expect.poll(() => mentions('Cy Redone')).toBe(0);
  await shortcut('Control+Shift+z');
  await expect.poll(() => mentions('Cy Redone')).toBeGreaterThan(0);

  // The theme is a stored preference: wait until it reached the vault.
  const beforeTheme = (await stored()).current;
  await page.getByRole('button', { name: 'Switch colour theme' }).first().click();
  await expect.poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
  await expect.poll(async () => (await stored()).current).not.toBe(beforeTheme);

  await page.reload();
  await workspaceShown();
  await expect.poll(() => mentions('Cy Redone')).toBeGreaterThan(0);
  expect(await mentions('Ada Quillfeather')).toBeGreaterThan(0);
  expect(await mentions('Bea Undone')).toBe(0);
  expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
});

test('turning protection on locks the page; the passphrase opens it again', async () => {
  // Unprotected, the rail's Lock sets up protection first.
  await page.getByRole('navigation', { name: 'Application tools' }).getByRole('button', { name: 'Lock' }).click();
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
  await workspaceShown();
  await expect.poll(() => mentions('Ada Quillfeather')).toBeGreaterThan(0);
});

test('Ctrl+Shift+L locks a protected vault', async () => {
  await shortcut('Control+Shift+L');
  await page.getByRole('button', { name: 'Unlock your space' }).waitFor({ timeout: 30_000 });
  expect(await page.getByText('Keep your connections close.').count()).toBe(1);
});

/** Whether the page's background is dark, as the user sees it. */
const darkBackground = (target: Page) =>
  target.evaluate(() => {
    const [r = 255, g = 255, b = 255] = (getComputedStyle(document.body).backgroundColor.match(/\d+/g) ?? []).map(Number);
    return r + g + b < 384;
  });

test('the lock screen keeps the theme the workspace had; a wrong passphrase leaves focus in its field', async () => {
  // The test before locked the page while the stored theme was dark.
  await page.getByRole('button', { name: 'Unlock your space' }).waitFor();
  expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
  expect(await darkBackground(page)).toBe(true);

  await page.getByLabel('Passphrase').fill('the wrong passphrase');
  await page.getByRole('button', { name: 'Unlock your space' }).click();
  await page.getByRole('alert').filter({ hasText: 'Could not unlock.' }).waitFor();
  await expect.poll(() => page.getByLabel('Passphrase').evaluate((field) => field === document.activeElement)).toBe(true);
});

test.each(['dark', 'light'] as const)('a new window shows the lock screen in the system colour scheme (%s)', async (scheme) => {
  const fresh = await browser.newPage();
  await fresh.emulateMedia({ colorScheme: scheme });
  await fresh.goto(served.url);
  await fresh.getByRole('button', { name: 'Unlock your space' }).waitFor({ timeout: 30_000 });
  expect(await fresh.evaluate(() => document.documentElement.dataset.theme)).toBe(scheme);
  expect(await darkBackground(fresh)).toBe(scheme === 'dark');
  await fresh.close();
});
