// Keeping in touch, assisted, in real Chromium against the page the host serves,
// with Playwright's clock: the offers after logging a call, the rhythm and
// "Out of touch" weeks later, and a birthday reminder that fires.

import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Locator, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp } from './support/contacts';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

// Wednesday 11 March 2026, 10:00 in Ljubljana; the device is in Ljubljana too, so its date is the app's.
const START = new Date('2026-03-11T09:00:00Z');
const TODAY = '2026-03-11';
const DAY_MS = 24 * 60 * 60 * 1000;

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ timezoneId: 'Europe/Ljubljana', viewport: { width: 1280, height: 860 } });
  await context.grantPermissions(['notifications'], { origin: served.url });
  await context.clock.install({ time: START });
  page = await context.newPage();
  page.on('dialog', (dialog) => void dialog.dismiss());
  await openApp(page, served.url);
});

const panel = () => page.getByRole('complementary', { name: 'Contact', exact: true });

/** Creates a contact and opens it full width. */
async function openNew(name: string, fields: Record<string, string>): Promise<void> {
  await createContact(page, { name, fields });
  await page.waitForURL((url) => url.hash.startsWith(`#/notes/${name.toLowerCase()}`));
  await page.goto(`${served.url}#/notes/${name.toLowerCase()}?view=pane`);
  await panel().getByLabel('Name', { exact: true }).waitFor();
}

async function moveClockBy(ms: number): Promise<void> {
  await page.clock.fastForward(ms);
  // The app reads the time again on its next refresh tick.
  await page.clock.runFor(16_000);
}

describe('keeping in touch', () => {
  test('logging a call today offers "Set Last in touch"; one click sets it, Undo puts it back, a second click sets it again', async () => {
    await openNew('Ana', { 'Last in touch': '2026-02-11' });
    const last = panel().getByLabel('Last in touch', { exact: true });
    await panel().getByText(/^Interaction history · /).click();
    expect(await panel().getByLabel('Interaction date').inputValue()).toBe(TODAY);
    await panel().getByLabel('Interaction type').selectOption('Call');
    await panel().getByLabel('Interaction notes').fill('Talked about the summer trip');
    await panel().getByRole('button', { name: 'Add interaction' }).click();

    const offer = panel().getByRole('button', { name: `Set Last in touch to ${TODAY}` });
    await offer.waitFor();
    // Offered, not done.
    expect(await last.inputValue()).toBe('2026-02-11');
    // Time stands still from here, so the toast cannot expire however slow the machine is.
    await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
    // The write pipeline runs on timers: let half a second pass after each click.
    const click = async (target: Locator) => {
      await target.click();
      await page.clock.runFor(500);
    };
    await click(offer);
    await expect.poll(() => last.inputValue()).toBe(TODAY);
    await expect.poll(() => offer.count()).toBe(0);

    await click(page.locator('.toast', { hasText: `Last in touch set to ${TODAY}` }).getByRole('button', { name: 'Undo' }));
    await expect.poll(() => last.inputValue()).toBe('2026-02-11');
    await click(offer);
    await expect.poll(() => last.inputValue()).toBe(TODAY);
    await page.clock.resume();
  });

  test('a contact with a monthly rhythm is out of touch six weeks after the last contact', async () => {
    await openNew('Bor', { 'Last in touch': TODAY });
    await panel().getByRole('combobox', { name: 'Keep in touch' }).selectOption({ label: 'Every month' });
    await expect.poll(() => panel().getByRole('combobox', { name: 'Keep in touch' }).inputValue()).toBe('1m');

    await openApp(page, served.url);
    await page.getByRole('button', { name: 'Filter contacts' }).click();
    await page.getByRole('menuitemcheckbox', { name: 'Out of touch' }).or(page.getByRole('menuitem', { name: 'Out of touch' })).click();
    await expect.poll(() => page.locator('.contact-empty h2').textContent()).toBe('Nothing matches yet');

    await moveClockBy(42 * DAY_MS);
    const row = page.locator('.contact-selection-row', { hasText: 'Bor' });
    await row.waitFor();
    // Due on 11 April, listed on 22 April.
    expect(await row.locator('.contact-row-overdue').textContent()).toBe('11 days overdue');
  });

  test('"Remind me on their birthday" sets a reminder that fires at 09:00 on the day', async () => {
    await openNew('Cene', { Birthday: '1990-03-12' });
    await panel().getByRole('button', { name: 'Remind me on their birthday' }).click();
    await page.locator('.toast', { hasText: 'Added a reminder' }).waitFor();

    const banner = page.locator('.reminder-banner', { hasText: 'Birthday · Cene' });
    // Thursday 12 March, 08:59 in Ljubljana: not yet.
    await moveClockBy(new Date('2026-03-12T07:59:00Z').getTime() - (await page.evaluate(() => Date.now())) - 16_000);
    expect(await banner.count()).toBe(0);
    await page.clock.fastForward(60_000);
    await page.clock.runFor(2000);
    await banner.waitFor();
    expect(await banner.locator('.reminder-banner-meta').textContent()).toBe('Reminder · 09:00');
  });

  test('birthdays show in the month view once turned on from the calendar toolbar, and stay on for a page opened afresh', async () => {
    await openNew('Dana', { Birthday: '1990-03-20' });
    await page.goto(`${served.url}#/calendar/month/2026-03-11`);
    const layer = page.getByRole('button', { name: 'Birthdays and follow-ups' });
    const birthdayOn = (p: Page) => p.locator('.plan-cell').filter({ has: p.getByRole('button', { name: 'Open Fri 20 Mar' }) }).getByText('Birthday · Dana (36)');
    const birthday = birthdayOn(page);
    await layer.waitFor();
    expect(await layer.getAttribute('aria-pressed')).toBe('false');
    expect(await birthday.count()).toBe(0);

    await layer.click();
    await birthday.waitFor();
    // Remembered: a page opened afresh shows it too, once the preference is stored.
    const later = await context.newPage();
    await expect
      .poll(async () => {
        await later.goto(`${served.url}#/calendar/month/2026-03-11`);
        await later.getByRole('button', { name: 'Birthdays and follow-ups' }).waitFor();
        return later.getByRole('button', { name: 'Birthdays and follow-ups' }).getAttribute('aria-pressed');
      })
      .toBe('true');
    await birthdayOn(later).waitFor();
    await later.close();
    await birthday.click();
    await page.waitForURL((url) => url.hash.startsWith('#/notes/dana'));
  });
});
