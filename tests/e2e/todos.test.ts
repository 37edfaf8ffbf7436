// Todos and reminders day to day in real Chromium against the page the host serves.
// The browser runs far from Ljubljana and its clock is Playwright's: the app's
// days and reminder moments must follow the workspace's zone, not the device's.

import { mkdirSync } from 'node:fs';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { changeAndWaitForSave } from './support/vault';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

// Wednesday 11 March 2026, 10:00 in Ljubljana (09:00 UTC); the reminder of Friday 17:00 is due at 16:00 (15:00 UTC).
const START = new Date('2026-03-11T09:00:00Z');
const SHOTS = process.env.TODO_SHOTS;

/** Records every notification the page shows, after the real constructor accepted it. */
const RECORD_NOTIFICATIONS = `(() => {
  const Real = window.Notification;
  window.__notes = [];
  class Recorded extends Real {
    constructor(title, options) {
      super(title, options);
      window.__notes.push({ title, tag: options && options.tag });
    }
  }
  window.Notification = Recorded;
})();`;

const notes = () => page.evaluate(() => (window as unknown as { __notes: { title: string; tag: string }[] }).__notes);

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ timezoneId: 'America/Los_Angeles', viewport: { width: 1280, height: 860 } });
  await context.grantPermissions(['notifications'], { origin: served.url });
  await context.addInitScript(RECORD_NOTIFICATIONS);
  await context.clock.install({ time: START });
  page = await context.newPage();
  page.on('dialog', (dialog) => void dialog.dismiss());
  await openTodos('#/todos');
});

afterEach(async (ctx) => {
  if (SHOTS && ctx.task.result?.state === 'fail') await shot(`failed-${ctx.task.name.slice(0, 40).replace(/\W+/g, '-')}`);
});

async function openTodos(hash: string): Promise<void> {
  await page.goto(`${served.url}${hash}`);
  await page.locator('#todos-quick-add').waitFor();
}

const quickAdd = () => page.locator('#todos-quick-add');
const chips = () => page.getByRole('group', { name: 'Understood' }).getByRole('button').allTextContents();
const row = (text: string) => page.locator('.todo-row', { hasText: text });

async function createProject(name: string): Promise<void> {
  await page.getByRole('button', { name: 'New project' }).click();
  await page.getByRole('textbox', { name: 'Project name' }).fill(name);
  await page.keyboard.press('Enter');
  await page.getByRole('button', { name: 'New project' }).waitFor();
  // Creating it opened the project's view; these journeys add from All.
  await openTodos('#/todos');
}

async function add(line: string): Promise<void> {
  await quickAdd().fill(line);
  await quickAdd().press('Enter');
  await expect.poll(() => quickAdd().inputValue()).toBe('');
}

