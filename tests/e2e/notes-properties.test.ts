// Properties, templates and bookmarks in real Chromium against the page the
// host serves: typed properties survive a reload and a wrong value is refused
// under its field; a template saved from a contact starts a new one from the
// palette; a contact, a heading and a saved search are bookmarked into a
// group, reordered and still there after a reload.

import { mkdirSync } from 'node:fs';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Locator, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp } from './support/contacts';
import { dragRow } from './support/pointer';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;
let pageErrors: string[];

const SHOTS = '/tmp/shots-props';

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  page = await context.newPage();
  pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('dialog', (dialog) => void dialog.dismiss());
  await openApp(page, served.url);
});

const details = () => page.getByRole('complementary', { name: 'Contact details' });
const properties = () => details().locator('.note-properties');
/** The property rows as "name: value". */
const propertyRows = () =>
  properties().locator('.note-property').evaluateAll((rows) =>
    rows.map((r) => `${r.querySelector('.note-property-name')?.textContent}: ${r.querySelector('.note-property-value')?.textContent}`));

async function useTheme(scheme: 'light' | 'dark'): Promise<void> {
  const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
  if ((await theme()) !== scheme) await page.getByRole('button', { name: 'Switch colour theme' }).click();
  await expect.poll(theme).toBe(scheme);
}

async function newContact(name: string, slug: string, notes?: string): Promise<void> {
  await createContact(page, { name, ...(notes !== undefined ? { notes } : {}) });
  await page.waitForURL((url) => url.hash.startsWith(`#/notes/${slug}`));
  await expect.poll(() => details().getByLabel('Name', { exact: true }).inputValue()).toBe(name);
}

async function addProperty(name: string, type: string, value: string): Promise<void> {
  await properties().getByRole('button', { name: 'Add property' }).click();
  const form = properties().locator('form');
  await form.getByLabel('Property name').fill(name);
  await form.getByLabel('Property type').selectOption({ label: type });
  await form.getByLabel('Property value').fill(value);
  await form.getByRole('button', { name: 'Save property' }).click();
}

const bookmarks = () => page.getByRole('tree', { name: 'Saved bookmarks' });
const bookmark = (name: string) => bookmarks().getByRole('treeitem', { name, exact: true });
/** The bookmark rows as "level title", top to bottom. */
const bookmarkOutline = () =>
  bookmarks().getByRole('treeitem').evaluateAll((rows) => rows.map((r) => `${r.getAttribute('aria-level')} ${r.getAttribute('aria-label')}`));

async function showPanel(tool: 'Show bookmarks' | 'Contact folders'): Promise<void> {
  const button = page.getByRole('button', { name: tool, exact: true });
  if ((await button.getAttribute('aria-pressed')) !== 'true') await button.click();
}

const drag = (from: Locator, to: Locator, at: number) => dragRow(page, from, to, at);

