import { afterAll, beforeAll, beforeEach, describe, expect, test } from 'vitest';
import type { BrowserContext, Page } from 'playwright-core';
import { launchChromium } from './support/chromium';
import { serveDist, type Served } from './support/static-server';
import { changeAndWaitForSave } from './support/vault';
import { createContact } from './support/contacts';

let served: Served;
let browser: BrowserContext;
let page: Page;
let errors: string[];

/** The page may be busy creating the vault on first start; give each expectation a few seconds. */
const poll = <T,>(fn: () => T | Promise<T>) => expect.poll(fn, { timeout: 5000 });

beforeAll(async () => {
  served = await serveDist();
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop();
});

beforeEach(async () => {
  page = await browser.newPage();
  await page.setViewportSize({ width: 1512, height: 900 });
  errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
});

/** Opens the app and waits for the unlocked workspace. */
async function open(hash = ''): Promise<void> {
  await page.goto(`${served.url}${hash}`);
  await page.getByRole('navigation', { name: 'Application tools' }).waitFor();
}

const tabList = () => page.getByRole('tablist', { name: 'Note tabs' });
const tabsIn = () => tabList().getByRole('tab');

describe('the workspace shell', () => {
  test('an unlocked window shows the rail, the sidebar and pane 1 with its tab strip', async () => {
    await open();
    await poll(() => page.evaluate(() => location.hash)).toBe('#/notes');
    for (const group of ['Top rail tools', 'Bottom rail tools']) {
      await poll(() => page.getByRole('group', { name: group }).count()).toBe(1);
    }
    await poll(() => page.getByRole('complementary', { name: 'Contact folders' }).isVisible()).toBe(true);
    await poll(() => page.getByRole('group', { name: 'Tabs and pane controls' }).isVisible()).toBe(true);
    await poll(() => tabList().count()).toBe(1);
    await poll(() => page.getByRole('button', { name: 'First pane actions' }).isVisible()).toBe(true);
    expect(errors).toEqual([]);
  });

  test('settings open from the rail, switch the theme and close with Back to Rovivi', async () => {
    await open();
    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    const settings = page.getByRole('main', { name: 'Settings' });
    await settings.getByRole('heading', { name: 'Settings', level: 1 }).waitFor();
    await poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe('Settings');
    await changeAndWaitForSave(page, async () => {
      await settings.getByRole('radio', { name: 'Dark' }).click();
      await poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    });
    await poll(() => settings.getByRole('radio', { name: 'Dark' }).getAttribute('aria-checked')).toBe('true');
    // Backups are offered once the vault is open: both ways are ready to use.
    for (const name of ['Export backup', 'Restore backup']) {
      await poll(() => settings.getByRole('button', { name }).isEnabled()).toBe(true);
    }
    await settings.getByRole('button', { name: 'Back to Rovivi' }).click();
    await poll(() => settings.count()).toBe(0);
    // The theme is a preference of the vault: it survives a reload.
    await page.reload();
    await page.getByRole('navigation', { name: 'Application tools' }).waitFor();
    await poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    await page.getByRole('button', { name: 'Switch colour theme' }).click();
    await poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe('light');
  });

  test('Escape closes the settings page; Ctrl+, opens it', async () => {
    await open();
    await page.keyboard.press('Control+Comma');
    await page.getByRole('main', { name: 'Settings' }).waitFor();
    await page.keyboard.press('Escape');
    await poll(() => page.getByRole('main', { name: 'Settings' }).count()).toBe(0);
  });

  test('F1 opens the keyboard help, its search filters, Escape closes it and focus returns', async () => {
    await open();
    await page.getByRole('button', { name: 'New tab', exact: true }).click();
    await poll(() => tabsIn().count()).toBe(1);
    await tabsIn().first().focus();
    await page.keyboard.press('F1');
    const help = page.getByRole('dialog', { name: 'Keyboard shortcuts' });
    await help.waitFor();
    await poll(() => page.evaluate(() => (document.activeElement as HTMLInputElement).placeholder)).toBe('Search shortcuts…');
    await page.keyboard.type('split');
    await poll(() => help.locator('.help-row').allTextContents()).toEqual(['Toggle split viewCtrl + Shift + \\']);
    await page.keyboard.type('zzz');
    await poll(() => help.getByText('No shortcuts match.').isVisible()).toBe(true);
    await page.keyboard.press('Escape');
    await poll(() => help.count()).toBe(0);
    await poll(() => page.evaluate(() => document.activeElement?.getAttribute('role'))).toBe('tab');
  });

  test('tabs open, cycle and close by buttons and keys', async () => {
    await open();
    const newTab = page.getByRole('button', { name: 'New tab', exact: true });
    await newTab.click();
    await newTab.click();
    await page.keyboard.press('Control+t');
    await poll(() => tabsIn().count()).toBe(3);
    await poll(() => tabsIn().nth(2).getAttribute('aria-selected')).toBe('true');
    await poll(() => page.getByRole('heading', { name: 'New tab' }).isVisible()).toBe(true);
    await page.keyboard.press('Control+Tab');
    await poll(() => tabsIn().nth(0).getAttribute('aria-selected')).toBe('true');
    await tabsIn().nth(1).getByRole('button', { name: 'Close New tab' }).click();
    await poll(() => tabsIn().count()).toBe(2);
    await poll(() => tabsIn().nth(0).getAttribute('aria-selected')).toBe('true');
    await page.keyboard.press('Control+w');
    await page.keyboard.press('Control+w');
    await poll(() => tabsIn().count()).toBe(0);
    await poll(() => page.evaluate(() => location.hash)).toBe('#/notes?library=all');
    expect(errors).toEqual([]);
  });

  test('a tab moves to a new pane by its menu; closing the pane merges its tabs back', async () => {
    await open();
    const newTab = page.getByRole('button', { name: 'New tab', exact: true }).first();
    await newTab.click();
    await newTab.click();
    await tabsIn().nth(0).click({ button: 'right' });
    await page.getByRole('menu', { name: 'Tab actions' }).getByRole('menuitem', { name: 'Move to new pane' }).click();
    const second = page.getByRole('tablist', { name: 'Second pane tabs' });
    await poll(() => second.getByRole('tab').count()).toBe(1);
    await poll(() => tabsIn().count()).toBe(1);
    await poll(() => page.getByText('Tab moved.').count()).toBe(1);
    await page.getByRole('button', { name: 'Close second pane' }).click();
    await poll(() => second.count()).toBe(0);
    await poll(() => tabsIn().count()).toBe(2);
  });

  test('dragging a tab to the edge of its pane makes pane 2; a fourth pane is refused', async () => {
    await open();
    const newTab = page.getByRole('button', { name: 'New tab', exact: true }).first();
    for (let i = 0; i < 4; i++) await newTab.click();
    await poll(() => tabsIn().count()).toBe(4);
    const body = page.locator('[data-tab-pane="1"] .pane-body');
    const drag = async (tab: number) => {
      await tabsIn().nth(tab).scrollIntoViewIfNeeded();
      const box = (await tabsIn().nth(tab).boundingBox())!;
      const target = (await body.boundingBox())!;
      // Press the tab's leading edge: a narrow tab's close button sits just right of it.
      await page.mouse.move(box.x + 6, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + 40, box.y + 40, { steps: 4 });
      await page.mouse.move(target.x + target.width - 20, target.y + target.height / 2, { steps: 8 });
      const caption = await page.locator('.tab-ghost-caption').textContent();
      await page.mouse.up();
      return caption;
    };
    expect(await drag(0)).toBe('Release for a new pane on the right');
    await poll(() => page.getByRole('tablist', { name: 'Second pane tabs' }).getByRole('tab').count()).toBe(1);
    expect(await drag(0)).toBe('Release for a new pane on the right');
    await poll(() => page.getByRole('tablist', { name: 'Third pane tabs' }).getByRole('tab').count()).toBe(1);
    expect(await drag(0)).toBe('Up to three panes · Drop in another pane to join');
    await poll(() => page.locator('[data-tab-pane]').count()).toBe(3);
  });

  test('a tab dragged near the end of a crowded strip scrolls it; Escape cancels the drag', async () => {
    await page.setViewportSize({ width: 820, height: 700 });
    await open();
    const newTab = page.getByRole('button', { name: 'New tab', exact: true }).first();
    for (let i = 0; i < 14; i++) await newTab.click();
    await poll(() => tabsIn().count()).toBe(14);
    const scroll = () => tabList().evaluate((el) => el.scrollLeft);
    await poll(scroll).toBeGreaterThan(0);
    const before = await scroll();
    const order = () => tabsIn().evaluateAll((els) => els.map((e) => e.getAttribute('data-tab-id')));
    const ids = await order();
    const list = (await tabList().boundingBox())!;
    const tab = (await tabsIn().last().boundingBox())!;
    await page.mouse.move(tab.x + 6, tab.y + tab.height / 2);
    await page.mouse.down();
    await page.mouse.move(tab.x - 30, tab.y + tab.height / 2, { steps: 4 });
    await page.mouse.move(list.x + 3, tab.y + tab.height / 2, { steps: 6 });
    await poll(scroll).toBeLessThan(before);
    await page.keyboard.press('Escape');
    await page.mouse.up();
    await poll(() => page.locator('.tab-ghost').count()).toBe(0);
    expect(await order()).toEqual(ids);
  });

  test('Escape closes the top layer first: a menu, then the settings page', async () => {
    await open();
    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    await page.getByRole('main', { name: 'Settings' }).waitFor();
    await page.getByRole('button', { name: 'Back to Rovivi' }).click();
    const opener = page.getByRole('button', { name: 'First pane actions' });
    await opener.click();
    const menu = page.getByRole('menu', { name: 'First pane actions' });
    await menu.waitFor();
    await poll(() => page.evaluate(() => document.activeElement?.getAttribute('role'))).toBe('menu');
    await page.keyboard.press('ArrowDown');
    await poll(() => menu.locator('.menu-item.active').textContent()).toContain('New contact');
    await page.keyboard.press('Escape');
    await poll(() => menu.count()).toBe(0);
    await poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('First pane actions');
    // F1 while a menu is open does nothing.
    await opener.click();
    await menu.waitFor();
    await page.keyboard.press('F1');
    await poll(() => page.getByRole('dialog', { name: 'Keyboard shortcuts' }).count()).toBe(0);
    await page.keyboard.press('Escape');
    await poll(() => menu.count()).toBe(0);
  });

  test('a menu over a sheet closes first on Escape and focus returns to its opener; the next Escape closes the sheet', async () => {
    await open('#/notes?library=all');
    await page.evaluate(() => (location.hash = '#/notes?library=all&sheet=reminder%2Fperson%3Aann'));
    const sheet = page.getByRole('dialog', { name: 'Reminder' });
    await sheet.waitFor();
    const tool = page.locator('[data-rail-tool="bookmarks"]');
    await tool.click({ button: 'right' });
    const menu = page.getByRole('menu', { name: 'Arrange rail' });
    await menu.waitFor();
    await poll(() => page.evaluate(() => document.activeElement?.getAttribute('role'))).toBe('menu');
    await page.keyboard.press('Escape');
    await poll(() => menu.count()).toBe(0);
    await poll(() => sheet.count()).toBe(1);
    await poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-rail-tool'))).toBe('bookmarks');
    await page.keyboard.press('Escape');
    await poll(() => sheet.count()).toBe(0);
    await poll(() => page.evaluate(() => location.hash)).toBe('#/notes?library=all');
  });

  test('keys: tabs reorder with Alt+Shift+arrows, F6 walks the regions, focus mode hides the rail and stays', async () => {
    await open();
    const newTab = page.getByRole('button', { name: 'New tab', exact: true }).first();
    await newTab.click();
    await newTab.click();
    const ids = () => tabsIn().evaluateAll((els) => els.map((e) => e.getAttribute('data-tab-id')));
    const [first, second] = await ids();
    await tabsIn().nth(1).focus();
    await page.keyboard.press('Alt+Shift+ArrowLeft');
    await poll(ids).toEqual([second, first]);
    await poll(() => page.getByText('Moved New tab to position 1 of 2').count()).toBe(1);

    await page.locator('[data-rail-tool="recent"]').focus();
    const region = () => page.evaluate(() => {
      const active = document.activeElement;
      return active?.closest('.rail') ? 'rail' : active?.closest('#notes-folders') ? 'sidebar' : active?.closest('.tab-strip') ? 'strip' : active?.closest('.pane-body') ? 'pane' : 'other';
    });
    const walk: string[] = [];
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('F6');
      walk.push(await region());
    }
    expect(walk).toEqual(['sidebar', 'strip', 'pane', 'rail']);
    await page.keyboard.press('Shift+F6');
    await poll(region).toBe('pane');

    await changeAndWaitForSave(page, async () => {
      await page.keyboard.press('Control+Alt+Shift+F');
      await poll(() => page.getByRole('navigation', { name: 'Application tools' }).isVisible()).toBe(false);
    });
    await poll(() => page.locator('#notes-folders').count()).toBe(0);
    await page.reload();
    await page.locator('.workspace').waitFor();
    await poll(() => page.locator('.workspace.focus-mode').count()).toBe(1);
    await page.keyboard.press('Control+Backslash');
    await poll(() => page.getByRole('navigation', { name: 'Application tools' }).isVisible()).toBe(true);
  });

  test('back and forward follow the address, and the history index survives a reload', async () => {
    await open('#/notes?library=all');
    const state = () => page.evaluate(() => ({ hash: location.hash, index: (history.state as { zumo?: number } | null)?.zumo }));
    await poll(state).toEqual({ hash: '#/notes?library=all', index: 0 });
    await page.evaluate(() => (location.hash = '#/notes/nobody'));
    await poll(state).toEqual({ hash: '#/notes/nobody', index: 1 });
    await page.evaluate(() => (location.hash = '#/people/someone'));
    await poll(state).toEqual({ hash: '#/people/someone', index: 2 });
    await page.goBack();
    await poll(state).toEqual({ hash: '#/notes/nobody', index: 1 });
    await page.reload();
    await page.getByRole('navigation', { name: 'Application tools' }).waitFor();
    await poll(state).toEqual({ hash: '#/notes/nobody', index: 1 });
    await page.goForward();
    await poll(state).toEqual({ hash: '#/people/someone', index: 2 });
    await page.goBack();
    await page.goBack();
    await poll(state).toEqual({ hash: '#/notes?library=all', index: 0 });
    expect(errors).toEqual([]);
  });

  test('a → b → Back → Forward with the page buttons, whose states follow the history also after a reload', async () => {
    await open('#/notes?library=all');
    const back = page.getByRole('button', { name: 'Back', exact: true });
    const forward = page.getByRole('button', { name: 'Forward', exact: true });
    const hash = () => page.evaluate(() => location.hash);
    const states = async () => [await back.isEnabled(), await forward.isEnabled()];
    await poll(states).toEqual([false, false]);
    await page.evaluate(() => (location.hash = '#/notes/a'));
    await page.evaluate(() => (location.hash = '#/notes/b'));
    await poll(states).toEqual([true, false]);
    await back.click();
    await poll(hash).toBe('#/notes/a');
    await poll(states).toEqual([true, true]);
    await forward.click();
    await poll(hash).toBe('#/notes/b');
    await poll(states).toEqual([true, false]);
    await back.click();
    await poll(hash).toBe('#/notes/a');
    // After a reload the entry's index is adopted; forward opens up only once the user goes back.
    await page.reload();
    await page.getByRole('navigation', { name: 'Application tools' }).waitFor();
    await poll(states).toEqual([true, false]);
    await back.click();
    await poll(hash).toBe('#/notes?library=all');
    await poll(states).toEqual([false, true]);
    await forward.click();
    await poll(hash).toBe('#/notes/a');
    expect(errors).toEqual([]);
  });

  test('addresses that name prototype members show the library without errors', async () => {
    await open('#/constructor');
    await page.evaluate(() => (location.hash = '#/notes?sheet=__proto__%2Fconstructor%3Dx'));
    await page.getByRole('dialog').getByText('This sheet arrives with its unit.').waitFor();
    await page.keyboard.press('Escape');
    await poll(() => page.evaluate(() => location.hash)).toBe('#/notes');
    expect(errors).toEqual([]);
  });

  test('the rail is rearranged by keys and by drag, and its order survives a reload', async () => {
    await open();
    const topTools = () => page.getByRole('group', { name: 'Top rail tools' }).getByRole('button').evaluateAll((els) => els.map((e) => e.getAttribute('data-rail-tool')));
    const before = await topTools();
    await page.locator('[data-rail-tool="files"]').focus();
    await page.keyboard.press('Alt+Shift+ArrowUp');
    await poll(topTools).toEqual(['new-tab', 'search', 'recent', 'files', 'bookmarks']);
    await poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-rail-tool'))).toBe('files');
    await poll(() => page.getByText('Contact folders moved to the top area').count()).toBe(1);
    // Drag the theme tool to the top of the top area; a drag is no click, so the theme stays.
    const themeBefore = await page.evaluate(() => document.documentElement.dataset.theme);
    await changeAndWaitForSave(page, async () => {
      const theme = (await page.locator('[data-rail-tool="theme"]').boundingBox())!;
      const first = (await page.locator('[data-rail-tool="new-tab"]').boundingBox())!;
      await page.mouse.move(theme.x + theme.width / 2, theme.y + theme.height / 2);
      await page.mouse.down();
      await page.mouse.move(theme.x + theme.width / 2, theme.y - 40, { steps: 4 });
      await page.mouse.move(first.x + first.width / 2, first.y + 4, { steps: 8 });
      await page.mouse.up();
      await poll(topTools).toEqual(['theme', 'new-tab', 'search', 'recent', 'files', 'bookmarks']);
    });
    await poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe(themeBefore);
    await page.reload();
    await page.getByRole('navigation', { name: 'Application tools' }).waitFor();
    await poll(topTools).toEqual(['theme', 'new-tab', 'search', 'recent', 'files', 'bookmarks']);
    expect(before).toEqual(['new-tab', 'search', 'recent', 'bookmarks', 'files']);
  });

  test('a pinned tab is all that remains after a reload, and it cannot be closed while pinned', async () => {
    await open();
    for (const name of ['Ana Novak', 'Bor Kos']) {
      await page.getByRole('button', { name: 'New contact', exact: true }).first().click();
      await page.getByRole('complementary', { name: 'New contact' }).getByLabel('Name', { exact: true }).fill(name);
      await page.getByRole('button', { name: 'Create contact' }).click();
      await page.waitForURL(new RegExp(`#/notes/${name.toLowerCase().replace(' ', '-')}`));
    }
    // Beside the library a contact needs no tab; shown alone it has one to pin.
    await page.evaluate(() => (location.hash = '#/notes/ana-novak?view=pane'));
    await poll(() => tabsIn().allTextContents()).toEqual(['Ana Novak']);
    await changeAndWaitForSave(page, async () => {
      await tabsIn().filter({ hasText: 'Ana Novak' }).click({ button: 'right' });
      await page.getByRole('menu', { name: 'Tab actions' }).getByRole('menuitem', { name: 'Pin tab' }).click();
    });
    await page.evaluate(() => (location.hash = '#/notes?library=all'));
    await page.reload();
    await page.getByRole('navigation', { name: 'Application tools' }).waitFor();
    await poll(() => tabsIn().allTextContents()).toEqual(['Ana Novak']);
    await tabsIn().first().click();
    await page.keyboard.press('Control+w');
    await page.getByRole('alert').filter({ hasText: 'Unpin this tab before closing it.' }).waitFor();
    await poll(() => tabsIn().count()).toBe(1);
  });

  test('the Privacy switch turns protection on and the window locks', async () => {
    // A profile of its own: the vault it protects must not lock the other tests out.
    const own = await launchChromium();
    page = await own.newPage();
    try {
      await protect();
    } finally {
      await own.close();
    }
  });
});

