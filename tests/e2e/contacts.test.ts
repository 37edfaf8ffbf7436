// Keeping contacts day to day in real Chromium against the page the host serves:
// creating, finding, filtering, editing with autosave, selecting and exporting.
// The browser runs far from Ljubljana, so the follow-up filter must use the
// device's own date.

import { readFileSync } from 'node:fs';
import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { COUNT_WRITES, createContact, localDays, openApp, rowTitles, vaultWrites } from './support/contacts';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

beforeEach(async () => {
  await context?.close();
  context = await browser.newContext({ timezoneId: 'Pacific/Kiritimati', acceptDownloads: true, viewport: { width: 1280, height: 860 } });
  await context.addInitScript(COUNT_WRITES);
  page = await context.newPage();
  page.on('dialog', (dialog) => void dialog.dismiss());
  await openApp(page, served.url);
});

const search = () => page.getByRole('searchbox', { name: 'Search contacts' });

/** Creates a contact and, once the app has gone to it, returns to the list. */
async function createListed(name: string): Promise<void> {
  await createContact(page, { name });
  await page.waitForURL((url) => url.hash === `#/notes/${name.toLowerCase()}`);
  await openApp(page, served.url);
}

describe('the contact overview', () => {
  test('an empty workspace welcomes with the brand picture the host serves', async () => {
    const picture = page.locator('.contact-empty img');
    await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBeGreaterThanOrEqual(160);
    expect(await picture.evaluate((img: HTMLImageElement) => [new URL(img.src).pathname, img.width, img.height])).toEqual(['/brand/character.png', 160, 160]);
    expect(await page.locator('.contact-empty h2').textContent()).toBe('Your contacts, at home.');
  });

  test('Ctrl+N opens the new-contact panel in the pane, focused at Name without scrolling; Escape gives focus back', async () => {
    await search().click();
    await page.keyboard.press('Control+n');
    const panel = page.getByRole('complementary', { name: 'New contact' });
    await panel.waitFor();
    await expect.poll(() => panel.getByLabel('Name', { exact: true }).evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await panel.evaluate((el) => [el.parentElement?.className, el.closest('.contact-overview') === null, el.parentElement?.scrollTop])).toEqual([
      'pane-body',
      true,
      0,
    ]);
    await page.keyboard.type('Mia');
    await page.keyboard.press('Escape');
    await expect.poll(() => panel.count()).toBe(0);
    expect(await search().evaluate((el) => el === document.activeElement)).toBe(true);
    // The draft waits: opening again shows what was typed.
    await page.keyboard.press('Control+n');
    expect(await panel.getByLabel('Name', { exact: true }).inputValue()).toBe('Mia');
  });

  test('a contact created with a name, email and birthday is listed and survives a reload', async () => {
    await createContact(page, { name: '  Ana Novak ', fields: { Email: 'ana@example.com', Birthday: '2024-05-17' } });
    await page.waitForURL(/#\/notes\/ana-novak/);
    await openApp(page, served.url);
    expect(await rowTitles(page)).toEqual(['Ana Novak']);
    await page.reload();
    await openApp(page, served.url);
    expect(await rowTitles(page)).toEqual(['Ana Novak']);
    expect(await page.locator('.contact-row-subtitle').first().textContent()).toBe('ana@example.com');
  });

  test('a created contact, and one opened from the list, shows in the details sidebar beside the list', async () => {
    await createContact(page, { name: 'Nina', fields: { Group: 'Choir' } });
    await page.waitForURL(/#\/notes\/nina/);
    const details = page.getByRole('complementary', { name: 'Contact details' });
    await expect.poll(() => details.getByLabel('Name', { exact: true }).inputValue()).toBe('Nina');
    await details.getByRole('button', { name: 'Close note details' }).click();
    await openApp(page, served.url);
    await page.locator('.contact-row-main', { hasText: 'Nina' }).click();
    await expect.poll(() => details.getByLabel('Group', { exact: true }).inputValue()).toBe('Choir');
    expect(await rowTitles(page)).toEqual(['Nina']);
  });

  test('a draft with only notes asks for a title and keeps the draft', async () => {
    await createContact(page, { notes: 'Met at the market' });
    const panel = page.getByRole('complementary', { name: 'New contact' });
    await expect.poll(() => panel.getByRole('alert').textContent()).toBe('Give this contact a title');
    expect(await panel.getByLabel('Notes (optional)').inputValue()).toBe('Met at the market');
    // Closing keeps the draft; opening again shows it unchanged.
    await panel.getByRole('button', { name: 'Close new contact' }).click();
    await page.evaluate(() => dispatchEvent(new CustomEvent('brem-new-contact', { detail: { body: 'Something else' } })));
    expect(await page.getByRole('complementary', { name: 'New contact' }).getByLabel('Notes (optional)').inputValue()).toBe('Met at the market');
  });

  test('search finds a birthday month, and the due filter lists today but not tomorrow by the device date', async () => {
    const { today, tomorrow } = await localDays(page);
    await createContact(page, { name: 'Ana', fields: { Birthday: '2024-05-17', 'Follow up': today } });
    await openApp(page, served.url);
    await createContact(page, { name: 'Bor', fields: { Birthday: '2023-05-02', 'Follow up': tomorrow } });
    await openApp(page, served.url);
    await createContact(page, { name: 'Cene' });
    await openApp(page, served.url);

    await search().fill('2024-05');
    await expect.poll(() => rowTitles(page)).toEqual(['Ana']);
    await search().fill('');
    await page.getByRole('button', { name: 'Filter contacts' }).click();
    await page.getByRole('menuitemcheckbox', { name: 'Follow-ups due' }).or(page.getByRole('menuitem', { name: 'Follow-ups due' })).click();
    await expect.poll(() => rowTitles(page)).toEqual(['Ana']);
  });

  test('search typed without accents finds names and fields written with them; a trailing space still counts', async () => {
    await createContact(page, { name: 'Žužek' });
    await openApp(page, served.url);
    await createContact(page, { name: 'Šola', fields: { Address: 'Črnuče 12' } });
    await openApp(page, served.url);

    await search().fill('zuzek');
    await expect.poll(() => rowTitles(page)).toEqual(['Žužek']);
    await search().fill('sola');
    await expect.poll(() => rowTitles(page)).toEqual(['Šola']);
    await search().fill('crnuce 1');
    await expect.poll(() => rowTitles(page)).toEqual(['Šola']);
    await search().fill('zuze ');
    await expect.poll(() => rowTitles(page)).toEqual([]);
  });

  test('select with Ctrl-click and Shift-click, then export: the question and the exact CSV bytes', async () => {
    for (const [name, fields] of [
      ['Ana', { Phone: '+386 1 234 5678' }],
      ['Bor', { Organisation: '=cmd|"/c calc"!A1' }],
      ['Cene', { Tags: 'ski, lake' }],
    ] as const) {
      await createContact(page, { name, fields });
      await openApp(page, served.url);
    }
    await page.getByRole('button', { name: 'Sort contacts' }).click();
    await page.getByRole('menuitemcheckbox', { name: 'Title A–Z' }).or(page.getByRole('menuitem', { name: 'Title A–Z' })).click();
    await expect.poll(() => rowTitles(page)).toEqual(['Ana', 'Bor', 'Cene']);
    const row = (name: string) => page.locator('.contact-row-main', { hasText: name });
    await row('Ana').click({ modifiers: ['Control'] });
    await row('Bor').click({ modifiers: ['Shift'] });
    const bar = page.getByRole('toolbar', { name: 'Selected contact actions' });
    expect(await bar.textContent()).toContain('2 selected');

    await bar.getByRole('button', { name: 'Export selected contacts' }).click();
    const dialog = page.getByRole('dialog').or(page.getByRole('alertdialog'));
    await expect.poll(() => dialog.textContent()).toContain(
      'Export 2 selected contacts as an unencrypted CSV file? Keep the downloaded copy somewhere safe.',
    );
    const [download] = await Promise.all([page.waitForEvent('download'), dialog.getByRole('button', { name: 'Export CSV' }).click()]);
    const { today } = await localDays(page);
    expect(download.suggestedFilename()).toBe(`brem-people-${today}.csv`);
    const bytes = readFileSync((await download.path())!, 'utf8');
    expect(bytes).toBe(
      [
        '"Name","Email","Phone","Organisation","Group","Birthday","Last in touch","Follow up","Address","Tags","Notes"',
        '"Ana","","+386 1 234 5678","","","","","","","",""',
        '"Bor","","","\'=cmd|""/c calc""!A1","","","","","","",""',
      ].join('\r\n'),
    );
    // Escape in the bar clears the selection and returns to the search box.
    await bar.getByRole('button', { name: 'Export selected contacts' }).focus();
    await page.keyboard.press('Escape');
    await expect.poll(() => bar.count()).toBe(0);
    expect(await search().evaluate((el) => el === document.activeElement)).toBe(true);
  });

  test('a contact is deleted from its panel’s menu and Undo brings it back; a selection is deleted with Delete or from the selection bar after its question', async () => {
    for (const name of ['Ana', 'Bor']) await createListed(name);
    await createContact(page, { name: 'Cene' });
    await page.waitForURL(/#\/notes\/cene/);
    // Contacts made within one second tie in "Last edited": the order is not the point here.
    const listed = async () => (await rowTitles(page)).sort();
    const details = page.getByRole('complementary', { name: 'Contact details' });
    await details.getByRole('button', { name: 'Contact actions' }).click();
    await page.getByRole('menuitem', { name: 'Delete…' }).click();
    // Nothing links to Cene: no question, the address leaves the deleted contact, Undo is offered.
    await page.waitForURL((url) => url.hash === '#/notes');
    await expect.poll(listed).toEqual(['Ana', 'Bor']);
    await page.getByRole('button', { name: 'Undo' }).click();
    await expect.poll(listed).toEqual(['Ana', 'Bor', 'Cene']);

    const row = (name: string) => page.locator('.contact-row-main', { hasText: name });
    const dialog = page.getByRole('alertdialog');
    await row('Ana').click({ modifiers: ['Control'] });
    await row('Bor').click({ modifiers: ['Control'] });
    await page.keyboard.press('Delete');
    await expect.poll(() => dialog.getByRole('heading').textContent()).toBe('Delete 2 contacts?');
    await dialog.getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => rowTitles(page)).toEqual(['Cene']);
    await page.getByRole('button', { name: 'Undo' }).click();
    await expect.poll(listed).toEqual(['Ana', 'Bor', 'Cene']);

    await row('Ana').click({ modifiers: ['Control'] });
    await page.keyboard.press('Control+a');
    await page.getByRole('toolbar', { name: 'Selected contact actions' }).getByRole('button', { name: 'Delete…' }).click();
    await expect.poll(() => dialog.getByRole('heading').textContent()).toBe('Delete 3 contacts?');
    await dialog.getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => page.locator('.contact-empty h2').textContent()).toBe('Your contacts, at home.');
    await page.reload();
    await openApp(page, served.url);
    expect(await rowTitles(page)).toEqual([]);
  });

  test('the list keys do what keyboard help says: Space selects, End and Home move focus to the last and first row', async () => {
    for (const name of ['Ana', 'Bor', 'Cene']) await createListed(name);
    const focusedTitle = () => page.evaluate(() => document.activeElement?.querySelector('.contact-row-title')?.textContent ?? null);
    const rows = await rowTitles(page);
    await page.locator('.contact-row-main').first().focus();
    await page.keyboard.press('End');
    await expect.poll(focusedTitle).toBe(rows.at(-1));
    await page.keyboard.press('Home');
    await expect.poll(focusedTitle).toBe(rows[0]);
    await page.keyboard.press('Space');
    await expect.poll(() => page.locator('.contact-selection-row.chosen .contact-row-title').allTextContents()).toEqual([rows[0]]);
    expect(new URL(page.url()).hash).toBe('#/notes?library=all');
    expect(await focusedTitle()).toBe(rows[0]);
  });

  test.each([
    ['beside the list', '#/notes/lea', () => page.locator('.contact-row-main', { hasText: 'Lea' }).focus()],
    ['filling the pane', '#/notes/lea?view=pane', () => page.locator('[data-tab-pane="1"] .pane-body').focus()],
  ])('F2 edits the contact’s name %s, and Escape cancels the edit', async (_name, hash, focus) => {
    await createContact(page, { name: 'Lea' });
    await page.waitForURL(/#\/notes\/lea/);
    await openApp(page, served.url, hash);
    const name = page.getByRole('textbox', { name: 'Name', exact: true });
    await name.waitFor();
    await focus();
    await page.keyboard.press('F2');
    await expect.poll(() => name.evaluate((el) => el === document.activeElement)).toBe(true);
    await page.keyboard.type('h Novak');
    await page.keyboard.press('Escape');
    expect(await name.inputValue()).toBe('Lea');
    // The edit is gone, not waiting to save: the name stays Lea after the pause and a reload.
    await expect.poll(() => page.getByRole('status').filter({ hasText: 'Unsaved changes' }).count()).toBe(0);
    await page.reload();
    await openApp(page, served.url, '#/notes/lea?view=pane');
    expect(await page.getByRole('textbox', { name: 'Name', exact: true }).inputValue()).toBe('Lea');
  });

  test('Recent contacts lists the contacts opened, the last opened first, and keeps them over a reload', async () => {
    for (const name of ['Ana', 'Bor', 'Cene']) await createListed(name);
    for (const name of ['Bor', 'Ana']) await page.locator('.contact-row-main', { hasText: name }).click();
    await page.waitForURL(/#\/notes\/ana/);
    const recent = page.getByRole('complementary', { name: 'Recent contacts' });
    const listed = () => recent.locator('.notes-recent-row .notes-title').allTextContents();
    await page.getByRole('navigation', { name: 'Application tools' }).getByRole('button', { name: 'Recent contacts' }).click();
    await expect.poll(listed).toEqual(['Ana', 'Bor', 'Cene']);
    await page.reload();
    await openApp(page, served.url);
    if (!(await recent.isVisible())) await page.getByRole('navigation', { name: 'Application tools' }).getByRole('button', { name: 'Recent contacts' }).click();
    await expect.poll(listed).toEqual(['Ana', 'Bor', 'Cene']);
  });

  test('hostile text in a name or a note shows as text and runs nothing', async () => {
    const hostile = '<img src=x onerror="window.__pwned=1">';
    await createContact(page, { name: hostile, notes: `<script>window.__pwned=2</script>${hostile}` });
    await page.waitForURL(/#\/notes\//);
    await openApp(page, served.url);
    expect(await rowTitles(page)).toEqual([hostile]);
    await page.locator('.contact-row-main').first().click();
    await page.waitForTimeout(300);
    expect(await page.locator('img[src="x"]').count()).toBe(0);
    expect(await page.evaluate(() => (window as unknown as { __pwned?: number }).__pwned)).toBeUndefined();
  });
});

describe('the contact panel', () => {
  async function openPanel(name: string): Promise<string> {
    await createContact(page, { name });
    await page.waitForURL(/#\/notes\//);
    const hash = new URL(page.url()).hash.split('?')[0]!;
    await page.goto(`${served.url}${hash}?view=pane`);
    await page.getByRole('complementary', { name: 'Contact', exact: true }).getByLabel('Name', { exact: true }).waitFor();
    return hash;
  }

  test.each([
    ['the rail’s “+”', () => page.getByRole('navigation', { name: 'Application tools' }).getByRole('button', { name: 'New contact' }).click()],
    ['Ctrl+N', () => page.keyboard.press('Control+n')],
  ])('%s opens the new-contact panel while a contact fills the pane', async (_name, ask) => {
    await openPanel('Iva');
    const contact = page.getByRole('complementary', { name: 'Contact', exact: true });
    await contact.getByLabel('Phone', { exact: true }).fill('041 222 333');
    await ask();
    const panel = page.getByRole('complementary', { name: 'New contact' });
    await panel.waitFor();
    await expect.poll(() => panel.getByLabel('Name', { exact: true }).evaluate((el) => el === document.activeElement)).toBe(true);
    // What was typed in the contact was saved before it made way.
    await page.keyboard.press('Escape');
    await page.locator('.contact-row-main', { hasText: 'Iva' }).click();
    const details = page.getByRole('complementary', { name: 'Contact details' });
    await expect.poll(() => details.getByLabel('Phone', { exact: true }).inputValue()).toBe('041 222 333');
  });

  test('a field edited and left within 700 ms saves once, and the value survives a reload', async () => {
    const hash = await openPanel('Dora');
    const panel = page.getByRole('complementary', { name: 'Contact', exact: true });
    const before = await vaultWrites(page);
    await panel.getByLabel('Phone', { exact: true }).fill('040 111 222');
    await panel.getByLabel('Group', { exact: true }).focus();
    await expect.poll(() => panel.getByRole('status').first().textContent()).toBe('Saved on this device');
    await page.waitForTimeout(1000);
    expect((await vaultWrites(page)) - before).toBe(1);
    await page.reload();
    await page.goto(`${served.url}${hash}?view=pane`);
    expect(await page.getByRole('complementary', { name: 'Contact', exact: true }).getByLabel('Phone', { exact: true }).inputValue()).toBe('040 111 222');
  });

  test('a name typed with blanks and the notes save themselves; a cleared name is refused and the saved name stays', async () => {
    const hash = await openPanel('Gal');
    const panel = page.getByRole('complementary', { name: 'Contact', exact: true });
    const name = panel.getByLabel('Name', { exact: true });
    await name.fill('  Gal Kos ');
    await panel.getByRole('region', { name: 'Notes. Edit' }).click();
    await expect.poll(() => name.inputValue()).toBe('Gal Kos');
    await panel.getByLabel('Notes', { exact: true }).fill('Plays the cello.');
    await expect.poll(() => panel.getByRole('status').last().textContent(), { timeout: 4000 }).toBe('Saved on this device');
    await name.fill('   ');
    await name.blur();
    await expect.poll(() => panel.getByRole('alert').first().textContent()).toContain('Give this contact a name Your draft is still here.');
    // The notes went back to their read view once saved.
    await expect.poll(() => panel.getByRole('region', { name: 'Notes. Edit' }).textContent()).toBe('Plays the cello.');
    await page.reload();
    await page.goto(`${served.url}${hash}?view=pane`);
    const again = page.getByRole('complementary', { name: 'Contact', exact: true });
    await expect.poll(() => again.getByLabel('Name', { exact: true }).inputValue()).toBe('Gal Kos');
    await expect.poll(() => again.getByRole('region', { name: 'Notes. Edit' }).textContent()).toBe('Plays the cello.');
  });

  test('a date typed half-way and left keeps the stored date', async () => {
    await createContact(page, { name: 'Fran', fields: { Birthday: '1990-04-02' } });
    await page.waitForURL(/#\/notes\//);
    const hash = new URL(page.url()).hash.split('?')[0]!;
    await page.goto(`${served.url}${hash}?view=pane`);
    const panel = page.getByRole('complementary', { name: 'Contact', exact: true });
    const birthday = panel.getByLabel('Birthday', { exact: true });
    await birthday.click();
    await page.keyboard.press('Backspace');
    expect(await birthday.evaluate((el: HTMLInputElement) => el.validity.badInput)).toBe(true);
    const before = await vaultWrites(page);
    await panel.getByLabel('Address', { exact: true }).click();
    await page.waitForTimeout(1000);
    expect((await vaultWrites(page)) - before).toBe(0);
    expect(await birthday.inputValue()).toBe('1990-04-02');
    await page.reload();
    await page.goto(`${served.url}${hash}?view=pane`);
    expect(await page.getByRole('complementary', { name: 'Contact', exact: true }).getByLabel('Birthday', { exact: true }).inputValue()).toBe('1990-04-02');
  });

  test('interactions on one date sort by id, Undo restores a removed one, and the 61st is refused', async () => {
    await openPanel('Eva');
    const panel = page.getByRole('complementary', { name: 'Contact', exact: true });
    await panel.getByText(/^Interaction history · /).click();
    const note = panel.getByLabel('Interaction notes');
    const add = async (text: string) => {
      await note.fill(text);
      await panel.getByRole('button', { name: 'Add interaction' }).click();
      await expect.poll(() => note.inputValue()).toBe('');
    };
    await panel.getByLabel('Interaction date').fill('2026-03-01');
    await add('Coffee');
    await panel.getByLabel('Interaction date').fill('2026-03-01');
    await add('Walk');
    const ids = await panel.locator('[data-interaction-id]').evaluateAll((els) => els.map((el) => el.getAttribute('data-interaction-id')!));
    expect(ids).toHaveLength(2);
    expect(ids).toEqual([...ids].sort());
    expect(await panel.locator('summary').first().textContent()).toBe('Interaction history · 2');

    await panel.getByRole('button', { name: 'Remove interaction' }).first().click();
    const dialog = page.getByRole('dialog').or(page.getByRole('alertdialog'));
    await expect.poll(() => dialog.textContent()).toContain('Remove this dated interaction from the contact?');
    await dialog.getByRole('button', { name: 'Remove interaction' }).click();
    await expect.poll(() => panel.locator('[data-interaction-id]').count()).toBe(1);
    await page.getByRole('button', { name: 'Undo' }).click();
    await expect.poll(() => panel.locator('[data-interaction-id]').evaluateAll((els) => els.map((el) => el.getAttribute('data-interaction-id')))).toEqual(ids);

    for (let n = 2; n < 60; n++) await add(`Entry ${n}`);
    await note.fill('One too many');
    await panel.getByRole('button', { name: 'Add interaction' }).click();
    await expect.poll(() => panel.getByRole('alert').first().textContent()).toContain('Keep up to 60 interactions per contact.');
    expect(await note.inputValue()).toBe('One too many');
    expect(await panel.locator('[data-interaction-id]').count()).toBe(60);
  });
});