describe('properties and templates', () => {
  test('text, date and link properties stay after a reload; a wrong date is refused under its field and kept', async () => {
    await newContact('Ana Novak', 'ana-novak');
    await addProperty('Company', 'Text', 'Kesto d.o.o.');
    await expect.poll(propertyRows).toEqual(['Company: Kesto d.o.o.']);

    await addProperty('Met', 'Date', '2024-02-30');
    const form = properties().locator('form');
    const refusal = form.getByRole('alert');
    await expect.poll(() => refusal.textContent()).toBe('Enter a valid property value');
    expect(await form.getByLabel('Property value').inputValue()).toBe('2024-02-30');
    expect(await form.getByLabel('Property value').getAttribute('aria-describedby')).toBe(await refusal.getAttribute('id'));
    await form.getByLabel('Property value').fill('2024-02-29');
    await form.getByRole('button', { name: 'Save property' }).click();

    await addProperty('Website', 'Text', 'https://example.com/ana');
    await expect.poll(propertyRows).toEqual(['Company: Kesto d.o.o.', 'Met: 2024-02-29', 'Website: https://example.com/ana']);

    await page.reload();
    await page.locator('.contact-row-main', { hasText: 'Ana Novak' }).click();
    await expect.poll(propertyRows).toEqual(['Company: Kesto d.o.o.', 'Met: 2024-02-29', 'Website: https://example.com/ana']);
    expect(await properties().getByRole('link', { name: 'https://example.com/ana' }).getAttribute('href')).toBe('https://example.com/ana');
    // The contact's own details and interactions are properties too, but never listed here.
    expect(await properties().locator('.note-properties-title').textContent()).toBe('Properties · 3');

    mkdirSync(SHOTS, { recursive: true });
    for (const scheme of ['light', 'dark'] as const) {
      await useTheme(scheme);
      await properties().screenshot({ path: `${SHOTS}/properties-${scheme}.png` });
    }
    expect(pageErrors).toEqual([]);
  });

  test('a template saved from a contact starts a new contact through the palette', async () => {
    await newContact('Ana Novak', 'ana-novak', 'Ask about the garden');
    const tools = details().locator('.note-templates');
    await tools.locator('summary').click();
    await tools.getByLabel('Template name').fill('Neighbour');
    await tools.getByRole('button', { name: 'Save template' }).click();
    await expect.poll(() => tools.getByRole('status').textContent()).toBe('Template saved');
    expect(await tools.getByLabel('Template name').inputValue()).toBe('');

    await page.keyboard.press('Control+k');
    const palette = page.getByRole('dialog', { name: 'Search contacts and commands' });
    await palette.getByRole('combobox', { name: 'Search contacts and commands' }).fill('new contact from Neighbour Zora');
    await palette.getByRole('option', { name: 'New contact from Neighbour ‘Zora’' }).click();
    await page.waitForURL((url) => url.hash.startsWith('#/notes/zora'));
    await expect.poll(() => details().getByLabel('Name', { exact: true }).inputValue()).toBe('Zora');
    await expect.poll(() => details().locator('.contact-notes').textContent()).toContain('Ask about the garden');

    // Deleting asks nothing.
    await details().locator('.note-templates summary').click();
    await details().getByRole('button', { name: 'Delete template Neighbour' }).click();
    await expect.poll(() => details().getByRole('button', { name: 'Delete template Neighbour' }).count()).toBe(0);
    expect(pageErrors).toEqual([]);
  });
});

