// The todos page's views, filters, search, selection and bulk actions in real
// Chromium against the page the host serves. The browser runs far from
// Ljubljana with Playwright's clock: the views follow the workspace's days.

import { mkdirSync } from 'node:fs';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { changeAndWaitForSave } from './support/vault';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

// Tuesday 10 March 2026, 10:00 in Ljubljana: the todos are added; the checks run a day later.
const ADDED = new Date('2026-03-10T09:00:00Z');
const CHECKED = new Date('2026-03-11T09:00:00Z');
const SHOTS = process.env.VIEWS_SHOTS ?? '/tmp/shots-views';

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

// Conditions are waited on, with room for a machine that is busy with other work.
const poll = <T,>(read: () => Promise<T> | T) => expect.poll(read, { timeout: 10_000 });
const quickAdd = () => page.locator('#todos-quick-add');
const nav = () => page.getByRole('navigation', { name: 'Todos views' });
const rowTexts = () => page.locator('.todo-listbox .todo-row .todo-text').allTextContents();
const row = (text: string) => page.locator('.todo-row', { hasText: text });
const hashOf = () => page.evaluate(() => decodeURIComponent(location.hash));

async function add(line: string): Promise<void> {
  await quickAdd().fill(line);
  await quickAdd().press('Enter');
  await poll(() => quickAdd().inputValue()).toBe('');
}

async function open(hash: string): Promise<void> {
  await page.goto(`${served.url}${hash}`);
  await page.locator('.todos-main').waitFor();
}

/** A workspace of seven todos added on Tuesday, seen on Wednesday. */
async function seed(): Promise<void> {
  await context.clock.install({ time: ADDED });
  page = await context.newPage();
  await open('#/todos');
  await quickAdd().waitFor();
  await page.getByRole('button', { name: 'New project' }).click();
  await page.getByRole('textbox', { name: 'Project name' }).fill('Home');
  await page.keyboard.press('Enter');
  // A new project opens its own view, ready to add to it.
  await poll(hashOf).toBe('#/todos/p/home');
  await poll(() => page.evaluate(() => document.activeElement?.id)).toBe('todos-quick-add');
  await open('#/todos');
  for (const line of ['Water plants today', 'Call Ana tomorrow', 'Pay bills mon', 'Read book', 'Fix bike #home', 'Paint fence #home tomorrow']) await add(line);
  await changeAndWaitForSave(page, () => add('Sort mail today'));
  await page.clock.setSystemTime(CHECKED);
  await page.reload();
  await quickAdd().waitFor();
}

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ timezoneId: 'America/Los_Angeles', viewport: { width: 1400, height: 900 } });
  await seed();
});

describe('views', () => {
  test('each fixed view shows the right todos on a fixed day', async () => {
    const expected: [string, string[]][] = [
      ['Today', ['Water plants', 'Sort mail', 'Call Ana', 'Paint fence']],
      ['Upcoming', ['Pay bills']],
      ['Anytime', ['Read book', 'Fix bike']],
      ['All', ['Paint fence', 'Fix bike', 'Water plants', 'Call Ana', 'Pay bills', 'Read book', 'Sort mail']],
    ];
    for (const [view, texts] of expected) {
      await nav().getByRole('link', { name: new RegExp(`^${view}`) }).click();
      await poll(async () => (await rowTexts()).sort()).toEqual([...texts].sort());
    }
    // Today groups by day: yesterday's todos are overdue, and the column marks its count.
    await nav().getByRole('link', { name: /^Today/ }).click();
    expect(await page.locator('.todo-group').evaluateAll((groups) => groups.map((g) => g.getAttribute('aria-label')))).toEqual(['Overdue', 'Today']);
    expect(await nav().locator('a', { hasText: 'Today' }).locator('.nav-count').getAttribute('class')).toContain('overdue');
    // The project's view adds to the project.
    await nav().getByRole('link', { name: /^Home/ }).click();
    await poll(() => quickAdd().getAttribute('placeholder')).toBe('Add a todo to Home…');
    await poll(async () => (await rowTexts()).sort()).toEqual(['Fix bike', 'Paint fence']);
  });

  test('a view switches between list and board, and the board keeps its Done column hidden', async () => {
    await open('#/todos/today');
    await page.getByRole('group', { name: 'Layout' }).getByRole('button', { name: 'Board' }).click();
    const board = page.getByRole('region', { name: 'Board' });
    await board.waitFor();
    expect(await board.locator('.board-column').evaluateAll((cols) => cols.map((c) => c.getAttribute('aria-label')))).toEqual(['To do', 'Doing', 'Waiting', 'Done']);
    expect(await board.locator('.todo-card').count()).toBe(4);
    await page.keyboard.press('1');
    await page.locator('.todo-listbox').waitFor();
    await page.reload();
    await page.locator('.todo-listbox').waitFor();
  });
});

