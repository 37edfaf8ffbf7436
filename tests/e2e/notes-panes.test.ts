// Notes across panes and windows in real Chromium against the page the host
// serves: back and forward between the notes a side pane has shown, and the
// updated-elsewhere bar when a note window of the same session changes a text
// this window holds a draft of.

import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp } from './support/contacts';

let served: Served;
let browser: Browser;

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

async function freshPage(): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  page.on('dialog', (dialog) => void dialog.dismiss());
  await openApp(page, served.url);
  return { context, page };
}

async function newContact(page: Page, name: string): Promise<void> {
  await createContact(page, { name });
  await page.waitForURL((url) => url.hash.startsWith(`#/notes/${name.toLowerCase()}`));
}

describe('back and forward in a side pane', () => {
  test('go back and forward over the notes the pane showed, by buttons and Alt+arrows, skipping one shown in pane 1', async () => {
    const { context, page } = await freshPage();
    for (const name of ['Ana', 'Ben', 'Cleo']) await newContact(page, name);
    await openApp(page, served.url);
    await page.getByRole('button', { name: 'First pane actions' }).click();
    await page.getByRole('menu', { name: 'First pane actions' }).getByRole('menuitem', { name: 'Open new pane' }).click();
    const pane = page.locator('[data-tab-pane="2"]');
    await pane.waitFor();

    const palette = page.getByRole('dialog', { name: 'Search contacts and commands' });
    for (const name of ['Ana', 'Ben', 'Cleo']) {
      await pane.locator('.pane-body').click({ position: { x: 5, y: 5 } });
      await page.keyboard.press('Control+k');
      await palette.getByRole('combobox').fill(name);
      await expect.poll(() => palette.locator('.palette-label').first().textContent()).toBe(name);
      await page.keyboard.press('Enter');
      await expect.poll(() => pane.locator('.note-nav [aria-current]').textContent()).toBe(name);
    }

    const nav = pane.getByRole('navigation', { name: 'Navigation in second pane' });
    const shown = () => nav.locator('[aria-current]').textContent();
    const back = nav.getByRole('button', { name: 'Back in second pane' });
    const forward = nav.getByRole('button', { name: 'Forward in second pane' });
    expect(await forward.isDisabled()).toBe(true);
    await back.click();
    await expect.poll(shown).toBe('Ben');
    await page.keyboard.press('Alt+ArrowLeft');
    await expect.poll(shown).toBe('Ana');
    await expect.poll(() => back.isDisabled()).toBe(true);
    await forward.click();
    await expect.poll(shown).toBe('Ben');
    await page.keyboard.press('Alt+ArrowRight');
    await expect.poll(shown).toBe('Cleo');
    await expect.poll(() => forward.isDisabled()).toBe(true);

    // Ben shown in pane 1 is skipped: back from Cleo goes straight to Ana.
    await page.evaluate(() => (location.hash = '#/notes/ben?view=pane'));
    await expect.poll(() => page.locator('[data-tab-pane="1"] .contact-panel, [data-tab-pane="1"] [data-editor]').count()).toBeGreaterThan(0);
    await back.click();
    await expect.poll(shown).toBe('Ana');
    await context.close();
  });
});

describe('opening a note in a new window from the tree', () => {
  test('the row menu of a contact in Files opens it in a note window of this session', async () => {
    const { context, page } = await freshPage();
    await newContact(page, 'Iris');
    await page.goto(`${served.url}#/notes`);
    const tree = page.getByRole('tree', { name: 'Notes folders' });
    await tree.waitFor();
    const popup = page.waitForEvent('popup');
    await tree.getByRole('treeitem', { name: 'Iris', exact: true }).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Open in new window', exact: true }).click();
    const other = await popup;
    await other.waitForURL((url) => url.searchParams.has('kesto-session') && /#\/notes\/iris/.test(url.hash));
    expect(new URL(other.url()).searchParams.get('kesto-session')).toBe(new URL(page.url()).searchParams.get('kesto-session'));
    await context.close();
  });
});

describe('a text changed in another window of the session', () => {
  const readView = (p: Page) => p.getByRole('region', { name: 'Notes. Edit' });
  const notesArea = (p: Page) => p.getByRole('textbox', { name: 'Notes', exact: true });

  async function writeNotes(p: Page, text: string): Promise<void> {
    await readView(p).click();
    await notesArea(p).fill(text);
    await p.keyboard.press('Escape');
    await readView(p).waitFor();
  }

  test('while this window holds a draft, the bar offers "Show both" and "Use theirs", and both work', async () => {
    const { context, page: main } = await freshPage();
    await newContact(main, 'Dora');
    await main.evaluate(() => (location.hash = '#/notes/dora?view=pane'));
    await readView(main).waitFor();
    await writeNotes(main, 'first text');

    const popup = main.waitForEvent('popup');
    await main.getByRole('button', { name: 'First pane actions' }).click();
    await main.getByRole('menuitem', { name: 'Open active tab in new window' }).click();
    const other = await popup;
    other.on('dialog', (dialog) => void dialog.dismiss());
    await other.waitForURL(/#\/notes\/dora/);
    // The contact alone, as in the first window.
    await other.evaluate(() => (location.hash = '#/notes/dora?view=pane'));
    await readView(other).waitFor();
    await expect.poll(() => readView(other).textContent()).toBe('first text');

    // The draft's own autosave never comes while the clock stands still.
    await context.clock.install();
    await context.clock.pauseAt(Date.now() + 60_000);
    await readView(main).click();
    await notesArea(main).fill('my draft');

    // Frames and short timers run, the 500 ms autosave does not.
    const bar = main.getByRole('alert').filter({ hasText: 'Updated elsewhere' });
    const untilBar = async () => {
      for (let step = 0; step < 6 && !(await bar.isVisible()); step++) await context.clock.runFor(50);
      await bar.waitFor();
    };
    await writeNotes(other, 'their text');
    await untilBar();
    await bar.getByRole('button', { name: 'Show both' }).click();
    expect(await notesArea(main).inputValue()).toBe('my draft\n\n---\n\n<!-- Updated elsewhere -->\ntheir text');
    await expect.poll(() => bar.count()).toBe(0);

    await notesArea(main).fill('my second draft');
    await writeNotes(other, 'their second text');
    await untilBar();
    await bar.getByRole('button', { name: 'Use theirs' }).click();
    expect(await notesArea(main).inputValue()).toBe('their second text');
    await expect.poll(() => bar.count()).toBe(0);

    // What is kept is saved over their text without another refusal.
    await notesArea(main).fill('their second text, and mine');
    await main.keyboard.press('Escape');
    await context.clock.resume();
    await expect.poll(() => readView(main).textContent()).toBe('their second text, and mine');
    await expect.poll(() => readView(other).textContent(), { timeout: 10_000 }).toBe('their second text, and mine');
    await context.close();
  });
});
