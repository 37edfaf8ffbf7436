// The todos page's views column (docked and resizable on a wide window,
// floating on a narrow one) and the keys of board cards, in real Chromium
// against the page the host serves, with Playwright's clock.

import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

const START = new Date('2026-03-10T09:00:00Z');

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

const poll = <T,>(read: () => Promise<T> | T) => expect.poll(read, { timeout: 10_000 });
const quickAdd = () => page.locator('#todos-quick-add');
const nav = () => page.getByRole('navigation', { name: 'Todos views' });
const handle = () => page.getByRole('separator', { name: 'Resize views' });
const navWidth = () => nav().evaluate((el) => Math.round(el.getBoundingClientRect().width));

async function openTodos(width: number, lines: string[] = []): Promise<void> {
  await context?.close();
  context = await browser.newContext({ timezoneId: 'Europe/Ljubljana', viewport: { width, height: 800 } });
  await context.clock.install({ time: START });
  page = await context.newPage();
  await page.goto(`${served.url}#/todos`);
  await quickAdd().waitFor();
  for (const line of lines) {
    await quickAdd().fill(line);
    await quickAdd().press('Enter');
    await poll(() => quickAdd().inputValue()).toBe('');
  }
}

describe('the views column', () => {
  test('at 1280 px it is docked and resizes by mouse and keys', async () => {
    await openTodos(1280);
    await nav().waitFor();
    expect(await page.locator('.todos-nav-float').count()).toBe(0);
    const before = await navWidth();

    await handle().focus();
    await page.keyboard.press('ArrowRight');
    await poll(navWidth).toBe(before + 16);
    await poll(() => handle().getAttribute('aria-valuenow')).toBe(String(before + 16));

    const box = (await handle().boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + 100);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + 30, box.y + 100, { steps: 3 });
    await page.mouse.up();
    await poll(navWidth).toBe(before + 16 + 30);

    // Dragged narrower than it can be, it collapses; "Show views" docks it again at its width.
    const moved = (await handle().boundingBox())!;
    await page.mouse.move(moved.x + moved.width / 2, moved.y + 100);
    await page.mouse.down();
    await page.mouse.move(moved.x - 200, moved.y + 100, { steps: 4 });
    await page.mouse.up();
    await poll(() => nav().count()).toBe(0);
    await page.getByRole('button', { name: 'Show views' }).click();
    await poll(navWidth).toBe(before + 46);
    expect(await page.locator('.todos-nav-float').count()).toBe(0);
  });

  test('at 900 px it floats over the view when shown and closes on a press outside', async () => {
    await openTodos(900);
    await page.locator('.todos-main').waitFor();
    expect([await nav().count(), await handle().count()]).toEqual([0, 0]);

    await page.getByRole('button', { name: 'Show views' }).click();
    await page.locator('.todos-nav-float').getByRole('navigation', { name: 'Todos views' }).waitFor();
    expect(await handle().count()).toBe(0);
    // A press inside keeps it open.
    await nav().getByRole('heading', { name: 'Projects' }).click();
    expect(await nav().isVisible()).toBe(true);

    await page.mouse.click(860, 400);
    await poll(() => nav().count()).toBe(0);
    await page.getByRole('button', { name: 'Show views' }).waitFor();
  });
});

describe('board cards', () => {
  const board = () => page.getByRole('region', { name: 'Board' });
  const column = (name: string) => board().getByRole('region', { name });
  const card = (text: string) => board().locator('.todo-card', { hasText: text });
  const columnOf = (text: string) => card(text).evaluate((el) => el.closest('.board-column')?.getAttribute('aria-label'));
  const focusedCard = () => page.evaluate(() => document.activeElement?.closest('.todo-card')?.querySelector('.todo-text')?.textContent ?? null);

  beforeEach(async () => {
    await openTodos(1280, ['Water plants', 'Pay bills', 'Read book']);
    await page.getByRole('group', { name: 'Layout' }).getByRole('button', { name: 'Board' }).click();
    await board().waitFor();
    await card('Water plants').focus();
  });

  test('e edits the text in place: Enter saves it, Escape cancels', async () => {
    await page.keyboard.press('e');
    // While edited, the card's text is the field's value.
    const field = board().getByRole('textbox', { name: 'Todo' });
    await poll(() => field.evaluate((el: HTMLInputElement) => [el === document.activeElement, el.selectionStart, el.selectionEnd])).toEqual([true, 0, 12]);
    await page.keyboard.type('Water the ferns');
    await page.keyboard.press('Enter');
    await poll(focusedCard).toBe('Water the ferns');

    await page.keyboard.press('e');
    await page.keyboard.type('Something else');
    await page.keyboard.press('Escape');
    await poll(focusedCard).toBe('Water the ferns');
    expect(await board().getByRole('textbox').count()).toBe(0);
  });

  test('a status move keeps the focus on the card, which flashes in its new column', async () => {
    await page.keyboard.press('Control+ArrowRight');
    await poll(() => columnOf('Water plants')).toBe('Doing');
    await poll(focusedCard).toBe('Water plants');
    expect(await card('Water plants').getAttribute('data-dnd-dropped')).toBe('');
    await page.keyboard.press('Shift+ArrowLeft');
    await poll(() => columnOf('Water plants')).toBe('To do');
    await poll(focusedCard).toBe('Water plants');
  });

  test('d shows the card ticked for 600 ms before it moves to Done', async () => {
    await column('Done').getByRole('button', { name: 'Show the last 7 days' }).click();
    await card('Water plants').focus();
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 100);
    await page.keyboard.press('d');
    await poll(() => card('Water plants').getByRole('checkbox').getAttribute('aria-checked')).toBe('true');
    await page.clock.runFor(500);
    expect(await columnOf('Water plants')).toBe('To do');
    await page.clock.runFor(150);
    await poll(() => columnOf('Water plants')).toBe('Done');
    await poll(focusedCard).toBe('Water plants');
    await page.clock.resume();
  });

  test('the card menu "Card", and the selection\'s menu on a card that is one of several selected', async () => {
    await page.keyboard.press('.');
    const menu = page.getByRole('menu', { name: 'Card' });
    await menu.waitFor();
    const entries = await menu.locator('.menu-label, .menu-group, .menu-separator').evaluateAll((els) =>
      els.map((el) => (el.classList.contains('menu-separator') ? '—' : el.textContent)),
    );
    const moves = /^Move (up|down|to top|to bottom)$/;
    expect(entries.filter((e) => !moves.test(e ?? ''))).toEqual(['Move to', 'To do', 'Doing', 'Waiting', 'Done', '—', 'Select', 'Move to…', 'When…', 'Open', 'Done', '—', 'Delete']);
    // A card among three can move within its column; the moves sit between "Move to…" and "When…".
    expect(entries.slice(8, 10).every((e) => moves.test(e ?? ''))).toBe(true);
    await menu.getByRole('menuitemcheckbox', { name: 'Waiting' }).click();
    await poll(() => columnOf('Water plants')).toBe('Waiting');

    await card('Water plants').focus();
    await page.keyboard.press('x');
    await card('Pay bills').click({ modifiers: ['Control'] });
    await card('Pay bills').focus();
    await page.keyboard.press('Shift+F10');
    const bulk = page.getByRole('menu', { name: '2 todos selected' });
    await bulk.waitFor();
    await bulk.getByRole('menuitem', { name: 'Done' }).click();
    await poll(() => board().locator('.todo-card:not(.done)').allTextContents()).toEqual([expect.stringContaining('Read book')]);
  });
});