async function shot(name: string): Promise<void> {
  if (!SHOTS) return;
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/${name}.png` });
}

describe('quick add', () => {
  test('a sentence shows its chips before Enter, and becomes a todo with its day, time, place and reminder that survives a reload', async () => {
    await createProject('Home');
    await quickAdd().fill('Call Alex #home fri 17:00 remind 1h');
    await expect.poll(chips).toEqual(['Home', 'Fri 13. 3. 17:00', '30 min', 'Remind 16:00']);
    await shot('chips');
    await changeAndWaitForSave(page, async () => {
      await quickAdd().press('Enter');
      await row('Call Alex').waitFor();
    });
    const meta = async () => [await row('Call Alex').locator('.todo-text').textContent(), await row('Call Alex').locator('.todo-meta').innerText()];
    // All groups by project: the row sits under Home and leaves the context to the group.
    const expected = ['Call Alex', expect.stringMatching(/^Fri 17:00\s+16:00$/)];
    expect(await meta()).toEqual(expected);
    expect(await page.locator('section.todo-group', { has: row('Call Alex') }).getAttribute('aria-label')).toBe('Home');
    await page.reload();
    await row('Call Alex').waitFor();
    expect(await meta()).toEqual(expected);
  });

  test('a reminder before the start on a line without a day says "Needs a day" and adds nothing', async () => {
    await quickAdd().fill('Call Alex remind 1h');
    await expect.poll(chips).toEqual(['Needs a day']);
    await quickAdd().press('Enter');
    await expect.poll(() => page.locator('.quick-add-error').textContent()).toBe('Needs a day');
    expect(await quickAdd().inputValue()).toBe('Call Alex remind 1h');
    expect(await page.locator('.todo-row').count()).toBe(0);
  });
});

describe('editing', () => {
  test('text and day change in the row and in the sheet; completing is undone from its toast', async () => {
    await add('Buy milk');
    await row('Buy milk').locator('.todo-text').click();
    await page.getByRole('textbox', { name: 'Todo', exact: true }).fill('Buy oat milk');
    const strip = page.getByRole('group', { name: 'Details' });
    await strip.getByRole('button', { name: 'Tomorrow' }).first().click();
    await expect.poll(() => strip.getByRole('button', { name: 'Tomorrow' }).first().getAttribute('aria-pressed')).toBe('true');
    await shot('row-expanded');
    await page.getByRole('textbox', { name: 'Todo', exact: true }).press('Enter');
    await expect.poll(() => row('Buy oat milk').locator('.todo-day').textContent().catch(() => '')).toBe('Tomorrow');

    await row('Buy oat milk').locator('.todo-text').click();
    await page.locator('.todo-row.expanded').getByRole('button', { name: 'Open' }).click();
    const sheet = page.getByRole('dialog').filter({ has: page.getByRole('textbox', { name: 'Title' }) });
    await sheet.waitFor();
    await sheet.getByRole('button', { name: 'When…' }).first().click();
    const when = page.getByRole('dialog', { name: 'When: Buy oat milk' });
    await when.getByRole('textbox', { name: 'When' }).fill('sat 10:00');
    await expect.poll(() => when.locator('.when-result').textContent()).toBe('Sat 14. 3. · 10:00');
    await shot('when-popover');
    await when.getByRole('textbox', { name: 'When' }).press('Enter');
    await sheet.getByRole('textbox', { name: 'Title' }).fill('Buy milk and bread');
    await sheet.getByRole('textbox', { name: 'Title' }).press('Tab');
    await shot('sheet');
    await page.keyboard.press('Escape');
    await expect.poll(() => row('Buy milk and bread').locator('.todo-day').textContent().catch(() => '')).toBe('Sat 10:00');

    // Time stands still from here, so the toast cannot expire however slow the machine is.
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    await row('Buy milk and bread').getByRole('checkbox', { name: 'Done' }).click();
    await page.clock.runFor(1000);
    await expect.poll(() => row('Buy milk and bread').count()).toBe(0);
    const done = page.locator('.toast', { hasText: 'Done · Buy milk and bread' });
    // As shown, with the spaces around the bold name.
    expect(await done.locator('.toast-text').innerText()).toBe('Done · Buy milk and bread');
    await done.getByRole('button', { name: 'Undo' }).click();
    await row('Buy milk and bread').waitFor();
    await page.clock.resume();
  });
});

describe('touch gestures at phone width', () => {
  /** A finger drawn across a row: CDP touch events, each stamped, so the swipe reads as quick however slow the machine is. */
  async function swipe(text: string, dx: number): Promise<void> {
    const box = (await row(text).boundingBox())!;
    const y = box.y + box.height / 2;
    const x0 = box.x + box.width / 2;
    const cdp = await context.newCDPSession(page);
    const t0 = Date.now() / 1000;
    const touch = (type: 'touchStart' | 'touchMove' | 'touchEnd', x: number, step: number) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }], timestamp: t0 + step * 0.016 });
    await touch('touchStart', x0, 0);
    for (let step = 1; step <= 8; step++) await touch('touchMove', x0 + (dx * step) / 8, step);
    await touch('touchEnd', x0 + dx, 9);
    await cdp.detach();
  }

  async function phoneWidth(): Promise<void> {
    await context.close();
    context = await browser.newContext({ timezoneId: 'America/Los_Angeles', viewport: { width: 390, height: 800 }, hasTouch: true, isMobile: true });
    await context.clock.install({ time: START });
    page = await context.newPage();
    await openTodos('#/todos');
  }

  /** The page's clock stands still from here, so a long press times out only when the test says so. */
  const holdClock = async () => page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);

  test('a swipe to the right completes the todo', async () => {
    await phoneWidth();
    await add('Water the plants today');
    await row('Water the plants').waitFor();
    await holdClock();
    await swipe('Water the plants', 120);
    await expect.poll(() => row('Water the plants').count()).toBe(0);
  });

  /** A todo for today, swiped to the left; resolves with its snooze menu open. */
  async function snoozeMenuBySwipe() {
    await phoneWidth();
    await add('Water the plants today');
    await row('Water the plants').waitFor();
    await holdClock();
    await swipe('Water the plants', -120);
    // Time runs again, as it does for a person: the menu's first opening loads it.
    await page.clock.resume();
    const menu = page.getByRole('menu', { name: 'Snooze' });
    await menu.waitFor();
    // Stopped again, so no toast can expire before it is read.
    await holdClock();
    return menu;
  }

  test('a swipe to the left opens the snooze menu; "Tomorrow 09:00" snoozes the todo, whose reminder fires then', async () => {
    const menu = await snoozeMenuBySwipe();
    expect(await menu.getByRole('menuitem').allTextContents()).toEqual(['Tomorrow 09:00', 'Next week', 'Pick…']);
    // The "Added" toast of a moment ago does not cover the sheet's entries.
    const uncovered = await menu.getByRole('menuitem').evaluateAll((items) =>
      items.every((item) => {
        const box = item.getBoundingClientRect();
        return item.contains(document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2));
      }),
    );
    expect(uncovered).toBe(true);
    await shot('swipe-snooze-menu');
    // Chosen with a click: after the synthetic swipe, Chromium does not always turn a synthetic tap into a click.
    await menu.getByRole('menuitem', { name: 'Tomorrow 09:00' }).click();
    await page.locator('.toast', { hasText: 'Snoozed until tomorrow 09:00' }).waitFor();
    expect(await menu.count()).toBe(0);
    await expect.poll(() => row('Water the plants').locator('.todo-meta').innerText()).toMatch(/09:00$/);

    // Thursday 08:59 in Ljubljana nothing; at 09:00 the snoozed todo's reminder comes.
    await page.clock.resume();
    await page.clock.fastForward(new Date('2026-03-12T07:59:00Z').getTime() - (await page.evaluate(() => Date.now())));
    await page.clock.runFor(2000);
    const banner = page.locator('.reminder-banner', { hasText: 'Water the plants' });
    expect(await banner.count()).toBe(0);
    await page.clock.fastForward(60_000);
    await banner.waitFor();
    expect(await banner.locator('.reminder-banner-meta').textContent()).toBe('Reminder · 09:00');
  });

  test('"Pick…" of the swipe\'s snooze menu snoozes until 09:00 of the day typed', async () => {
    const menu = await snoozeMenuBySwipe();
    // The date picker loads on its first opening, so time runs until it is there.
    await page.clock.resume();
    await menu.getByRole('menuitem', { name: 'Pick…' }).click();
    const day = page.getByRole('textbox', { name: 'Snooze until' });
    await day.fill('fri');
    await holdClock();
    await day.press('Enter');
    await page.locator('.toast', { hasText: 'Snoozed until Fri 13. 3. 09:00' }).waitFor();
  });

  test('a long press opens the row\'s menu, and the finger\'s release does not close it', async () => {
    await phoneWidth();
    await add('Water the plants today');
    await row('Water the plants').waitFor();
    await holdClock();
    const box = (await row('Water the plants').boundingBox())!;
    const cdp = await context.newCDPSession(page);
    const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
    await page.clock.runFor(450);
    await page.getByRole('menu', { name: 'Todo' }).waitFor();
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
    await page.clock.runFor(100);
    expect(await page.getByRole('menu', { name: 'Todo' }).getByRole('menuitem').allTextContents()).toContain('Snooze · Tomorrow 09:00');
  });
});

describe('reminders', () => {
  test('at its moment a reminder notifies and shows a banner; Snooze "In 1 hour" brings it back an hour later; Done completes it', async () => {
    await add('Call Alex fri 17:00 remind 1h');
    await row('Call Alex').waitFor();
    // Friday 15:59 in Ljubljana: nothing yet.
    await page.clock.fastForward(new Date('2026-03-13T14:59:00Z').getTime() - (await page.evaluate(() => Date.now())));
    await page.clock.runFor(2000);
    expect(await notes()).toEqual([]);
    await page.clock.fastForward(60_000);
    const banner = page.locator('.reminder-banner', { hasText: 'Call Alex' });
    await banner.waitFor();
    expect(await banner.locator('.reminder-banner-meta').textContent()).toBe('Reminder · 16:00');
    await expect.poll(notes).toEqual([{ title: 'Reminder · 16:00', tag: expect.stringMatching(/^todo:.+#r1$/) }]);
    await shot('banner');

    await banner.getByRole('button', { name: 'Snooze…' }).click();
    await page.getByRole('menuitem', { name: 'In 1 hour' }).click();
    await expect.poll(() => banner.count()).toBe(0);
    await page.clock.fastForward('59:00');
    await page.clock.runFor(2000);
    expect(await banner.count()).toBe(0);
    await page.clock.fastForward('01:00');
    await banner.waitFor();
    await expect.poll(async () => (await notes()).length).toBe(2);

    await banner.getByRole('button', { name: 'Done' }).click();
    await expect.poll(() => banner.count()).toBe(0);
    await expect.poll(() => row('Call Alex').count()).toBe(0);
    await page.getByRole('navigation', { name: 'Todos views' }).getByRole('link', { name: 'Done' }).click();
    await row('Call Alex').waitFor();
    expect(await row('Call Alex').getByRole('checkbox', { name: 'Reopen' }).getAttribute('aria-checked')).toBe('true');
  });

  test('with "Hide reminder text in notifications" turned off the notification shows the todo’s text', async () => {
    await page.locator('[data-rail-tool="settings"]').click();
    const hide = page.getByRole('switch', { name: 'Hide reminder text in notifications' });
    expect(await hide.getAttribute('aria-checked')).toBe('true');
    await hide.click();
    await expect.poll(() => hide.getAttribute('aria-checked')).toBe('false');
    await page.keyboard.press('Escape');
    await expect.poll(() => hide.count()).toBe(0);
    await add('Call Alex about the fence fri 17:00 remind 1h');
    await row('Call Alex about the fence').waitFor();
    // Friday 16:00 in Ljubljana.
    await page.clock.fastForward(new Date('2026-03-13T15:00:00Z').getTime() - (await page.evaluate(() => Date.now())));
    await expect.poll(notes).toEqual([{ title: 'Call Alex about the fence', tag: expect.stringMatching(/^todo:.+#r1$/) }]);
  });
});
