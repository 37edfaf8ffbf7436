// The overview's longest tasks while a person reads a vCard file into its
// review, gives a contact a large photo and attaches a large file: long tasks
// (50 ms and more) observed in real Chromium, with the scripts that the long
// animation frames blame for them. Shared by the end-to-end check and the bench.

import type { Page } from 'playwright-core';
import { createContact, openApp } from './contacts';
import { png } from './images';

export interface Observed {
  tasks: number[];
  scripts: { duration: number; source: string }[];
}

export interface LongTaskFigures {
  vcard: Observed;
  photo: Observed;
  file: Observed;
}

/** Puts the file kept on the page under `key` into a file input, as the file dialog would before it reports the choice. */
declare function place(input: HTMLInputElement, key: string): void;
export const PLACE_FILES = `window.place = (input, key) => {
  const transfer = new DataTransfer();
  transfer.items.add(window[key]);
  input.files = transfer.files;
};`;
const choose = (input: HTMLInputElement) => void input.dispatchEvent(new Event('change', { bubbles: true }));

/** Starts collecting long tasks and the scripts of long animation frames. */
function observe(page: Page): Promise<void> {
  return page.evaluate(() => {
    const seen: { tasks: number[]; scripts: { duration: number; source: string }[] } = { tasks: [], scripts: [] };
    (window as unknown as { __observed: typeof seen }).__observed = seen;
    new PerformanceObserver((list) => seen.tasks.push(...list.getEntries().map((entry) => Math.round(entry.duration)))).observe({ type: 'longtask' });
    new PerformanceObserver((list) => {
      for (const frame of list.getEntries() as unknown as { scripts: { duration: number; sourceFunctionName: string; sourceURL: string; invoker: string }[] }[]) {
        for (const script of frame.scripts) {
          if (script.duration < 30) continue;
          const file = script.sourceURL.split('/').pop() ?? '';
          seen.scripts.push({ duration: Math.round(script.duration), source: `${script.invoker} ${script.sourceFunctionName || '?'} (${file})` });
        }
      }
    }).observe({ type: 'long-animation-frame' });
  });
}

/** What was observed since `observe`, after the page had one more frame to report it. */
async function observed(page: Page): Promise<Observed> {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  return page.evaluate(() => (window as unknown as { __observed: Observed }).__observed);
}

export const longest = (seen: Observed) => Math.max(0, ...seen.tasks);

export function describeObserved(what: string, seen: Observed): string {
  const lines = [`${what}: ${seen.tasks.length} long tasks, longest ${longest(seen)} ms [${seen.tasks.join(', ')}]`];
  for (const script of seen.scripts) lines.push(`  script ${script.duration} ms: ${script.source}`);
  return lines.join('\n');
}

/** 200 cards of about 5 kB each: the largest file the import reviews (up to 200 cards and 1 MiB). */
export function largeVCardFile(): string {
  const cards: string[] = [];
  for (let i = 0; i < 200; i++) {
    cards.push([
      'BEGIN:VCARD', 'VERSION:3.0', `FN:Contact ${i} Žagar`, `N:Žagar;Contact ${i};;;`,
      `EMAIL;TYPE=INTERNET,HOME:contact${i}@example.com`, `TEL;TYPE=CELL:+386 31 ${String(i).padStart(6, '0')}`,
      `ORG:Company ${i % 97}`, `BDAY:19${50 + (i % 50)}-0${1 + (i % 9)}-1${i % 9}`,
      `ADR;TYPE=HOME:;;Main St ${i};Ljubljana;;1000;Slovenia`,
      `NOTE:${`Met at the conference in ${2000 + (i % 25)}\\, talked about boats and the weather. `.repeat(60)}`,
      'END:VCARD',
    ].join('\r\n'));
  }
  return `${cards.join('\r\n')}\r\n`;
}

/**
 * On a fresh page (with PLACE_FILES as an init script) of a fresh vault: reads
 * a 200-card vCard file into the review, gives a new contact a 4000 × 3000
 * photo and attaches a 5 MB file, observing each step on its own.
 */
export async function observeLongTasks(page: Page, url: string): Promise<LongTaskFigures> {
  await openApp(page, url);
  const vcard = largeVCardFile();
  await page.evaluate((text) => ((window as unknown as { __vcard: File }).__vcard = new File([text], 'contacts.vcf', { type: 'text/vcard' })), vcard);
  const importInput = page.getByLabel('Import contacts from vCard');
  await importInput.evaluate((input: HTMLInputElement) => place(input, '__vcard'));
  await observe(page);
  await importInput.evaluate(choose);
  const review = page.getByRole('region', { name: 'Review contact import' });
  await review.getByRole('heading', { name: 'Review 200 contacts' }).waitFor({ timeout: 60_000 });
  await review.locator('.vcard-row').nth(199).waitFor({ timeout: 60_000 });
  const vcardSeen = await observed(page);
  await review.getByRole('button', { name: 'Cancel review' }).click();

  await createContact(page, { name: 'Ana' });
  await page.waitForURL(/#\/notes\/ana/);
  await page.goto(`${url}#/notes/ana?view=pane`);
  const panel = page.locator('.contact-panel').first();
  // The files are made in the page before observing, so the transfer of them into the page is not counted.
  const photo = png(4000, 3000, (x, y) => [(x * 7) & 255, (y * 5) & 255, (x ^ y) & 255]);
  await page.evaluate((base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    (window as unknown as { __photo: File }).__photo = new File([bytes], 'big.png', { type: 'image/png' });
    // Incompressible bytes, so that nothing along the way gets an easy ride.
    const file = new Uint8Array(5 * 1024 * 1024);
    for (let i = 0, x = 2463534242; i < file.length; i++) {
      x ^= x << 13;
      x ^= x >>> 17;
      x ^= x << 5;
      file[i] = x & 255;
    }
    (window as unknown as { __file: File }).__file = new File([file], 'scan.bin', { type: 'application/octet-stream' });
  }, photo.toString('base64'));

  const photoInput = panel.getByLabel('Profile photo', { exact: true });
  await photoInput.evaluate((input: HTMLInputElement) => place(input, '__photo'));
  await observe(page);
  await photoInput.evaluate(choose);
  await panel.getByRole('button', { name: 'Change photo' }).waitFor({ timeout: 60_000 });
  const photoSeen = await observed(page);

  await panel.getByRole('button', { name: 'Contact actions' }).click();
  await page.getByRole('menuitem', { name: 'Add files' }).click();
  const attachments = page.getByRole('region', { name: 'Note attachments' });
  const fileInput = attachments.getByLabel('Attach files');
  await fileInput.evaluate((input: HTMLInputElement) => place(input, '__file'));
  await observe(page);
  await fileInput.evaluate(choose);
  await attachments.getByRole('button', { name: 'Download scan.bin' }).waitFor({ timeout: 60_000 });
  const fileSeen = await observed(page);
  return { vcard: vcardSeen, photo: photoSeen, file: fileSeen };
}
