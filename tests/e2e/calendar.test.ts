// The calendar day to day in real Chromium against the page the host serves.
// The browser runs far from Ljubljana on Playwright's clock: the grid's days
// and hours must be the workspace's, not the device's.

import { mkdirSync } from 'node:fs';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { Browser, BrowserContext, Locator, Page } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { changeAndWaitForSave } from './support/vault';
import { calendarBackup } from './support/calendarVault';
import { openApp } from './support/contacts';

let served: Served;
let browser: Browser;
let context: BrowserContext;
let page: Page;

// Wednesday 11 March 2026, 10:00 in Ljubljana (09:00 UTC).
const START = new Date('2026-03-11T09:00:00Z');
const SHOTS = process.env.CALENDAR_SHOTS;
const MINUTE_PX = 0.8;

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

async function freshPage(width = 1280, height = 900): Promise<void> {
  await context?.close();
  context = await browser.newContext({ timezoneId: 'America/Los_Angeles', viewport: { width, height }, acceptDownloads: true });
  await context.clock.install({ time: START });
  page = await context.newPage();
  page.on('dialog', (dialog) => void dialog.dismiss());
}

beforeEach(() => freshPage());

afterEach(async (ctx) => {
  if (SHOTS && ctx.task.result?.state === 'fail') await shot(`failed-${ctx.task.name.slice(0, 40).replace(/\W+/g, '-')}`);
});

async function shot(name: string): Promise<void> {
  if (!SHOTS) return;
  mkdirSync(SHOTS, { recursive: true });
  await page.screenshot({ path: `${SHOTS}/${name}.png` });
}

async function openCalendar(hash: string): Promise<void> {
  await page.goto(`${served.url}${hash}`);
  await page.locator('.plan-page').waitFor();
}

const column = (day: string) => page.locator(`[data-dnd-target="calendar.slot"][data-dnd-key="day:${day}"]`);
const allDay = (day: string) => page.locator(`[data-dnd-target="calendar.allday"][data-dnd-key="day:${day}"]`);
const block = (scope: Locator, label: string) => scope.getByRole('button', { name: label, exact: true });
const toast = (text: string | RegExp) => page.getByRole('status').filter({ hasText: text }).or(page.locator('.toast').filter({ hasText: text })).first();

/** The page point of a minute in a day column. */
async function pointAt(day: string, minute: number): Promise<{ x: number; y: number }> {
  const box = (await column(day).boundingBox())!;
  return { x: box.x + box.width / 2, y: box.y + minute * MINUTE_PX };
}

async function drag(from: { x: number; y: number }, to: { x: number; y: number }): Promise<void> {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x, from.y + 6, { steps: 2 });
  await page.mouse.move(to.x, to.y, { steps: 8 });
  await page.mouse.up();
}

const BACKUP_PASS = 'calendar backup passphrase';

/** Restores a backup made through the data layer from these calls and extra records. */
async function restoreBackup(steps: Parameters<typeof calendarBackup>[1], extra: Parameters<typeof calendarBackup>[2]): Promise<void> {
  const path = await calendarBackup(BACKUP_PASS, steps, extra, '2026-03-01T09:00:00');
  await openApp(page, served.url);
  await page.getByRole('button', { name: 'Settings', exact: true }).click();
  const section = page.getByRole('main', { name: 'Settings' });
  await section.getByRole('button', { name: 'Restore backup' }).click();
  const dialog = page.getByRole('dialog', { name: 'Restore an encrypted backup' });
  await dialog.getByLabel('Backup file').setInputFiles(path);
  await dialog.getByLabel('Backup passphrase').fill(BACKUP_PASS);
  await dialog.getByLabel('I understand this replaces the current vault').check();
  const reloaded = page.waitForEvent('load');
  await dialog.getByRole('button', { name: 'Restore backup' }).click();
  const prompt = page.getByRole('dialog', { name: 'Choose a backup passphrase' });
  await prompt.getByLabel('New passphrase').fill('old vault passphrase');
  await prompt.getByLabel('Repeat passphrase').fill('old vault passphrase');
  await prompt.getByRole('button', { name: 'Continue' }).click();
  await reloaded;
}

