// The note-window paths of the app bench, in Chromium (popups): opening a
// contact in a note window until it is usable, and a commit made in the note
// window until its opener's contact list shows it, with the opener's longest
// main-thread task while it catches up.

import type { Page } from 'playwright-core';

const OPENINGS = 3;
const COMMITS = 10;

export interface CommitFigures {
  /** From the note window's "changed" until the opener shows the text (ms). */
  visible: number[];
  /** The opener's longest task during each catch-up (ms; 0: none over 50). */
  longest: number[];
}

/** Opens contact-7's notes in a note window from the first pane's menu; resolves once it is usable. */
async function openNoteWindow(page: Page, url: string): Promise<{ note: Page; ms: number }> {
  await page.goto('about:blank');
  await page.goto(`${url}#/notes/contact-7`);
  await page.getByRole('button', { name: 'First pane actions' }).click({ timeout: 120_000 });
  const popup = page.waitForEvent('popup');
  const start = Date.now();
  await page.getByRole('menuitem', { name: 'Open active tab in new window' }).click();
  const note = await popup;
  await note.getByRole('region', { name: 'Notes. Edit' }).first().waitFor({ timeout: 120_000 });
  return { note, ms: Date.now() - start };
}

/** From "Open active tab in new window" until the note window shows the contact's notes, ready to edit. */
export async function noteWindows(page: Page, url: string): Promise<number[]> {
  const times: number[] = [];
  for (let i = 0; i < OPENINGS; i++) {
    const { note, ms } = await openNoteWindow(page, url);
    times.push(ms);
    await note.close();
  }
  return times;
}

// In the note window: when it posted each "changed" (wall-clock ms, comparable across pages).
const WATCH_CHANGED = `(() => {
  const session = new URL(location.href).searchParams.get('kesto-session');
  window.__changed = [];
  const channel = new BroadcastChannel('kesto-people-session-' + session);
  channel.onmessage = (event) => {
    if (event.data && event.data.type === 'changed') window.__changed.push(performance.timeOrigin + performance.now());
  };
})()`;

/** In the opener: resolves with when the page shows `marker` and the longest task meanwhile. */
function awaitVisible(marker: string): Promise<{ at: number; longest: number }> {
  return new Promise((done) => {
    let longest = 0;
    const tasks = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longest = Math.max(longest, entry.duration);
    });
    tasks.observe({ type: 'longtask' });
    // Only the nodes that changed are read, so watching costs little next to the catch-up.
    const observer = new MutationObserver((records) => {
      if (!records.some((record) => record.target.textContent?.includes(marker))) return;
      observer.disconnect();
      const at = performance.timeOrigin + performance.now();
      // Two frames later every task of the catch-up has ended and been reported.
      requestAnimationFrame(() =>
        requestAnimationFrame(() => {
          for (const entry of tasks.takeRecords()) longest = Math.max(longest, entry.duration);
          tasks.disconnect();
          done({ at, longest });
        }),
      );
    });
    observer.observe(document, { subtree: true, childList: true, characterData: true });
  });
}

/**
 * Edits a contact's organisation in a note window a few times while its opener
 * shows the contact list; each time, how long until the list shows it.
 */
export async function windowCommits(page: Page, url: string): Promise<CommitFigures> {
  const { note } = await openNoteWindow(page, url);
  try {
    // The tab moved to the note window; the opener shows the list it came from.
    await page.locator('.contact-selection-row').first().waitFor({ timeout: 120_000 });
    await note.evaluate(WATCH_CHANGED);
    const organisation = note.getByLabel('Organisation', { exact: true }).first();
    const figures: CommitFigures = { visible: [], longest: [] };
    for (let round = 0; round < COMMITS; round++) {
      const marker = `benchmark${round}x${Date.now()}`;
      // Not awaited here: the promise is read once the note window has committed.
      await page.evaluate(`window.__visible = (${awaitVisible.toString()})(${JSON.stringify(marker)}); undefined;`);
      await organisation.fill(marker);
      await organisation.press('Tab');
      const { at, longest } = await page.evaluate(() => (window as unknown as { __visible: Promise<{ at: number; longest: number }> }).__visible);
      const sent = await note.evaluate(() => (window as unknown as { __changed: number[] }).__changed);
      figures.visible.push(at - Math.max(...sent.filter((time) => time <= at)));
      figures.longest.push(longest);
    }
    return figures;
  } finally {
    await note.close();
  }
}
