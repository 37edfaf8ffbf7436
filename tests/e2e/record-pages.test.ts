// Record pages in real Chromium against the page the host serves: the own
// person's page, an organization made from a relation field, renaming with
// "e", properties with their rules, archive and restore, and delete with
// its impact summary and Undo.

import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { openApp } from './support/contacts';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;
let pageErrors: string[];

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  page = await context.newPage();
  pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await openApp(page, served.url);
});

const recordPage = () => page.locator('article.record-page');
const title = () => recordPage().locator('.record-title');
const meta = () => recordPage().locator('.record-meta');
const row = (key: string) => recordPage().locator(`.property-row[data-field="${key}"]`);

/** Switches the app's own colour theme with its rail button. */
async function useTheme(scheme: 'light' | 'dark'): Promise<void> {
  const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
  if ((await theme()) !== scheme) await page.getByRole('button', { name: 'Switch colour theme' }).click();
  await expect.poll(theme).toBe(scheme);
}

async function openRoute(hash: string): Promise<void> {
  await page.goto(`${served.url}${hash}`);
  await recordPage().waitFor();
}

async function pageAction(label: string): Promise<void> {
  await recordPage().getByRole('button', { name: 'Page actions' }).click();
  await page.getByRole('menu', { name: 'Page actions' }).getByRole('menuitem', { name: label }).click();
}

async function addProperty(label: string): Promise<void> {
  await recordPage().getByRole('button', { name: 'Add property' }).click();
  await page.getByRole('menu', { name: 'Add property' }).getByRole('menuitem', { name: label }).click();
}

/** Links an organization to the own person through the relation picker, making it there, and opens its page. */
async function makeOrganization(name: string): Promise<void> {
  await openRoute('#/rovivi/me');
  await addProperty('Link organization…');
  await row('org').getByRole('button').first().click();
  await page.getByRole('textbox', { name: 'Organization' }).fill(name);
  await page.getByRole('option', { name: `Create ‘${name}’ as organization` }).click();
  await row('org').getByRole('link', { name }).click();
  await expect.poll(() => title().textContent()).toBe(name);
}

describe('record pages', () => {
  test("the new workspace's own person says so, and can be neither archived nor deleted", async () => {
    await openRoute('#/rovivi/me');
    expect(await meta().textContent()).toBe('Person · You');
    await recordPage().getByRole('button', { name: 'Page actions' }).click();
    const menu = page.getByRole('menu', { name: 'Page actions' });
    for (const label of ['Archive', 'Delete…']) expect(await menu.getByRole('menuitem', { name: label }).isDisabled()).toBe(true);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+Backspace');
    await page.getByText("This is you. It can't be deleted.").waitFor();
  });

  test('"e" renames in place; an empty name is refused and the typing stays', async () => {
    await openRoute('#/rovivi/me');
    await page.keyboard.press('e');
    const name = recordPage().getByRole('textbox', { name: 'Name' });
    await name.fill('   ');
    await page.keyboard.press('Enter');
    await recordPage().getByRole('alert').getByText("Name can't be empty").waitFor();
    await name.fill('  Maja   Kos ');
    await page.keyboard.press('Enter');
    await expect.poll(() => title().textContent()).toBe('Maja Kos');
  });

  test('an e-mail failing its rule shows the message under the field and keeps the text; a good one is shown', async () => {
    await openRoute('#/rovivi/me');
    await row('email').getByRole('button').first().click();
    const field = row('email').getByRole('textbox');
    await field.fill('not an address');
    await page.keyboard.press('Enter');
    const alert = row('email').getByRole('alert');
    await alert.waitFor();
    expect((await alert.textContent())!.length).toBeGreaterThan(0);
    expect(await field.inputValue()).toBe('not an address');
    await field.fill('maja@example.com');
    await page.keyboard.press('Enter');
    await expect.poll(() => row('email').locator('.value-button').textContent()).toBe('maja@example.com');
  });

  test('an organization made from a relation field: rename, add a property, archive and restore, delete with its impact, Undo', async () => {
    await makeOrganization('Acme');
    const orgRoute = new URL(page.url()).hash;

    await page.keyboard.press('e');
    await recordPage().getByRole('textbox', { name: 'Name' }).fill('Acme Works');
    await page.keyboard.press('Enter');
    await expect.poll(() => title().textContent()).toBe('Acme Works');

    await addProperty('Short name');
    await row('short').getByRole('textbox').fill('AW');
    await page.keyboard.press('Enter');
    await expect.poll(() => row('short').locator('.value-button').textContent()).toBe('AW');

    await pageAction('Archive');
    await expect.poll(() => meta().textContent()).toMatch(/Archived .+Restore$/);
    await meta().getByRole('button', { name: 'Restore' }).click();
    await expect.poll(() => meta().textContent()).not.toMatch(/Archived/);

    await page.locator('body').click({ position: { x: 700, y: 700 } });
    await page.keyboard.press('Control+Backspace');
    const confirm = page.getByRole('alertdialog');
    await confirm.waitFor();
    expect(await confirm.textContent()).toContain('Delete Acme Works?');
    expect(await confirm.textContent()).toContain('Linked to 1 person.');
    await confirm.getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => new URL(page.url()).hash).not.toBe(orgRoute);

    // The newest toast is the delete's.
    await page.getByRole('status').getByRole('button', { name: /^Undo/ }).last().click();
    await openRoute(orgRoute);
    await expect.poll(() => title().textContent()).toBe('Acme Works');
    expect(pageErrors).toEqual([]);
  });

  test.each([
    ['wide', 1280, 860],
    ['phone', 390, 800],
  ])('screenshots at %s width, light and dark', async (name, width, height) => {
    await makeOrganization('Acme');
    await page.setViewportSize({ width, height });
    for (const [kind, hash] of [['person', '#/rovivi/me'], ['org', '#/rovivi/acme']] as const) {
      for (const scheme of ['light', 'dark'] as const) {
        await openRoute(hash);
        await useTheme(scheme);
        await page.screenshot({ path: `/tmp/shots-palette/record-${kind}-${name}-${scheme}.png`, fullPage: true });
      }
    }
  });
});

