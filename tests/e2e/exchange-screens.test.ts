// The vCard import review, the merge review and the photo picker in the app's
// light and dark themes, wide and at phone width: screenshots to look at, and
// text that stays readable on its background (4.5:1 for body text, 3:1 for
// muted text).

import { mkdirSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp } from './support/contacts';
import { contrastOf, useTheme } from './support/contrast';

const SHOTS = '/tmp/shots-exchange';

let served: Served;
let browser: Browser;

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

const VCARDS = [
  ['FN:Bor Novak', 'EMAIL:bor@example.com', 'PHOTO;ENCODING=b:AAAA'],
  ['FN:Someone', 'EMAIL:ANA@example.com'],
  ['FN:Cene', 'BDAY:2023-02-29', 'TEL:031 222 333', 'TEL:01 444 555'],
].map((lines) => ['BEGIN:VCARD', 'VERSION:3.0', ...lines, 'END:VCARD'].join('\r\n')).join('\r\n');

/** Creates a contact and returns to the overview; the contact's address. */
async function addContact(page: Page, url: string, name: string, fields: Record<string, string>): Promise<string> {
  await createContact(page, { name, fields });
  await page.waitForURL((address) => address.hash.startsWith('#/notes/') && !address.hash.includes('library'));
  const address = new URL(page.url()).hash.split('?')[0]!;
  await openApp(page, url);
  return address;
}

describe('exchange screens', () => {
  test('import review, merge review and photo picker: light and dark, wide and phone, readable text', async () => {
    mkdirSync(SHOTS, { recursive: true });
    const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
    const page = await context.newPage();
    await openApp(page, served.url);
    const ana = await addContact(page, served.url, 'Ana Novak', { Email: 'ana@example.com', Phone: '031 111 222' });
    await addContact(page, served.url, 'Ana B', { Email: 'ANA@example.com', Organisation: 'Lake club' });

    const low: string[] = [];
    const check = async (name: string, selector: string, least: number) => {
      const ratio = await contrastOf(page, selector);
      if (ratio < least) low.push(`${name}: ${ratio.toFixed(2)}`);
    };

    for (const theme of ['light', 'dark'] as const) {
      await useTheme(page, theme);
      for (const [size, width] of [['wide', 1280], ['phone', 390]] as const) {
        const at = `${theme} ${size}`;
        await page.setViewportSize({ width, height: 860 });
        await openApp(page, served.url);
        // At phone width the folders sidebar opens over the page; these screens are about the page.
        const folders = page.getByRole('complementary', { name: 'Contact folders' });
        if (await folders.isVisible()) {
          await page.keyboard.press('Control+Backslash');
          await folders.waitFor({ state: 'hidden' });
        }

        await page.getByLabel('Import contacts from vCard').setInputFiles({ name: 'contacts.vcf', mimeType: 'text/vcard', buffer: Buffer.from(VCARDS) });
        const review = page.getByRole('region', { name: 'Review contact import' });
        await review.waitFor();
        await review.scrollIntoViewIfNeeded();
        await page.screenshot({ path: `${SHOTS}/import-review-${theme}-${size}.png` });
        await check(`review title (${at})`, '.vcard-row-title', 4.5);
        await check(`review contact line (${at})`, '.vcard-row-contact', 3);
        await check(`review duplicate (${at})`, '.vcard-duplicate', 4.5);
        await check(`review warning (${at})`, '.vcard-warning', 3);
        await check(`review problem (${at})`, '.vcard-problem', 3);
        await check(`review confirm (${at})`, '.vcard-confirm', 4.5);
        await review.getByRole('button', { name: 'Cancel review' }).click();
        await review.waitFor({ state: 'detached' });

        await page.locator('.vcard-exchange > summary').click();
        const exchange = page.locator('.vcard-exchange');
        await exchange.getByRole('button', { name: 'Review keeping Ana Novak', exact: true }).click();
        const merge = exchange.getByRole('region', { name: 'Review contact merge' });
        await merge.waitFor();
        await merge.getByRole('group', { name: 'Merge Organisation' }).getByLabel('Source: Lake club').check();
        await merge.scrollIntoViewIfNeeded();
        await page.screenshot({ path: `${SHOTS}/merge-review-${theme}-${size}.png` });
        await check(`merge heading (${at})`, '.vcard-merge h3', 4.5);
        await check(`merge field legend (${at})`, '.vcard-merge-field legend', 3);
        await check(`merge field choice (${at})`, '.vcard-merge-field label', 4.5);
        await check(`duplicate pair (${at})`, '.vcard-pairs li', 4.5);
        await page.locator('.vcard-exchange > summary').click();

        await page.goto(`${served.url}${ana}?view=pane`);
        const picker = page.locator('.contact-panel .photo-picker').first();
        await picker.waitFor();
        // A refused file leaves the error line showing beside the picker.
        await picker.getByLabel('Profile photo', { exact: true }).setInputFiles({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('not a photo') });
        await picker.locator('.photo-picker-error').waitFor();
        await page.screenshot({ path: `${SHOTS}/photo-picker-${theme}-${size}.png` });
        await check(`photo add button (${at})`, '.photo-picker-actions .contact-link-button', 4.5);
        await check(`photo placeholder (${at})`, '.photo-picker-avatar', 3);
        await check(`photo error (${at})`, '.photo-picker-error', 4.5);
      }
    }
    expect(low).toEqual([]);
    await context.close();
  }, 180_000);
});
