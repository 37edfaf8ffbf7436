// vCard import with review, Undo, export and re-import, duplicate merge, and
// contact photos, in real Chromium against the page the host serves.

import { readFileSync } from 'node:fs';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Locator, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { createContact, openApp, rowTitles } from './support/contacts';
import { png, pngHeaderOnly } from './support/images';

const SHOTS = '/tmp/shots-vcard';
let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 860 } });
  page = await context.newPage();
  await openApp(page, served.url);
});

const vcf = (...cards: string[][]) => cards.map((lines) => ['BEGIN:VCARD', 'VERSION:3.0', ...lines, 'END:VCARD'].join('\r\n')).join('\r\n');

async function chooseVCard(text: string | Buffer, name = 'contacts.vcf') {
  await page.getByLabel('Import contacts from vCard').setInputFiles({ name, mimeType: 'text/vcard', buffer: Buffer.from(text) });
}

async function createAndReturn(name: string, fields: Record<string, string> = {}) {
  await createContact(page, { name, fields });
  await page.waitForURL((url) => url.hash.startsWith('#/notes/') && !url.hash.includes('library'));
  await openApp(page, served.url);
}

/** Light and dark screenshots of one part of the page, for a person to look at. */
async function shoot(target: Locator, name: string) {
  for (const scheme of ['light', 'dark'] as const) {
    await page.emulateMedia({ colorScheme: scheme });
    await target.screenshot({ path: `${SHOTS}/${name}-${scheme}.png` });
  }
  await page.emulateMedia({ colorScheme: 'light' });
}

describe('vCard import', () => {
  test('reviews a duplicate, warnings and line-numbered problems; imports two; Undo removes both', async () => {
    await createAndReturn('Ana Novak', { Email: 'ana@example.com' });
    await chooseVCard(vcf(
      ['FN:Bor <b>Bold</b>', 'EMAIL:bor@example.com', 'PHOTO;ENCODING=b:AAAA'],
      ['FN:Someone', 'EMAIL:ANA@example.com'],
      ['FN:Cene', 'BDAY:2023-02-29', 'TEL:031 222 333', 'TEL:01 444 555'],
    ));
    const review = page.getByRole('region', { name: 'Review contact import' });
    await review.waitFor();
    expect(await review.getByRole('heading').textContent()).toBe('Review 3 contacts');
    expect(await review.locator('.vcard-problem').allTextContents())
      .toEqual(['Line 12: The date “2023-02-29” isn\'t a real date and was left out']);
    const rows = review.locator('.vcard-row');
    expect(await rows.nth(0).textContent()).toContain('Not imported: PHOTO');
    expect(await rows.nth(0).locator('b').count()).toBe(0);
    expect(await rows.nth(1).textContent()).toContain('Possible duplicate: Ana Novak. Review both before choosing to keep another copy.');
    expect(await rows.nth(1).getByRole('checkbox').isChecked()).toBe(false);
    expect(await rows.nth(2).textContent()).toContain('The preferred contact method is in the main field.');
    await shoot(review, 'import-review');

    await review.getByLabel('I reviewed the selected contacts and any omitted fields').check();
    await review.getByRole('button', { name: 'Import 2 contacts' }).click();
    await review.waitFor({ state: 'detached' });
    await expect.poll(() => rowTitles(page).then((t) => [...t].sort())).toEqual(['Ana Novak', 'Bor <b>Bold</b>', 'Cene']);

    await page.locator('.contact-overview-title h1').click();
    await page.keyboard.press('Control+z');
    await expect.poll(() => rowTitles(page)).toEqual(['Ana Novak']);
  });

  test('a file with no card says so instead of opening an empty review', async () => {
    await chooseVCard('just a note, not a card');
    await expect.poll(() => page.locator('.vcard-import-error').textContent()).toContain('This file holds no contacts');
    expect(await page.getByRole('region', { name: 'Review contact import' }).count()).toBe(0);
  });

  test('exported contacts read back with the same names, emails, phones, organisations, birthdays and addresses', async () => {
    const people = [
      { name: 'Ana Novak', fields: { Email: 'ana@example.com', Phone: '+386 31 111 222', Organisation: 'Lake club; rowing, d.o.o.', Birthday: '1980-02-29', Address: 'Main St 1, 1000 Ljubljana' } },
      { name: 'Žiga Čuk', fields: { Email: 'ziga@example.si', Phone: '041 999 888', Organisation: 'Šola', Birthday: '1999-12-31', Address: 'Trg 2' } },
    ];
    for (const person of people) await createAndReturn(person.name, person.fields);
    await page.locator('.vcard-exchange > summary').click();
    const panel = page.locator('.vcard-exchange');
    await panel.getByLabel('I understand this is an unencrypted contact copy.').check();
    const [download] = await Promise.all([page.waitForEvent('download'), panel.getByRole('button', { name: 'Export listed contacts as vCard' }).click()]);
    expect(download.suggestedFilename()).toBe('brem-contacts.vcf');
    const text = readFileSync((await download.path())!);
    expect(await panel.getByLabel('I understand this is an unencrypted contact copy.').isChecked()).toBe(false);

    // Read back into an empty vault.
    await context.close();
    context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
    page = await context.newPage();
    await openApp(page, served.url);
    await chooseVCard(text, 'brem-contacts.vcf');
    const review = page.getByRole('region', { name: 'Review contact import' });
    await review.waitFor();
    for (const more of await review.getByText('View imported notes and fields').all()) await more.click();
    const rows = await review.locator('.vcard-row').evaluateAll((items) =>
      items.map((item) => ({
        name: item.querySelector('.vcard-row-title')?.textContent,
        details: JSON.parse(item.querySelector('.vcard-row-more pre')?.textContent ?? '{}') as Record<string, string>,
      })),
    );
    const mapped = (fields: Record<string, string>) => ({
      email: fields.Email, phone: fields.Phone, organisation: fields.Organisation, birthday: fields.Birthday, address: fields.Address,
    });
    expect(rows.map((row) => ({ name: row.name, ...mapped({ Email: row.details.email!, Phone: row.details.phone!, Organisation: row.details.organisation!, Birthday: row.details.birthday!, Address: row.details.address! }) })).sort((a, b) => a.name!.localeCompare(b.name!)))
      .toEqual(people.map((p) => ({ name: p.name, ...mapped(p.fields) })).sort((a, b) => a.name.localeCompare(b.name)));
  });
});