describe('tabs, panes and full pages stay usable', () => {
  const tabTitles = () => tabList().locator('.tab-title').allTextContents();

  test('created contacts open no tabs; a contact shown alone keeps one that follows its rename', async () => {
    await open('#/notes?library=all');
    // Tabs pinned by earlier journeys of this profile stay as they are.
    const pinned = await tabTitles();
    for (const name of ['Ema', 'Filip', 'Greta']) {
      await createContact(page, { name });
      await page.waitForURL(new RegExp(`#/notes/${name.toLowerCase()}`));
    }
    await poll(tabTitles).toEqual(pinned);
    await page.evaluate(() => (location.hash = `${location.hash.split('?')[0]}?view=pane`));
    await poll(tabTitles).toEqual([...pinned, 'Greta']);
    const panel = page.getByRole('complementary', { name: 'Contact', exact: true });
    await panel.getByLabel('Name', { exact: true }).fill('Greta Kos');
    // Leaving the name for the notes' read view commits the rename.
    await panel.getByRole('region', { name: 'Notes. Edit' }).click();
    await poll(tabTitles).toEqual([...pinned, 'Greta Kos']);
    expect(errors).toEqual([]);
  });

  // Pane 1 keeps 320 px and each side pane 300 px; where a third cannot keep them it is refused.
  test.each([
    [1280, false, true],
    [1280, true, false],
    [1512, false, true],
    [1512, true, false],
  ])('at %i px wide (details sidebar %s) "Open new pane" twice: three panes %s, and every pane fits', async (width, details, threeFit) => {
    await page.setViewportSize({ width, height: 800 });
    await open('#/notes?library=all');
    if (details) await page.getByRole('button', { name: 'Toggle note details' }).click();
    for (let i = 0; i < 2; i++) {
      await page.getByRole('button', { name: 'First pane actions' }).click();
      await page.getByRole('menu', { name: 'First pane actions' }).getByRole('menuitem', { name: 'Open new pane' }).click();
    }
    const panes = page.locator('[data-tab-pane]');
    if (threeFit) await poll(() => panes.count()).toBe(3);
    else await poll(() => page.getByRole('alert').filter({ hasText: 'no room for another pane' }).count()).toBe(1);
    const count = await panes.count();
    const right = details ? (await page.getByRole('complementary', { name: 'Contact details' }).boundingBox())!.x : width;
    const boxes = await panes.evaluateAll((els) => els.map((el) => el.getBoundingClientRect().toJSON() as DOMRect));
    boxes.forEach((box, i) => {
      expect(box.width).toBeGreaterThanOrEqual(i === 0 ? 320 : 300);
      expect(box.x).toBeGreaterThanOrEqual(0);
      expect(box.x + box.width).toBeLessThanOrEqual(right + 1);
    });
    for (const label of ['First pane actions', 'Second pane actions', 'Third pane actions'].slice(0, count)) {
      await poll(() => page.getByRole('button', { name: label }).isVisible()).toBe(true);
    }
  });

  test('Tab on the settings page never reaches the workspace behind it, and Enter keeps the page open', async () => {
    await open();
    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    const settings = page.getByRole('main', { name: 'Settings' });
    await poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe('Settings');
    await poll(() => settings.getByRole('switch', { name: 'Password protection' }).count()).toBe(1);
    const places: string[] = [];
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      places.push(
        await page.evaluate(() => {
          const active = document.activeElement;
          if (!active || active === document.body) return 'body';
          return active.closest('.settings-page') ? 'settings' : 'workspace';
        }),
      );
    }
    expect(places).not.toContain('workspace');
    expect(await page.locator('.tooltip').count()).toBe(0);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await poll(() => settings.count()).toBe(1);
  });

  test('"Reveal in file tree" keeps the sidebar open; the pane menu offers "New contact" once', async () => {
    await open('#/notes?library=all');
    await page.getByRole('button', { name: 'First pane actions' }).click();
    await poll(() => page.getByRole('menu', { name: 'First pane actions' }).getByRole('menuitem', { name: 'New contact' }).count()).toBe(1);
    await page.keyboard.press('Escape');
    await createContact(page, { name: 'Dana' });
    await page.waitForURL(/#\/notes\/dana/);
    await page.evaluate(() => (location.hash = `${location.hash.split('?')[0]}?view=pane`));
    const folders = page.getByRole('complementary', { name: 'Contact folders' });
    await poll(() => folders.isVisible()).toBe(true);
    // The pane's own menu: the contact panel beside it has a menu of the same name.
    const paneControls = page.getByRole('group', { name: 'Tabs and pane controls' });
    await paneControls.getByRole('button', { name: 'Contact actions' }).click();
    await page.getByRole('menuitem', { name: 'Reveal in file tree' }).click();
    await poll(() => folders.isVisible()).toBe(true);
    await poll(() => page.evaluate(() => document.activeElement?.closest('#notes-folders') ? document.activeElement.textContent : null)).toBe('Dana');
  });
});

