// The contact folder tree in real Chromium against the page the host serves:
// folders and contacts are created, renamed, moved by the picker and by
// dragging, reordered by keys, and a folder is deleted and brought back;
// all of it is still there after a reload.

import { mkdirSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import { chromium, type Browser, type BrowserContext, type Locator, type Page } from 'playwright-core';
import { serveDist, type Served } from './support/static-server';
import { dragRow } from './support/pointer';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

const SHOTS = process.env.NOTES_TREE_SHOTS;

beforeAll(async () => {
  served = await serveDist();
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  // A controlled clock lets the test say which contact was edited last.
  await context.clock.install({ time: new Date('2026-05-04T09:00:00') });
  page = await context.newPage();
  page.on('dialog', (dialog) => void dialog.dismiss());
  await page.goto(`${served.url}#/notes`);
  await tree().waitFor();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop();
});

const tree = () => page.getByRole('tree', { name: 'Notes folders' });
const row = (name: string) => tree().getByRole('treeitem', { name, exact: true });
/** The rows as "level title", top to bottom. */
const outline = () =>
  tree().getByRole('treeitem').evaluateAll((rows) => rows.map((r) => `${r.getAttribute('aria-level')} ${r.getAttribute('aria-label')}`));

async function menuOf(target: Locator, entry: string): Promise<void> {
  await target.click({ button: 'right' });
  await page.getByRole('menuitem', { name: entry, exact: true }).click();
}

async function newFolder(name: string): Promise<void> {
  await page.getByRole('button', { name: 'New folder in Contact folders' }).click();
  const input = page.getByRole('textbox', { name: 'Folder name' });
  await input.fill(name);
  await input.press('Enter');
  await row(name).waitFor();
}

async function renameNote(from: string, to: string): Promise<void> {
  await menuOf(row(from), 'Rename');
  const dialog = page.getByRole('alertdialog', { name: 'Rename' });
  await dialog.getByLabel('Entry name').fill(to);
  await dialog.getByRole('button', { name: 'Save name' }).click();
  await row(to).waitFor();
}

const drag = (from: Locator, to: Locator, at = 0.5) => dragRow(page, from, to, at);

describe('the contact folder tree', () => {
  test('folders and contacts are made, moved, reordered, deleted and restored, and survive a reload', async () => {
    expect(await outline()).toEqual(['1 Vault']);

    await newFolder('Clients');
    await newFolder('Friends');
    expect(await outline()).toEqual(['1 Vault', '2 Clients', '2 Friends']);

    // `c` creates a contact in the folder of the keyboard-active row and opens it.
    await row('Clients').focus();
    await page.keyboard.press('c');
    await page.waitForURL((url) => url.hash === '#/notes/untitled');
    await row('Untitled').waitFor();
    await renameNote('Untitled', 'Ana');
    expect(await outline()).toEqual(['1 Vault', '2 Clients', '3 Ana', '2 Friends']);

    await menuOf(row('Ana'), 'Move to…');
    await page.getByRole('option', { name: 'Friends' }).click();
    await expect.poll(outline).toEqual(['1 Vault', '2 Clients', '2 Friends', '3 Ana']);

    await drag(row('Ana'), row('Clients'));
    await expect.poll(outline).toEqual(['1 Vault', '2 Clients', '3 Ana', '2 Friends']);

    // Edit stamps count whole seconds: Bor is made a minute later so it is
    // plainly the newer edit when the contacts leave the custom order below.
    await page.clock.fastForward('01:00');
    await row('Clients').focus();
    await page.keyboard.press('c');
    await row('Untitled').waitFor();
    await renameNote('Untitled', 'Bor');
    // The drop wrote Clients' custom order; a contact made later joins at its end.
    expect(await outline()).toEqual(['1 Vault', '2 Clients', '3 Ana', '3 Bor', '2 Friends']);
    await row('Bor').focus();
    await page.keyboard.press('Alt+ArrowUp');
    await expect.poll(outline).toEqual(['1 Vault', '2 Clients', '3 Bor', '3 Ana', '2 Friends']);
    await expect.poll(() => row('Bor').evaluate((el) => el === document.activeElement)).toBe(true);

    // Dropping on the top half of a row places before it.
    await drag(row('Ana'), row('Bor'), 0.2);
    await expect.poll(outline).toEqual(['1 Vault', '2 Clients', '3 Ana', '3 Bor', '2 Friends']);

    await menuOf(row('Clients'), 'Delete…');
    const ask = page.getByRole('alertdialog', { name: 'Delete Clients?' });
    expect(await ask.locator('#confirm-text').textContent()).toBe('Its 2 notes move to Vault.');
    await ask.getByRole('button', { name: 'Delete folder' }).click();
    // Deleting keeps edit stamps, so in Vault the newest edit comes first.
    await expect.poll(outline).toEqual(['1 Vault', '2 Friends', '2 Bor', '2 Ana']);
    await page.locator('.toast').filter({ hasText: 'Deleted folder Clients' }).getByRole('button', { name: /Undo/ }).click();
    await expect.poll(outline).toEqual(['1 Vault', '2 Clients', '3 Ana', '3 Bor', '2 Friends']);

    await page.reload();
    await tree().waitFor();
    await expect.poll(outline).toEqual(['1 Vault', '2 Clients', '3 Ana', '3 Bor', '2 Friends']);
  });

  test('a folder name that is taken keeps the input open with the reason', async () => {
    // A new folder goes into the folder of the keyboard-active row.
    await row('Vault').focus();
    await page.getByRole('button', { name: 'New folder in Contact folders' }).click();
    const input = page.getByRole('textbox', { name: 'Folder name' });
    await input.fill('clients');
    await input.press('Enter');
    await expect.poll(() => page.getByRole('alert').filter({ hasText: 'A folder called Clients exists here.' }).count()).toBe(1);
    expect(await input.inputValue()).toBe('clients');
    await input.press('Escape');
    await expect.poll(() => input.count()).toBe(0);
  });

  test('the Recent panel lists the contacts opened last and hands a new folder to the tree', async () => {
    await row('Ana').click();
    await expect.poll(() => row('Ana').getAttribute('aria-current')).toBe('page');
    await page.getByRole('button', { name: 'Recent contacts', exact: true }).click();
    const recent = page.locator('.notes-recent-row .notes-title');
    await expect.poll(() => recent.first().textContent()).toBe('Ana');
    await page.getByRole('button', { name: 'New folder in Recent contacts' }).click();
    const input = page.getByRole('textbox', { name: 'Folder name' });
    await input.fill('Met at fairs');
    await input.press('Enter');
    // The folder is made where the open contact lives, after the rows arranged by hand.
    await expect.poll(outline).toEqual(['1 Vault', '2 Clients', '3 Ana', '3 Bor', '3 Met at fairs', '2 Friends']);
  });

  test.runIf(SHOTS)('screenshots, light and dark, wide and phone', async () => {
    mkdirSync(SHOTS!, { recursive: true });
    for (const scheme of ['light', 'dark'] as const) {
      if (scheme === 'dark') await page.getByRole('button', { name: 'Switch colour theme' }).click();
      await page.setViewportSize({ width: 1280, height: 860 });
      await page.screenshot({ path: `${SHOTS}/wide-${scheme}.png` });
      await page.setViewportSize({ width: 390, height: 800 });
      await page.screenshot({ path: `${SHOTS}/phone-${scheme}.png` });
    }
  });
});