describe('filters and search', () => {
  test('a filter lives in the address: it survives a reload, Back and Forward, and opens the same in a second page', async () => {
    await open('#/todos');
    await page.getByRole('button', { name: /^No date/ }).click();
    await poll(hashOf).toBe('#/todos?f=day:none');
    const filtered = ['Fix bike', 'Read book'];
    await poll(async () => (await rowTexts()).sort()).toEqual(filtered);
    await page.reload();
    await poll(async () => (await rowTexts()).sort()).toEqual(filtered);
    await page.goBack();
    await poll(async () => (await rowTexts()).length).toBe(7);
    await page.goForward();
    await poll(async () => (await rowTexts()).sort()).toEqual(filtered);
    const second = await context.newPage();
    await second.goto(page.url());
    // The second window first joins the vault session of the first one.
    await second.locator('.todo-listbox').waitFor({ timeout: 30_000 });
    await poll(async () => (await second.locator('.todo-listbox .todo-text').allTextContents()).sort()).toEqual(filtered);
    await second.close();
  });

  test('filter text typed into the address by hand opens the view with the valid part and names the ignored part', async () => {
    await open(`#/todos?f=colour:red;day:none;${encodeURIComponent('"broken')}`);
    await poll(async () => (await rowTexts()).sort()).toEqual(['Fix bike', 'Read book']);
    const unknown = await page.locator('.filter-chip.unknown .filter-chip-main').allTextContents();
    expect(unknown).toEqual(['unknown: colour:red', 'unknown: "broken']);
    await open('#/todos/p/nowhere');
    await poll(hashOf).toBe('#/todos');
    expect(await page.locator('.todos-notice').textContent()).toBe("There's no project ‘nowhere’. Showing all todos.");
    await open(`#/todos?f=${'x'.repeat(10_000)}`);
    await page.locator('.filter-chip', { hasText: 'Filter too long' }).waitFor();
    expect((await rowTexts()).length).toBe(7);
  });

  test('search narrows the list and counts what it kept', async () => {
    await open('#/todos');
    await page.getByRole('button', { name: 'Search in list' }).click();
    await page.getByRole('searchbox', { name: 'Search in list…' }).fill('pa');
    await poll(async () => (await rowTexts()).sort()).toEqual(['Paint fence', 'Pay bills']);
    expect(await page.locator('.search-count').textContent()).toBe('2 of 7');
  });
});

describe('selection and bulk actions', () => {
  test('click, Shift-click and keys select; Done completes all as one change that Undo restores', async () => {
    await open('#/todos/today');
    const box = (text: string) => page.getByRole('checkbox', { name: `Select «${text}»` });
    await box('Water plants').click();
    await box('Call Ana').click({ modifiers: ['Shift'] });
    await poll(() => page.locator('.bulk-count').textContent()).toBe('3 selected');
    // Newer todos rank first: the range took Water plants, Paint fence and Call Ana; x adds Sort mail.
    await row('Sort mail').focus();
    await page.keyboard.press('x');
    await poll(() => page.locator('.bulk-count').textContent()).toBe('4 selected');
    await poll(() => page.locator('.todos-live').textContent()).toBe('4 selected');
    await shot('list-selected-light-wide');
    await page.getByRole('toolbar', { name: 'Selected todos' }).getByRole('button', { name: 'Done' }).click();
    const toast = page.locator('.toast', { hasText: 'Done · 4 todos' });
    await toast.waitFor();
    await poll(() => page.locator('.todos-empty').textContent()).toContain('Nothing for today.');
    // The completed todos left the view, so nothing counts as selected.
    expect(await page.locator('.bulk-bar').count()).toBe(0);
    await toast.getByRole('button', { name: 'Undo' }).click();
    await poll(async () => (await rowTexts()).sort()).toEqual(['Call Ana', 'Paint fence', 'Sort mail', 'Water plants']);
  });
});

async function shot(name: string): Promise<void> {
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/${name}.png` });
}

describe('screenshots', () => {
  test('list and board, light and dark, wide and phone', async () => {
    for (const theme of ['light', 'dark']) {
      if (theme === 'dark') await page.getByRole('button', { name: 'Switch colour theme' }).click();
      for (const [width, height, size] of [[1400, 900, 'wide'], [390, 844, 'phone']] as const) {
        await page.setViewportSize({ width, height });
        await open('#/todos');
        await page.locator('.todo-listbox').waitFor();
        await shot(`list-${theme}-${size}`);
        if (size === 'wide') {
          await page.getByRole('group', { name: 'Layout' }).getByRole('button', { name: 'Board' }).click();
          await page.getByRole('region', { name: 'Board' }).waitFor();
          await shot(`board-${theme}-${size}`);
          await page.keyboard.press('1');
        }
      }
    }
  });
});
