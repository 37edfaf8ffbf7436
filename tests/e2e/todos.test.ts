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
    await page.locator('.toast', { hasText: 'Done · Buy milk and bread' }).getByRole('button', { name: 'Undo' }).click();
    await row('Buy milk and bread').waitFor();
    await page.clock.resume();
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
});