async function protect(): Promise<void> {
  {
    await open();
    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    const toggle = page.getByRole('switch', { name: 'Password protection' });
    await poll(() => toggle.getAttribute('aria-checked')).toBe('false');
    await toggle.click();
    const prompt = page.getByRole('dialog', { name: 'Turn on password protection' });
    await prompt.waitFor();
    await prompt.getByLabel('New passphrase').fill('correct horse battery');
    await prompt.getByLabel('Repeat passphrase').fill('correct horse battery');
    await prompt.getByRole('button', { name: 'Continue' }).click();
    await page.getByRole('button', { name: 'Unlock your space' }).waitFor({ timeout: 30_000 });
    await poll(() => page.getByRole('navigation', { name: 'Application tools' }).count()).toBe(0);
  }
}

describe('inside the desktop host', () => {
  /** Stands in for the host's title bar and command channel; records what the page asks. */
  async function fakeHost(newWindowError: string | null): Promise<void> {
    await page.addInitScript((refusal) => {
      const calls: unknown[] = [];
      const nav = { canBack: false, canForward: false, back: () => undefined };
      Object.assign(window, {
        __calls: calls,
        __nav: nav,
        __KESTO_HOST__: {
          invoke: (command: string, args: unknown) => {
            calls.push([command, args]);
            if (command === 'kesto_new_window') return refusal ? Promise.reject(refusal) : Promise.resolve('note-1');
            return Promise.resolve({ maximized: false });
          },
        },
        __KESTO_TITLEBAR__: { setNavigation: (next: typeof nav) => Object.assign(nav, next) },
      });
    }, newWindowError);
  }

  test('the title bar Back closes settings, then leads from a new tab to the library', async () => {
    await fakeHost(null);
    await open('#/notes?library=all');
    const canBack = () => page.evaluate(() => (window as unknown as { __nav: { canBack: boolean } }).__nav.canBack);
    const back = () => page.evaluate(() => (window as unknown as { __nav: { back(): void } }).__nav.back());
    await poll(canBack).toBe(false);
    await page.getByRole('button', { name: 'Settings', exact: true }).click();
    await poll(canBack).toBe(true);
    await back();
    await poll(() => page.getByRole('main', { name: 'Settings' }).count()).toBe(0);
    await page.getByRole('button', { name: 'New tab', exact: true }).click();
    await poll(canBack).toBe(true);
    await back();
    await poll(() => page.getByRole('heading', { name: 'New tab' }).count()).toBe(0);
    await poll(canBack).toBe(false);
  });

  test('a tab torn off outside the window while the host refuses stays, with the refusal shown', async () => {
    await fakeHost('Up to eight note windows can be open at once');
    await open();
    await page.getByRole('button', { name: 'New tab', exact: true }).click();
    const count = await tabsIn().count();
    const box = (await tabsIn().last().boundingBox())!;
    await page.mouse.move(box.x + 20, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + 40, box.y + 30, { steps: 4 });
    await page.mouse.move(-30, 300, { steps: 6 });
    await poll(() => page.locator('.tab-ghost-caption').textContent()).toBe('Release to open in a new window');
    await page.mouse.up();
    await page.getByText('Up to eight note windows can be open at once').waitFor();
    await poll(() => tabsIn().count()).toBe(count);
    const opened = await page.evaluate(() => (window as unknown as { __calls: [string, { token: string }][] }).__calls.filter((c) => c[0] === 'kesto_new_window'));
    expect(opened).toHaveLength(1);
    expect(opened[0]![1].token).toMatch(/^[0-9a-f-]{36}$/);
  });

  test('a press on an empty part of the tab strip moves the window; a press on a tab does not', async () => {
    await fakeHost(null);
    await open();
    await page.getByRole('button', { name: 'New tab', exact: true }).click();
    const strip = (await page.locator('[data-tab-strip="1"]').boundingBox())!;
    await page.mouse.click(strip.x + strip.width / 2, strip.y + strip.height / 2);
    await tabsIn().first().click();
    const drags = await page.evaluate(() =>
      (window as unknown as { __calls: [string, { action?: string }][] }).__calls.filter((c) => c[0] === 'kesto_window' && c[1].action === 'drag'),
    );
    expect(drags).toHaveLength(1);
  });
});