describe('bookmarks', () => {
  test('a contact, a heading and a saved search are bookmarked inside a group, reordered, and kept after a reload', async () => {
    await newContact('Ana Novak', 'ana-novak', '## Family\n\nTwo children');

    // A saved search starts from the Files panel's search.
    await showPanel('Contact folders');
    const sidebarSearch = page.locator('.sidebar-search input');
    await sidebarSearch.fill('novak');
    await showPanel('Show bookmarks');
    await sidebarSearch.fill('');
    await page.getByRole('button', { name: 'Add bookmark' }).click();
    await page.getByRole('menuitem', { name: 'Bookmark current search' }).click();
    await bookmark('novak').waitFor();

    // The contact, from its row menu in the Files panel: the sidebar turns to Bookmarks.
    await showPanel('Contact folders');
    await page.getByRole('tree', { name: 'Notes folders' }).getByRole('treeitem', { name: 'Ana Novak' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Bookmark note' }).click();
    await bookmark('Ana Novak').waitFor();

    // The heading, from the outline of the contact's notes.
    await details().getByRole('tab', { name: 'Outline' }).click();
    await details().getByRole('button', { name: 'Bookmark heading Family' }).click();
    await bookmark('Family').waitFor();
    expect(await bookmarkOutline()).toEqual(['1 novak', '1 Ana Novak', '1 Family']);

    await page.getByRole('button', { name: 'New bookmark group' }).click();
    await page.getByLabel('Group name').fill('Clients');
    await page.getByRole('button', { name: 'Save bookmark' }).click();
    await bookmark('Clients').waitFor();

    // Two into the group through the selection bar, the third by dragging it into the group.
    await bookmark('novak').click({ modifiers: ['Control'] });
    await bookmark('Ana Novak').click({ modifiers: ['Control'] });
    await page.getByRole('button', { name: 'Move selected bookmarks to group' }).click();
    await page.getByRole('menuitem', { name: 'Clients' }).click();
    await expect.poll(bookmarkOutline).toEqual(['1 Family', '1 Clients', '2 novak', '2 Ana Novak']);
    await drag(bookmark('Family'), bookmark('Clients'), 0.5);
    await expect.poll(bookmarkOutline).toEqual(['1 Clients', '2 novak', '2 Ana Novak', '2 Family']);

    // Reordered by keys and by dragging onto the top of a row.
    await bookmark('Ana Novak').focus();
    await page.keyboard.press('Alt+ArrowUp');
    await expect.poll(bookmarkOutline).toEqual(['1 Clients', '2 Ana Novak', '2 novak', '2 Family']);
    await expect.poll(() => bookmark('Ana Novak').evaluate((el) => el === document.activeElement)).toBe(true);
    await drag(bookmark('Family'), bookmark('Ana Novak'), 0.1);
    await expect.poll(bookmarkOutline).toEqual(['1 Clients', '2 Family', '2 Ana Novak', '2 novak']);

    mkdirSync(SHOTS, { recursive: true });
    for (const scheme of ['light', 'dark'] as const) {
      await useTheme(scheme);
      await page.locator('#notes-folders').screenshot({ path: `${SHOTS}/bookmarks-${scheme}.png` });
    }

    await page.reload();
    await showPanel('Show bookmarks');
    await expect.poll(bookmarkOutline).toEqual(['1 Clients', '2 Family', '2 Ana Novak', '2 novak']);

    // A saved search opens the Files panel searching for its query.
    await bookmark('novak').click();
    await expect.poll(() => sidebarSearch.inputValue()).toBe('novak');
    expect(pageErrors).toEqual([]);
  });

  test('the Bookmarked filter keeps bookmarked contacts, is saved with the search and comes back with it', async () => {
    await newContact('Ana Novak', 'ana-novak');
    await newContact('Bor Novak', 'bor-novak');
    await showPanel('Contact folders');
    const tree = page.getByRole('tree', { name: 'Notes folders' });
    await tree.getByRole('treeitem', { name: 'Ana Novak' }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Bookmark note' }).click();
    await bookmark('Ana Novak').waitFor();

    await showPanel('Contact folders');
    const filter = page.getByRole('button', { name: 'Bookmarked', exact: true });
    const found = page.locator('.notes-found');
    await filter.click();
    expect(await filter.getAttribute('aria-pressed')).toBe('true');
    await expect.poll(() => found.textContent()).toBe('Bookmarked search · 1 note found');
    expect(await tree.getByRole('treeitem', { name: 'Bor Novak' }).count()).toBe(0);
    await tree.getByRole('treeitem', { name: 'Ana Novak' }).waitFor();
    mkdirSync(SHOTS, { recursive: true });
    for (const scheme of ['light', 'dark'] as const) {
      await useTheme(scheme);
      await page.locator('#notes-folders').screenshot({ path: `${SHOTS}/bookmarked-filter-${scheme}.png` });
    }
    await useTheme('light');

    // Saved as a search of bookmarked contacts.
    await showPanel('Show bookmarks');
    await page.getByRole('button', { name: 'Add bookmark' }).click();
    await page.getByRole('menuitem', { name: 'Bookmark current search' }).click();
    await bookmark('Bookmarked contacts').waitFor();

    // Cleared in the Files panel, then brought back by the saved search after a reload.
    await showPanel('Contact folders');
    await page.getByRole('button', { name: 'Clear search file tree' }).click();
    expect(await filter.getAttribute('aria-pressed')).toBe('false');
    await expect.poll(() => found.count()).toBe(0);
    await page.reload();
    await showPanel('Show bookmarks');
    await bookmark('Bookmarked contacts').click();
    await expect.poll(() => found.textContent()).toBe('Bookmarked search · 1 note found');
    expect(await filter.getAttribute('aria-pressed')).toBe('true');
    expect(pageErrors).toEqual([]);
  });
});
