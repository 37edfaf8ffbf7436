// Dragging todos in real Chromium against the page the host serves: with the
// mouse, with a finger (touch emulation) and with the keyboard's "Move to…".

import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, CDPSession, Locator, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { changeAndWaitForSave } from './support/vault';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

// Wednesday 11 March 2026, 10:00 in Ljubljana: "fri" is the 13th.
const START = new Date('2026-03-11T09:00:00Z');
const FRIDAY = 'day:2026-03-13';
// All open todos, grouped by day: today's group and later days side by side.
const ALL_BY_DAY = '#/todos?g=day';

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));
afterEach(() => context?.close());

async function open(options: { touch?: boolean } = {}): Promise<void> {
  context = await browser.newContext({
    timezoneId: 'America/Los_Angeles', viewport: { width: 1280, height: 860 }, hasTouch: options.touch ?? false,
  });
  await context.clock.install({ time: START });
  page = await context.newPage();
  await page.goto(`${served.url}${ALL_BY_DAY}`);
  await quickAdd().waitFor();
}

beforeEach(() => open());

const quickAdd = () => page.locator('#todos-quick-add');
const row = (text: string) => page.locator('.todo-row', { hasText: text });
const group = (key: string) => page.locator(`[data-dnd-target="todos.group"][data-dnd-key="${key}"]`);
const navEntry = (view: string) => page.locator(`[data-dnd-target="todos.nav"][data-dnd-key="${view}"]`);
const texts = (key: string) => group(key).locator('.todo-text').allTextContents();
const toast = (text: string) => page.locator('.toast', { hasText: text });

async function add(...lines: string[]): Promise<void> {
  for (const line of lines) {
    await quickAdd().fill(line);
    await quickAdd().press('Enter');
    await expect.poll(() => quickAdd().inputValue()).toBe('');
  }
  // The line's hints fold away when it loses focus; let that happen before anything is measured.
  await quickAdd().blur();
}

/** A new project, then back to the list by day. */
async function createProject(name: string): Promise<void> {
  await page.getByRole('button', { name: 'New project' }).click();
  await page.getByRole('textbox', { name: 'Project name' }).fill(name);
  await page.keyboard.press('Enter');
  await page.locator('[data-dnd-target="todos.nav"]', { hasText: name }).waitFor();
  await page.goto(`${served.url}${ALL_BY_DAY}`);
}

async function centre(locator: Locator): Promise<{ x: number; y: number }> {
  const box = (await locator.boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** Presses on the row's text and moves in small steps to the point, as a hand would. */
async function mouseDrag(from: Locator, to: { x: number; y: number }): Promise<void> {
  const start = await centre(from.locator('.todo-text'));
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x + 6, start.y + 6, { steps: 3 });
  await page.mouse.move(to.x, to.y, { steps: 12 });
  await page.mouse.up();
}

describe('with the mouse', () => {
  test('a todo dragged from Today onto a later day is planned for it, with Undo', async () => {
    await add('Beta fri');
    // Today's quick-add line plans for today; the All list then shows both days.
    await page.goto(`${served.url}#/todos/today`);
    await add('Gamma');
    await page.goto(`${served.url}${ALL_BY_DAY}`);
    await expect.poll(() => texts(FRIDAY)).toEqual(['Beta']);
    await mouseDrag(row('Gamma'), await centre(group(FRIDAY)));
    await expect.poll(() => texts(FRIDAY)).toEqual(expect.arrayContaining(['Beta', 'Gamma']));
    await toast('Planned Gamma').waitFor();
    await toast('Planned Gamma').getByRole('button', { name: /Undo/ }).click();
    await expect.poll(() => texts(FRIDAY)).toEqual(['Beta']);
    await expect.poll(() => texts('day:2026-03-11')).toEqual(['Gamma']);
  });

  test('dropped onto Anytime in the views column, a todo loses its day', async () => {
    await add('Beta fri');
    await mouseDrag(row('Beta'), await centre(navEntry('anytime')));
    await expect.poll(() => texts('nodate')).toEqual(['Beta']);
  });

  test('a todo dropped onto a project in the views column moves into it', async () => {
    await createProject('Garden');
    await add('Beta fri');
    await mouseDrag(row('Beta'), await centre(page.locator('[data-dnd-target="todos.nav"]', { hasText: 'Garden' })));
    await expect.poll(() => row('Beta').locator('.todo-context').textContent()).toBe('Garden');
    await toast('Moved Beta to Garden').waitFor();
  });

  test('reordered inside a group, the order survives a reload', async () => {
    await add('One fri', 'Two fri', 'Three fri');
    // A new todo goes first.
    await expect.poll(() => texts(FRIDAY)).toEqual(['Three', 'Two', 'One']);
    const top = (await row('Three').boundingBox())!;
    await changeAndWaitForSave(page, async () => {
      await mouseDrag(row('One'), { x: top.x + top.width / 2, y: top.y + 4 });
      await expect.poll(() => texts(FRIDAY)).toEqual(['One', 'Three', 'Two']);
    });
    await page.reload();
    await quickAdd().waitFor();
    await expect.poll(() => texts(FRIDAY)).toEqual(['One', 'Three', 'Two']);
  });

  test.each([
    ['a views entry that is no project, Today or Anytime', 'upcoming', 'Drop on a project, Today or Anytime'],
    ['a month group', 'month', 'This group takes no drops'],
  ])('a drop onto %s shows the reason and changes nothing', async (_name, where, reason) => {
    await add('Later 20. 5.', 'Beta fri');
    const target = where === 'month' ? page.locator('[data-dnd-key^="keep:month:"]').first() : navEntry(where);
    await mouseDrag(row('Beta'), await centre(target));
    await toast(reason).waitFor();
    expect(await page.locator('.toast', { hasText: 'Planned' }).count()).toBe(0);
    await expect.poll(() => texts(FRIDAY)).toEqual(['Beta']);
  });

  test('Escape during a drag leaves everything where it was', async () => {
    await add('Beta fri', 'Alpha');
    const start = await centre(row('Beta').locator('.todo-text'));
    const target = await centre(navEntry('anytime'));
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(target.x, target.y, { steps: 10 });
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.dndMode)).toBe('move');
    await page.keyboard.press('Escape');
    await page.mouse.up();
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.dndMode ?? 'idle')).toBe('idle');
    await expect.poll(() => texts(FRIDAY)).toEqual(['Beta']);
  });
});

