// Links between contacts in real Chromium against the page the host serves:
// completing "[[" and "@" while typing, following a link, the backlink with its
// snippet on the target, and the sidebar search finding a word only a
// contact's details hold.

import { mkdirSync } from 'node:fs';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp } from './support/contacts';

const SHOTS = '/tmp/shots-links';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  page = await context.newPage();
  page.on('dialog', (dialog) => void dialog.dismiss());
  await openApp(page, served.url);
});

const readView = (p: Page) => p.getByRole('region', { name: 'Notes. Edit' });
const notesArea = (p: Page) => p.getByRole('textbox', { name: 'Notes', exact: true });
const suggestions = (p: Page) => p.getByRole('listbox', { name: 'Suggestions' });

async function newContact(p: Page, name: string, fields: Record<string, string> = {}): Promise<void> {
  await openApp(p, served.url);
  await createContact(p, { name, fields });
  await p.waitForURL((url) => url.hash === `#/notes/${name.toLowerCase()}`);
  await readView(p).waitFor();
}

describe('links between contacts', () => {
  test('"[[" and "@" complete while typing; the link leads to the target, which lists the backlink with its snippet', async () => {
    await newContact(page, 'Ana');
    await newContact(page, 'Bor');

    await readView(page).click();
    await notesArea(page).pressSequentially('Lunch with [[An');
    await suggestions(page).getByRole('option', { name: /^Ana/ }).waitFor();
    // The list floats at the caret: under the typed line, towards the end of "Lunch with [[An" as far as the window lets it.
    const area = (await notesArea(page).boundingBox())!;
    const list = (await suggestions(page).boundingBox())!;
    expect(list.x - area.x).toBeGreaterThan(16);
    expect(list.x + list.width).toBeLessThanOrEqual(1280 - 8);
    expect(list.y).toBeGreaterThan(area.y);
    expect(list.y).toBeLessThan(area.y + 60);
    await page.keyboard.press('Enter');
    await expect.poll(() => notesArea(page).inputValue()).toBe('Lunch with [[Ana]]');

    await notesArea(page).pressSequentially(' and @Cene');
    const create = suggestions(page).getByRole('option', { name: "Create person 'Cene'" });
    await create.click();
    await expect.poll(() => notesArea(page).inputValue()).toBe('Lunch with [[Ana]] and @cene ');
    if (SHOTS) {
      mkdirSync(SHOTS, { recursive: true });
      await notesArea(page).pressSequentially('[[');
      await suggestions(page).waitFor();
      await page.screenshot({ path: `${SHOTS}/completion-light.png` });
      await page.keyboard.press('Escape');
      await notesArea(page).press('Backspace');
      await notesArea(page).press('Backspace');
    }
    await page.keyboard.press('Escape');
    await readView(page).waitFor();

    // The mention reads the person's name and leads to their page.
    const mention = readView(page).getByRole('link', { name: '@Cene' });
    expect(await mention.getAttribute('href')).toMatch(/^#\//);

    await readView(page).getByRole('link', { name: 'Ana', exact: true }).click();
    await page.waitForURL((url) => url.hash === '#/notes/ana');
    await readView(page).waitFor();
    // The sidebar may be open already (a new contact opens it); the toggle opens it otherwise.
    const details = page.getByRole('complementary', { name: 'Contact details' });
    if ((await details.count()) === 0) await page.getByRole('button', { name: 'Toggle note details' }).click();
    await details.getByRole('tab', { name: 'Backlinks' }).click();
    const section = page.getByRole('region', { name: 'Backlinks' });
    const item = section.locator('.backlink-item');
    await expect.poll(() => item.count()).toBe(1);
    expect(await item.locator('.backlink-title').textContent()).toBe('Bor');
    expect(await item.locator('.backlink-snippet strong').textContent()).toBe('Ana');
    expect(await item.locator('.backlink-snippet').textContent()).toBe('Lunch with Ana and @cene ');

    if (SHOTS) {
      for (const scheme of ['light', 'dark'] as const) {
        if (scheme === 'dark') await page.getByRole('button', { name: 'Switch colour theme' }).click();
        await page.screenshot({ path: `${SHOTS}/backlinks-tab-${scheme}.png` });
      }
      await page.getByRole('button', { name: 'Switch colour theme' }).click();
    }

    // The source's link leads back; the person's page lists the mention too.
    await item.getByRole('link', { name: 'Bor' }).click();
    await page.waitForURL((url) => url.hash === '#/notes/bor');
    await details.getByRole('tab', { name: 'Details' }).click();
    await readView(page).getByRole('link', { name: '@Cene' }).click();
    await page.waitForURL((url) => url.hash !== '#/notes/bor');
    const personSection = page.getByRole('region', { name: 'Backlinks' }).last();
    await expect.poll(() => personSection.locator('.backlink-snippet').first().textContent()).toBe('Lunch with [[Ana]] and @cene ');
    expect(await personSection.locator('.backlink-snippet strong').first().textContent()).toBe('@cene');
    if (SHOTS) await page.screenshot({ path: `${SHOTS}/person-page-light.png` });
  }, 180_000);

  test('a link to a contact that does not exist offers to create it', async () => {
    await newContact(page, 'Ana');
    await readView(page).click();
    await notesArea(page).fill('Ask [[Dora Vidmar]] about it');
    await page.keyboard.press('Escape');
    await readView(page).getByRole('button', { name: 'Dora Vidmar' }).click();
    await page.getByRole('menuitem', { name: "Create note 'Dora Vidmar'" }).click();
    await page.waitForURL((url) => url.hash === '#/notes/dora-vidmar');
  });

  test('the Outline tab lists the headings and brings the chosen one into the middle of the contact', async () => {
    const filler = (word: string) => Array.from({ length: 40 }, (_, n) => `${word} line ${n + 1}`).join('\n\n');
    await newContact(page, 'Ana');
    await readView(page).click();
    await notesArea(page).fill(`# Ana\n\n${filler('intro')}\n\n## Family\n\n${filler('family')}\n\n### Children\n\nTwo`);
    await page.keyboard.press('Escape');
    await readView(page).waitFor();
    await newContact(page, 'Bor');
    // Ana full width, so her text is on the page beside the sidebar.
    await page.goto(`${served.url}#/notes/ana?view=pane`);
    await readView(page).waitFor();
    const details = page.getByRole('complementary', { name: 'Contact details' });
    if ((await details.count()) === 0) await page.getByRole('button', { name: 'Toggle note details' }).click();
    await details.getByRole('tab', { name: 'Outline' }).click();
    expect(await details.locator('.details-header h2, .details-header .details-note-title').allTextContents()).toEqual(['Outline', 'Ana']);
    const outline = details.getByRole('region', { name: 'Outline' });
    expect(await outline.locator('.note-outline-heading').textContent()).toBe('Outline · 3 headings');
    const indents = await outline.locator('.note-outline-row').evaluateAll((rows) => rows.map((row) => (row as HTMLElement).style.paddingLeft));
    expect(indents).toEqual(['0px', '12px', '24px']);

    await outline.getByRole('button', { name: 'Family', exact: true }).click();
    const heading = readView(page).getByRole('heading', { name: 'Family' });
    // Centred in what scrolls it, within a line or so.
    await expect
      .poll(() =>
        heading.evaluate((el) => {
          let scroller = el.parentElement!;
          while (scroller.scrollHeight <= scroller.clientHeight || getComputedStyle(scroller).overflowY === 'visible') scroller = scroller.parentElement!;
          const box = scroller.getBoundingClientRect();
          const own = el.getBoundingClientRect();
          return Math.abs(own.top + own.height / 2 - (box.top + box.height / 2)) < 30;
        }),
      )
      .toBe(true);
    if (SHOTS) {
      mkdirSync(SHOTS, { recursive: true });
      for (const scheme of ['light', 'dark'] as const) {
        if (scheme === 'dark') await page.getByRole('button', { name: 'Switch colour theme' }).click();
        await page.screenshot({ path: `${SHOTS}/outline-tab-${scheme}.png` });
      }
      await page.getByRole('button', { name: 'Switch colour theme' }).click();
    }

    // Another contact starts on Details.
    await page.goto(`${served.url}#/notes/bor?view=pane`);
    await expect.poll(() => details.locator('.details-note-title').textContent()).toBe('Bor');
    expect(await details.getByRole('tab', { selected: true }).textContent()).toBe('Details');
    expect(await details.locator('.details-header h2').textContent()).toBe('Contact details');
  });

  test('the sidebar search finds a contact by a word only its details hold', async () => {
    await newContact(page, 'Dana', { Organisation: 'Quillwort' });
    await newContact(page, 'Eva');
    const search = page.getByRole('textbox', { name: 'Search file tree' }).or(page.getByRole('searchbox', { name: 'Search file tree' }));
    await search.fill('quillwort');
    await expect.poll(() => page.locator('.notes-found').textContent()).toBe('1 note found');
    const tree = page.getByRole('tree', { name: 'Notes folders' });
    await expect.poll(() => tree.getByRole('link', { name: 'Dana' }).count()).toBe(1);
    expect(await tree.getByRole('link', { name: 'Eva' }).count()).toBe(0);
    // The JSON field names of the details are not searchable.
    await search.fill('organisation');
    await expect.poll(() => page.locator('.notes-found').textContent()).toBe('0 notes found');
    if (SHOTS) {
      mkdirSync(SHOTS, { recursive: true });
      await search.fill('quillwort');
      for (const scheme of ['light', 'dark'] as const) {
        if (scheme === 'dark') await page.getByRole('button', { name: 'Switch colour theme' }).click();
        await page.screenshot({ path: `${SHOTS}/sidebar-search-${scheme}.png` });
      }
    }
  });
});