describe('duplicate merge', () => {
  test('merges a suggested pair, taking fields from both', async () => {
    await createAndReturn('Ana', { Email: 'ana@example.com', Phone: '031 111 222' });
    await createAndReturn('Ana B', { Email: 'ANA@example.com', Organisation: 'Lake club' });
    await page.locator('.vcard-exchange > summary').click();
    const panel = page.locator('.vcard-exchange');
    expect(await panel.locator('.vcard-pairs li').first().textContent()).toContain('· Same email');
    await panel.getByRole('button', { name: 'Review keeping Ana', exact: true }).click();
    const merge = panel.getByRole('region', { name: 'Review contact merge' });
    await merge.waitFor();
    expect(await merge.getByRole('heading').textContent()).toBe('Keep Ana; archive Ana B');
    await merge.getByRole('group', { name: 'Merge Organisation' }).getByLabel('Source: Lake club').check();
    await shoot(merge, 'merge-review');
    await merge.getByLabel('I reviewed the identities, fields and source archive.').check();
    await merge.getByRole('button', { name: 'Merge reviewed contacts' }).click();
    await merge.waitFor({ state: 'detached' });
    await expect.poll(() => rowTitles(page)).toEqual(['Ana']);
    expect(await page.locator('.contact-row-subtitle').first().textContent()).toContain('Lake club');
  });
});

describe('contact photos', () => {
  /** The colours near the top and the bottom of an image, read from its pixels. */
  const topAndBottom = (img: Locator) =>
    img.evaluate(async (el: HTMLImageElement) => {
      await el.decode();
      const canvas = document.createElement('canvas');
      canvas.width = el.naturalWidth;
      canvas.height = el.naturalHeight;
      const ctx = canvas.getContext('2d')!;
      ctx.drawImage(el, 0, 0);
      const at = (y: number) => {
        const [r, g, b] = ctx.getImageData(canvas.width / 2, y, 1, 1).data;
        return r! > 150 && b! < 100 ? 'red' : b! > 150 && r! < 100 ? 'blue' : `${r},${g},${b}`;
      };
      return [at(canvas.height * 0.15), at(canvas.height * 0.85)];
    });

  test('a PNG turned by its EXIF orientation shows upright in the panel and the row, without metadata; a 60-megapixel header is refused', async () => {
    await createContact(page, { name: 'Pia' });
    await page.waitForURL(/#\/notes\/pia/);
    const contactPanel = page.locator('.contact-panel').filter({ has: page.getByLabel('Profile photo', { exact: true }) }).first();
    // Stored sideways: left half red, right half blue; orientation 6 turns it a quarter clockwise, red on top.
    const sideways = png(80, 40, (x) => (x < 40 ? [220, 20, 20] : [20, 20, 220]), 6);
    await contactPanel.getByLabel('Profile photo', { exact: true }).setInputFiles({ name: 'pia.png', mimeType: 'image/png', buffer: sideways });
    const avatar = contactPanel.locator('.photo-picker-avatar img');
    await avatar.waitFor();
    await expect.poll(() => contactPanel.getByRole('button', { name: 'Change photo' }).count()).toBe(1);
    expect(await topAndBottom(avatar)).toEqual(['red', 'blue']);
    const stored = await avatar.getAttribute('src');
    expect(Buffer.from(stored!.split(',')[1]!, 'base64').includes('Exif')).toBe(false);
    await shoot(contactPanel, 'photo-panel');

    await contactPanel.getByLabel('Profile photo', { exact: true }).setInputFiles({ name: 'huge.png', mimeType: 'image/png', buffer: pngHeaderOnly(10_000, 6_000) });
    await expect.poll(() => contactPanel.locator('.photo-picker-error').textContent()).toContain('larger than 50 megapixels');
    expect(await avatar.getAttribute('src')).toBe(stored);

    await openApp(page, served.url);
    const rowPhoto = page.locator('.contact-avatar-photo').first();
    await rowPhoto.waitFor();
    expect(await topAndBottom(rowPhoto)).toEqual(['red', 'blue']);
    await shoot(page.locator('.contact-list'), 'photo-rows');
  });
});