describe('with the keyboard', () => {
  test('m opens "Move to…"; choosing a project moves the todo there', async () => {
    await createProject('Garden');
    await add('Beta fri');
    await row('Beta').getByRole('button', { name: 'More' }).focus();
    await page.keyboard.press('m');
    const menu = page.getByRole('menu', { name: 'Move Beta to…' });
    await menu.waitFor();
    await expect.poll(() => menu.getByRole('menuitem', { name: /No date/ }).isVisible()).toBe(true);
    // The menu takes the focus a frame after it shows; typed before that, the letters would be page keys.
    await expect.poll(() => menu.evaluate((el) => el.contains(document.activeElement))).toBe(true);
    await page.keyboard.type('gard');
    await menu.getByRole('menuitem', { name: 'Garden' }).click();
    // The toast first: it closes by itself, so on a slow machine it is read before anything else is waited on.
    await toast('Moved Beta to Garden').waitFor();
    await expect.poll(() => row('Beta').locator('.todo-context').textContent()).toBe('Garden');
  });

  test('Ctrl+Shift+M offers what is refused disabled, with the reason', async () => {
    await add('Beta');
    await row('Beta').getByRole('button', { name: 'More' }).focus();
    await page.keyboard.press('Control+Shift+M');
    const noDate = page.getByRole('menu', { name: 'Move Beta to…' }).getByRole('menuitem', { name: /No date/ });
    await expect.poll(() => noDate.getAttribute('aria-disabled')).toBe('true');
    expect(await noDate.textContent()).toContain('Already there');
  });
});

describe('with a finger', () => {
  // One session holds the touch from its start to its end.
  let cdp: CDPSession;
  async function touch(type: 'touchStart' | 'touchMove' | 'touchEnd', x: number, y: number): Promise<void> {
    cdp ??= await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
  }
  beforeEach(async () => {
    await context.close();
    await open({ touch: true });
    cdp = await context.newCDPSession(page);
  });

  test('with touch dragging allowed, a long press lifts the todo and a drop plans it', async () => {
    await page.goto(`${served.url}#/settings`);
    const setting = page.getByRole('switch', { name: 'Drag with a finger' });
    await setting.click();
    await expect.poll(() => setting.getAttribute('aria-checked')).toBe('true');
    await page.goto(`${served.url}${ALL_BY_DAY}`);
    await add('Beta fri', 'Alpha');
    const from = await centre(row('Alpha').locator('.todo-text'));
    const to = await centre(group(FRIDAY));
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 100);
    await touch('touchStart', from.x, from.y);
    await page.clock.runFor(450);
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.dndLifted !== undefined)).toBe(true);
    for (let i = 1; i <= 8; i++) {
      await touch('touchMove', from.x + ((to.x - from.x) * i) / 8, from.y + ((to.y - from.y) * i) / 8);
      await page.clock.runFor(20);
    }
    await touch('touchEnd', to.x, to.y);
    await page.clock.runFor(20);
    await expect.poll(() => texts(FRIDAY)).toEqual(expect.arrayContaining(['Alpha', 'Beta']));
  });

  test('with touch dragging off, a long press opens the todo\'s menu', async () => {
    await add('Alpha');
    const at = await centre(row('Alpha').locator('.todo-text'));
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 100);
    await touch('touchStart', at.x, at.y);
    await page.clock.runFor(450);
    await page.getByRole('menu', { name: 'Todo' }).waitFor();
    await touch('touchEnd', at.x, at.y);
    expect(await page.locator('[data-dnd-lifted]').count()).toBe(0);
  });
});