describe('the Reminders section', () => {
  /** Adds a reminder through the page action, with a label and one of the listed moments. */
  async function addReminder(label: string, moment: string): Promise<void> {
    await pageAction('Add reminder…');
    await page.getByRole('textbox', { name: 'What about? (optional)' }).fill(label);
    await page.getByRole('listbox', { name: 'When' }).getByRole('option', { name: moment }).click();
    await page.getByRole('button', { name: 'Add reminder ↵' }).click();
    await reminders().locator('.reminder-row', { hasText: label }).waitFor();
  }
  const reminders = () => recordPage().locator('[data-section="reminders"]');
  const reminderRow = (label: string) => reminders().locator('.reminder-row', { hasText: label });
  /** The focused element as "<tag> <its text>", with the label of the reminder row it sits in. */
  const focused = () =>
    page.evaluate(() => {
      const active = document.activeElement;
      return `${active?.tagName} ${active?.textContent} ${active?.closest('.reminder-row')?.querySelector('.reminder-label')?.textContent ?? ''}`.trim();
    });

  test('Done hands focus to the next row, and removing the last entry to the page title', async () => {
    // Wednesday 11 March 2026, 10:00 in Ljubljana: "Tomorrow" and "Mon" below follow from it.
    await context.close();
    context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
    await context.clock.install({ time: new Date('2026-03-11T09:00:00Z') });
    page = await context.newPage();
    await openApp(page, served.url);
    await openRoute('#/rovivi/me');

    await addReminder('Call back', 'Tomorrow 09:00');
    await addReminder('Send the photos', 'Next Monday 09:00');
    expect(await reminders().locator('.reminder-row').allTextContents()).toEqual([
      expect.stringMatching(/^ ?Call back Tomorrow 09:00Done/),
      expect.stringMatching(/^ ?Send the photos Mon 09:00Done/),
    ]);

    await reminderRow('Call back').getByRole('button', { name: 'Done' }).click();
    await expect.poll(focused).toBe('BUTTON Done Send the photos');
    expect(await reminders().locator('.todo-count').textContent()).toBe('1');

    // A second action sooner than 500 ms after the first is taken for a double tap.
    await page.clock.fastForward(500);
    await reminderRow('Send the photos').getByRole('button', { name: 'More' }).click();
    const menu = page.getByRole('menu', { name: 'Reminder' });
    expect(await menu.getByRole('menuitem').allTextContents()).toEqual(['Snooze…', 'Remove']);
    await menu.getByRole('menuitem', { name: 'Remove' }).click();
    await reminders().waitFor({ state: 'detached' });
    await expect.poll(focused).toBe('H1 Me');
  });
});
