// Helpers for the contact journeys: open the app, create contacts through the
// overview, and count the vault writes a page makes.

import type { Page } from 'playwright-core';

/** Counts puts of the vault's head (one per stored commit), so a test can tell how many operations were saved. */
export const COUNT_WRITES = `(() => {
  const put = IDBObjectStore.prototype.put;
  window.__vaultWrites = 0;
  IDBObjectStore.prototype.put = function (value, key) {
    if (key === 'head') window.__vaultWrites += 1;
    return put.apply(this, arguments);
  };
})();`;

export const vaultWrites = (page: Page) => page.evaluate(() => (window as unknown as { __vaultWrites: number }).__vaultWrites);

export async function openApp(page: Page, url: string, hash = '#/notes?library=all'): Promise<void> {
  await page.goto(`${url}${hash}`);
  await page.getByRole('searchbox', { name: 'Search contacts' }).or(page.getByRole('textbox', { name: 'Name', exact: true })).first().waitFor();
}

export interface NewContact {
  name?: string;
  fields?: Record<string, string>;
  notes?: string;
}

/** Fills the new-contact panel (opened with Ctrl+N) and submits it. */
export async function createContact(page: Page, contact: NewContact): Promise<void> {
  await page.getByRole('searchbox', { name: 'Search contacts' }).click();
  await page.keyboard.press('Control+n');
  const panel = page.getByRole('complementary', { name: 'New contact' });
  await panel.waitFor();
  if (contact.name !== undefined) await panel.getByLabel('Name', { exact: true }).fill(contact.name);
  for (const [label, value] of Object.entries(contact.fields ?? {})) await panel.getByLabel(label, { exact: true }).fill(value);
  if (contact.notes !== undefined) await panel.getByLabel('Notes (optional)').fill(contact.notes);
  await panel.getByRole('button', { name: 'Create contact' }).click();
}

/** The device-local calendar day of the page, and the day after. */
export function localDays(page: Page): Promise<{ today: string; tomorrow: string }> {
  return page.evaluate(() => {
    const day = (d: Date) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    const now = new Date();
    const next = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1, 12);
    return { today: day(now), tomorrow: day(next) };
  });
}

export const rowTitles = (page: Page) => page.locator('.contact-row-title').allTextContents();
