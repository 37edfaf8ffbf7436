// A contact's notes as Markdown in real Chromium against the page the host
// serves: writing and reading, live tasks, a change from another page, the
// version history, and note text that tries to run code.

import { mkdirSync } from 'node:fs';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp } from './support/contacts';

const SHOTS = '/tmp/shots-notes-text';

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

const MARKDOWN = [
  '# Plans',
  '',
  '- [ ] call back',
  '- [ ] send photos',
  '',
  '| Item | Cost |',
  '| --- | ---: |',
  '| Tent | 120 |',
  '',
  'See [the site](https://example.org) and [home](#/notes?library=all).',
].join('\n');

const readView = (p: Page) => p.getByRole('region', { name: 'Notes. Edit' });
const notesArea = (p: Page) => p.getByRole('textbox', { name: 'Notes', exact: true });

async function newContact(p: Page, name: string): Promise<void> {
  await createContact(p, { name });
  await p.waitForURL((url) => url.hash === `#/notes/${name.toLowerCase()}`);
  await readView(p).waitFor();
}

/** Opens a listed contact from the overview. */
async function openContact(p: Page, name: string): Promise<void> {
  await openApp(p, served.url);
  await p.locator('.contact-row-title', { hasText: name }).click();
  await readView(p).waitFor();
}

/** Opens the notes editor, replaces the text and leaves with Escape; waits until it is stored. */
async function writeNotes(p: Page, text: string): Promise<void> {
  await readView(p).click();
  await notesArea(p).fill(text);
  await p.keyboard.press('Escape');
  await readView(p).waitFor();
}

describe('contact notes as Markdown', () => {
  test('written Markdown renders when the editor is left, tasks toggle in the read view, and both survive a reload', async () => {
    await newContact(page, 'Ana');
    await writeNotes(page, MARKDOWN);
    const view = readView(page);
    expect(await view.getByRole('heading', { level: 1 }).textContent()).toBe('Plans');
    expect(await view.getByRole('cell', { name: '120' }).getAttribute('class')).toBe('md-numeric');
    expect(await view.getByRole('link', { name: 'the site' }).getAttribute('target')).toBe('_blank');
    const boxes = view.getByRole('checkbox', { name: 'Toggle' });
    expect(await boxes.count()).toBe(2);

    await boxes.nth(1).click();
    await expect.poll(() => boxes.nth(1).isChecked()).toBe(true);
    expect(await boxes.nth(0).isChecked()).toBe(false);

    await page.reload();
    await openContact(page, 'Ana');
    await expect.poll(() => readView(page).getByRole('checkbox', { name: 'Toggle' }).nth(1).isChecked()).toBe(true);
    await readView(page).click();
    expect(await notesArea(page).inputValue()).toBe(MARKDOWN.replace('- [ ] send', '- [x] send'));
  });

  test('an internal link navigates inside the app', async () => {
    await newContact(page, 'Ben');
    await writeNotes(page, MARKDOWN);
    await readView(page).getByRole('link', { name: 'home' }).click();
    await page.waitForURL((url) => url.hash === '#/notes?library=all');
  });

  test('script and image tags in a note show as text and run nothing', async () => {
    await newContact(page, 'Cleo');
    const hostile = '<script>window.__ran = 1</script>\n\n<img src=x onerror="window.__ran = 2">\n\n[x](javascript:window.__ran=3)';
    await writeNotes(page, hostile);
    const view = readView(page);
    await expect.poll(() => view.textContent()).toContain('<script>window.__ran = 1</script>');
    expect(await view.textContent()).toContain('<img src=x onerror="window.__ran = 2">');
    expect(await view.locator('script, img, a').count()).toBe(0);
    await view.getByText('x', { exact: true }).click();
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => (window as unknown as { __ran?: number }).__ran)).toBeUndefined();
  });

  // Two plain tabs share no window session, so the other tab's write reaches
  // this one as a refused save; the updated-elsewhere bar across two windows
  // of one session is in notes-panes.test.ts.
  test('a change from another page never costs the draft: the refusal says why and offers Try again', async () => {
    await newContact(page, 'Dora');
    await writeNotes(page, 'first text');
    const other = await context.newPage();
    await openContact(other, 'Dora');
    await readView(page).click();
    await notesArea(page).fill('my text');
    await writeNotes(other, 'their text');
    await page.keyboard.press('Control+Enter');
    const error = page.locator('.note-error');
    await error.waitFor();
    expect(await error.textContent()).toContain('Not saved. Your text is still here.');
    expect(await error.getByRole('button', { name: 'Try again' }).count()).toBe(1);
    expect(await notesArea(page).inputValue()).toBe('my text');
    await other.close();
  });

  test('the version history restores an earlier text', async () => {
    await newContact(page, 'Eva');
    await writeNotes(page, 'the first version');
    await writeNotes(page, 'the second version');
    const history = page.locator('details.note-versions');
    await history.locator('summary').click();
    expect(await history.locator('summary').textContent()).toBe('Version history · 1');
    const select = history.getByRole('combobox', { name: 'Previous version' });
    const option = await select.locator('option').nth(1).getAttribute('value');
    await select.selectOption(option!);
    expect(await history.getByRole('region', { name: 'Chosen version' }).textContent()).toBe('the first version');
    await history.getByRole('button', { name: 'Restore this text' }).click();
    await history.getByText('Previous text restored. The replaced text is kept in history.').waitFor();
    await expect.poll(() => readView(page).textContent()).toBe('the first version');
    await expect.poll(() => history.locator('summary').textContent()).toBe('Version history · 2');
  });

  test('screenshots of the editor and the read view, light and dark, wide and phone', async () => {
    mkdirSync(SHOTS, { recursive: true });
    await newContact(page, 'Finn');
    await writeNotes(page, MARKDOWN + '\n\n> [!WARNING] Mind\n> the step\n\n```\ncode block\n```');
    for (const scheme of ['light', 'dark'] as const) {
      await page.emulateMedia({ colorScheme: scheme });
      for (const [name, width] of [['wide', 1280], ['phone', 390]] as const) {
        await page.setViewportSize({ width, height: 900 });
        await readView(page).scrollIntoViewIfNeeded();
        await page.screenshot({ path: `${SHOTS}/read-${scheme}-${name}.png` });
        await readView(page).click({ position: { x: 5, y: 5 } });
        await notesArea(page).waitFor();
        await page.screenshot({ path: `${SHOTS}/editor-${scheme}-${name}.png` });
        await page.keyboard.press('Escape');
        await readView(page).waitFor();
      }
    }
  });
});