const openTodo = (i: number) => ({ op: 'todo.add', args: { id: `todo:bulk-${i}`, fields: { text: `Todo ${String(i).padStart(3, '0')}` } } });

describe('views and keys', () => {
  test('keys 1, 2 and 3 switch views and the address follows; typing a 1 in quick add stays text', async () => {
    await openCalendar('#/calendar/week/2026-03-09');
    await page.locator('.plan-grid').waitFor();
    await page.keyboard.press('1');
    await page.waitForURL(/#\/calendar\/day\/2026-03-11$/);
    await page.keyboard.press('3');
    await page.waitForURL(/#\/calendar\/month\/2026-03$/);
    await page.getByRole('grid', { name: 'Month' }).waitFor();
    await page.keyboard.press('ArrowRight');
    await page.waitForURL(/#\/calendar\/month\/2026-04$/);
    await page.keyboard.press('t');
    await page.waitForURL(/#\/calendar\/month\/2026-03$/);
    await expect.poll(() => page.locator('.plan-title').textContent()).toBe('Mar 2026');
    await page.keyboard.press('2');
    await page.waitForURL(/#\/calendar\/week\/2026-03-09$/);

    const quick = page.locator('#plan-quick-add');
    await quick.click();
    await page.keyboard.type('12');
    expect(await quick.inputValue()).toBe('12');
    expect(page.url()).toMatch(/#\/calendar\/week\/2026-03-09$/);
  });
});

describe('drawing, moving and resizing', () => {
  test('an event drawn from 10:00 to 11:30 survives a reload, moves to another day and back with Undo, and resizes', async () => {
    await openCalendar('#/calendar/week/2026-03-09');
    await drag(await pointAt('2026-03-12', 600 + 2), await pointAt('2026-03-12', 677));
    const popover = page.getByRole('dialog', { name: 'New event' });
    await expect.poll(() => popover.locator('.plan-create-range').textContent()).toBe('Thu 12 Mar · 10:00–11:30');
    await changeAndWaitForSave(page, async () => {
      await popover.getByRole('textbox', { name: 'Title' }).fill('Planning');
      await popover.getByRole('textbox', { name: 'Title' }).press('Enter');
      await block(column('2026-03-12'), 'Planning, 10:00–11:30').waitFor();
    });
    await page.reload();
    const planning = block(column('2026-03-12'), 'Planning, 10:00–11:30');
    await planning.waitFor();

    // Grabbed 20 minutes below its top, dropped on Friday at 14:20: it starts at 14:00.
    const top = await pointAt('2026-03-12', 600);
    await drag({ x: top.x, y: top.y + 20 * MINUTE_PX }, await pointAt('2026-03-13', 14 * 60 + 20));
    await block(column('2026-03-13'), 'Planning, 14:00–15:30').waitFor();
    const moved = toast(/^Moved Planning/);
    await moved.getByRole('button', { name: 'Undo' }).click();
    await planning.waitFor();
    await expect.poll(() => block(column('2026-03-13'), 'Planning, 14:00–15:30').count()).toBe(0);

    // The bottom edge follows the pointer to 12:00.
    const bottom = await pointAt('2026-03-12', 690);
    await drag({ x: bottom.x, y: bottom.y - 2 }, await pointAt('2026-03-12', 720));
    await block(column('2026-03-12'), 'Planning, 10:00–12:00').waitFor();
    await toast(/^Changed Planning/).waitFor();
  });

  test('an overnight event from 22:00 to 02:00 shows on both days', async () => {
    await openCalendar('#/calendar/week/2026-03-09?sheet=event/new=1;date=2026-03-12;time=22:00;end=02:00');
    const sheet = page.getByRole('dialog', { name: 'New event' });
    await sheet.getByRole('textbox', { name: 'Title' }).fill('Night train');
    await sheet.getByRole('button', { name: 'Create event' }).click();
    await page.getByRole('dialog', { name: 'Night train' }).or(page.locator('.sheet').filter({ hasText: 'made in Zumo' })).first().waitFor();
    await page.keyboard.press('Escape');
    await block(column('2026-03-12'), 'Night train, 22:00–24:00').waitFor();
    await block(column('2026-03-13'), 'Night train, 00:00–02:00').waitFor();
  });

  test('an open todo dragged onto 14:00 is planned there', async () => {
    await openCalendar('#/calendar/week/2026-03-09');
    const quick = page.locator('#plan-quick-add');
    await quick.fill('Call the plumber');
    await quick.press('Enter');
    const row = page.locator('.plan-todos .todo-row', { hasText: 'Call the plumber' });
    await row.waitFor();
    const from = (await row.locator('.todo-text').boundingBox())!;
    await drag({ x: from.x + 10, y: from.y + from.height / 2 }, await pointAt('2026-03-11', 14 * 60 + 5));
    await block(column('2026-03-11'), 'Call the plumber, 14:00–14:30').waitFor();
    await toast(/^Planned Call the plumber/).waitFor();
  });

  test('an all-day event drawn across three days', async () => {
    await openCalendar('#/calendar/week/2026-03-09');
    const first = (await allDay('2026-03-09').boundingBox())!;
    const last = (await allDay('2026-03-11').boundingBox())!;
    await drag({ x: first.x + 20, y: first.y + first.height / 2 }, { x: last.x + 20, y: last.y + last.height / 2 });
    const popover = page.getByRole('dialog', { name: 'New event' });
    await popover.getByRole('textbox', { name: 'Title' }).fill('Conference');
    await popover.getByRole('textbox', { name: 'Title' }).press('Enter');
    for (const day of ['2026-03-09', '2026-03-10', '2026-03-11']) await block(allDay(day), 'Conference, all day').waitFor();
    expect(await block(allDay('2026-03-12'), 'Conference, all day').count()).toBe(0);
  });
});

describe('the todo list pane', () => {
  const side = () => page.locator('.plan-page > .plan-side:not(.overlay)');
  const width = async () => Math.round((await side().boundingBox())!.width);

  /** Drags the handle by dx, as a person would: press, move in steps, release. */
  async function dragHandle(dx: number): Promise<void> {
    const box = (await page.getByRole('separator', { name: 'Todo list width' }).boundingBox())!;
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + box.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + dx, y, { steps: 6 });
    await page.mouse.up();
  }

  test('resizes by its handle, remembers the width, snaps shut under 200 px and opens again from the toolbar or the handle', async () => {
    await openCalendar('#/calendar/week/2026-03-09');
    await expect.poll(width).toBe(320);
    await changeAndWaitForSave(page, () => dragHandle(80));
    await expect.poll(width).toBe(400);
    await page.reload();
    await side().waitFor();
    await expect.poll(width).toBe(400);

    // Released at 160 px it snaps shut; the toolbar offers the list as an overlay.
    await changeAndWaitForSave(page, () => dragHandle(-240));
    await expect.poll(() => side().count()).toBe(0);
    await page.locator('.plan-toolbar').getByRole('button', { name: 'Todos', exact: true }).click();
    const overlay = page.getByRole('dialog', { name: 'Todos' });
    await overlay.getByRole('region', { name: 'Todos' }).waitFor();
    // The overlay listens for Escape once its effects have run, which a busy machine may not have done yet.
    await expect
      .poll(async () => {
        await page.keyboard.press('Escape');
        return overlay.count();
      })
      .toBe(0);

    // The handle stays at the edge: Enter opens the list at the width it had.
    await page.getByRole('separator', { name: 'Todo list width' }).focus();
    await page.keyboard.press('Enter');
    await side().waitFor();
    await expect.poll(width).toBe(400);
  });

  test('a long list renders only the rows near the screen, and j/k walk the focus across the window', async () => {
    await restoreBackup(Array.from({ length: 600 }, (_, i) => openTodo(i)), []);
    await openCalendar('#/calendar/week/2026-03-09');
    const rows = page.locator('.plan-todos .todo-row');
    const focused = () => page.evaluate(() => document.activeElement?.querySelector('.todo-text')?.textContent ?? '');
    // Newest first: Todo 599 at the top.
    await rows.first().filter({ hasText: 'Todo 599' }).waitFor();
    expect(await rows.count()).toBeLessThan(80);
    await rows.first().focus();
    for (let i = 0; i < 60; i++) await page.keyboard.press('j');
    await expect.poll(focused).toBe('Todo 539');
    // Scrolled to the end, the last rows are drawn, the focused row stays in the page, and k goes on from it.
    await page.locator('.plan-side').evaluate((el) => (el.scrollTop = el.scrollHeight));
    await rows.filter({ hasText: 'Todo 000' }).waitFor();
    expect(await rows.count()).toBeLessThan(100);
    expect(await rows.filter({ hasText: 'Todo 539' }).count()).toBe(1);
    await page.keyboard.press('k');
    await expect.poll(focused).toBe('Todo 540');

    // A row drawn only because the list scrolled to it drags onto the grid like any other.
    await page.locator('.plan-side').evaluate((el) => (el.scrollTop = el.scrollHeight));
    const last = (await rows.filter({ hasText: 'Todo 000' }).locator('.todo-text').boundingBox())!;
    await drag({ x: last.x + 10, y: last.y + last.height / 2 }, await pointAt('2026-03-11', 14 * 60 + 5));
    await block(column('2026-03-11'), 'Todo 000, 14:00–14:30').waitFor();
  });
});

describe('dropping on the time grid', () => {
  /** A new event through the new-event sheet, then the sheet closed. */
  async function newEvent(title: string, day: string, time: string, end: string): Promise<void> {
    await openCalendar(`#/calendar/week/2026-03-09?sheet=event/new=1;date=${day};time=${time};end=${end}`);
    const sheet = page.getByRole('dialog', { name: 'New event' });
    await sheet.getByRole('textbox', { name: 'Title' }).fill(title);
    await sheet.getByRole('button', { name: 'Create event' }).click();
    await page.locator('.sheet, [role="dialog"]').filter({ hasText: 'made in Zumo' }).first().waitFor();
    await page.keyboard.press('Escape');
  }

  /** Records the block animations the page starts, so a glide of 200 ms is seen however slow the machine. */
  async function recordGlides(): Promise<void> {
    await page.addInitScript(() => {
      const glides: string[] = [];
      (window as unknown as { glides: string[] }).glides = glides;
      const animate = Element.prototype.animate;
      Element.prototype.animate = function (this: Element, ...args: Parameters<Element['animate']>) {
        glides.push((this as HTMLElement).dataset.blockId ?? '');
        return animate.apply(this, args);
      };
    });
  }
  const glides = () => page.evaluate(() => (window as unknown as { glides: string[] }).glides);

  test.each([
    ['glides into place', 'no-preference', ['event']],
    ['appears in place with reduced motion', 'reduce', []],
  ] as const)('the insertion line shows the slot under the pointer; the dropped block %s', async (_, motion, expected) => {
    await page.emulateMedia({ reducedMotion: motion });
    await recordGlides();
    await newEvent('Review', '2026-03-12', '10:00', '11:00');
    const review = block(column('2026-03-12'), 'Review, 10:00–11:00');
    await review.waitFor();
    const top = await pointAt('2026-03-12', 600);
    const target = await pointAt('2026-03-13', 14 * 60 + 20);
    // Grabbed 20 minutes below its top and held over Friday at 14:20: the line marks 14:00, where it would start.
    await page.mouse.move(top.x, top.y + 20 * MINUTE_PX);
    await page.mouse.down();
    await page.mouse.move(top.x, top.y + 20 * MINUTE_PX + 6, { steps: 2 });
    await page.mouse.move(target.x, target.y, { steps: 8 });
    const line = page.locator('.dnd-line');
    await line.waitFor();
    const friday = (await column('2026-03-13').boundingBox())!;
    await expect.poll(async () => Math.round((await line.boundingBox())!.y + 1 - friday.y)).toBe(Math.round(14 * 60 * MINUTE_PX));
    const drawn = (await line.boundingBox())!;
    expect(Math.abs(drawn.x - friday.x)).toBeLessThan(2);
    expect(Math.abs(drawn.width - friday.width)).toBeLessThan(2);
    await page.mouse.up();
    await block(column('2026-03-13'), 'Review, 14:00–15:00').waitFor();
    await toast(/^Moved Review/).waitFor();
    const moved = (await glides()).map((id) => id.split(':')[0]);
    expect(moved).toEqual(expected);
  });
});

describe('deleting from the event sheet', () => {
  test('Ctrl+Backspace in the sheet deletes the event, Undo brings it back; in a text field it leaves the event alone', async () => {
    await openCalendar('#/calendar/week/2026-03-09?sheet=event/new=1;date=2026-03-12;time=15:00;end=16:00');
    const created = page.getByRole('dialog', { name: 'New event' });
    await created.getByRole('textbox', { name: 'Title' }).fill('Dentist');
    await created.getByRole('button', { name: 'Create event' }).click();
    const sheet = page.getByRole('dialog').filter({ hasText: 'Event · Personal · made in Zumo' });
    await sheet.waitFor();
    const dentist = block(column('2026-03-12'), 'Dentist, 15:00–16:00');
    await dentist.waitFor();

    const location = sheet.getByPlaceholder('Add a place');
    await location.fill('Main street');
    await location.press('Control+Backspace');
    await location.press('Tab');
    await toast(/^Changed Dentist/).waitFor();
    expect(await dentist.count()).toBe(1);
    expect(await sheet.count()).toBe(1);

    await sheet.getByRole('button', { name: 'Todo', exact: true }).focus();
    await page.keyboard.press('Control+Backspace');
    await toast('Deleted Dentist').waitFor();
    await expect.poll(() => dentist.count()).toBe(0);
    await expect.poll(() => sheet.count()).toBe(0);
    await page.locator('.toast').filter({ hasText: 'Deleted Dentist' }).getByRole('button', { name: /^Undo/ }).click();
    await dentist.waitFor();
  });
});

describe('events from the vault', () => {
  /** A person, an organization, our event and one from Google. */
  async function restoreFixture(): Promise<void> {
    const stamps = { aliases: [], archived: null, created: '2026-03-01T09:00:00', createdBy: 'manual', updated: '2026-03-01T09:00:00', updatedBy: 'manual' };
    const google = {
      id: 'item:board-meeting', type: 'item', slug: 'board-meeting', title: 'Board meeting', ...stamps,
      time: { start: '2026-03-12T09:00:00', end: '2026-03-12T10:00:00', allDay: false, calendar: 'Work', source: 'google', uid: 'g-1' },
    };
    await restoreBackup(
      [
        { op: 'page.create', args: { id: 'person:ana-novak', type: 'person', title: 'Ana Novak' } },
        { op: 'page.create', args: { id: 'org:acme', type: 'org', title: 'Acme' } },
        { op: 'event.create', args: { id: 'event:standup', fields: { title: 'Standup', start: '2026-03-11T13:00', end: '2026-03-11T13:30', allDay: false } } },
      ],
      [google as never],
    );
  }

  test('a foreign event cannot be moved or edited and says why; our own event takes a reminder, a person and a meeting note', async () => {
    await restoreFixture();
    await openCalendar('#/calendar/week/2026-03-09');
    const board = block(column('2026-03-12'), 'Board meeting, 09:00–10:00, read-only');
    await board.waitFor();
    const box = (await board.boundingBox())!;
    // While dragged it says why it will not move; dropped, it stays.
    const target = await pointAt('2026-03-13', 11 * 60);
    await page.mouse.move(box.x + 10, box.y + 10);
    await page.mouse.down();
    await page.mouse.move(target.x, target.y, { steps: 8 });
    await page.getByRole('status').filter({ hasText: 'Google events move in Google' }).waitFor();
    await page.mouse.up();
    await expect.poll(() => block(column('2026-03-12'), 'Board meeting, 09:00–10:00, read-only').count()).toBe(1);
    expect(await column('2026-03-13').getByRole('button', { name: /Board meeting/ }).count()).toBe(0);

    await board.click();
    const sheet = page.getByRole('dialog').filter({ hasText: 'Event · Work · read-only' });
    await sheet.getByText('Its time comes from Google Calendar. Change it there; the todo, note and reminders you add here stay in Zumo.').waitFor();
    expect(await sheet.getByRole('textbox', { name: 'Title' }).count()).toBe(0);
    await page.keyboard.press('Escape');

    await block(column('2026-03-11'), 'Standup, 13:00–13:30').click();
    const own = page.getByRole('dialog').filter({ hasText: 'Event · Personal · made in Zumo' });
    await own.getByRole('combobox', { name: 'Reminder' }).selectOption({ label: '15 min before' });
    await toast(/^Added a reminder/).waitFor();
    expect(await own.getByRole('combobox', { name: 'Reminder' }).inputValue()).toBe('15m');

    await own.getByRole('button', { name: 'Rovivi' }).click();
    const search = page.getByPlaceholder('Type to search…');
    await search.fill('a');
    const picker = page.locator('.picker, [role="dialog"]').filter({ has: search }).last();
    // Persons only: the organization Acme matches "a" too, but is never offered.
    await expect.poll(() => picker.getByRole('option').allTextContents()).toContainEqual(expect.stringContaining('Ana Novak'));
    expect((await picker.getByRole('option').allTextContents()).filter((text) => text.includes('Acme'))).toEqual([]);
    await picker.getByRole('option', { name: /Ana Novak/ }).click();
    await toast('Linked Ana Novak').waitFor();
    await own.getByRole('button', { name: 'Unlink Ana Novak' }).waitFor();

    await own.getByRole('button', { name: 'Note', exact: true }).click();
    await page.waitForURL(/#\/notes\/standup-11-3/);
  });
});

describe('screenshots', () => {
  test.runIf(!!SHOTS)('the three views, light and dark, wide and phone', async () => {
    for (const [width, height, size] of [[1280, 900, 'wide'], [390, 844, 'phone']] as const) {
      await freshPage(width, height);
      await openCalendar('#/calendar/week/2026-03-09?sheet=event/new=1;date=2026-03-11;time=11:00;end=12:30');
      const sheet = page.getByRole('dialog', { name: 'New event' });
      await sheet.getByRole('textbox', { name: 'Title' }).fill('Lunch with Ana');
      await sheet.getByRole('button', { name: 'Create event' }).click();
      await page.keyboard.press('Escape');
      for (const theme of ['light', 'dark']) {
        if (theme === 'dark') await page.getByRole('button', { name: 'Switch colour theme' }).click().catch(() => undefined);
        for (const view of ['day/2026-03-11', 'week/2026-03-09', 'month/2026-03']) {
          await openCalendar(`#/calendar/${view}`);
          await shot(`${size}-${theme}-${view.split('/')[0]}`);
        }
      }
    }
  });
});
