// The overview stays responsive while a vCard file is read into its review
// and while a large photo is normalised and stored; storing a large attached
// file is watched too. The figures themselves come from `make bench`
// (bench/exchange.ts); this journey catches a return of the multi-second
// tasks these paths once had.

import { afterAll, beforeAll, describe, expect, test } from 'vitest';
import type { Browser } from 'playwright-core';
import type { Served } from './support/static-server';
import { startServedChromium, stopServedChromium } from './support/chromium';
import { describeObserved, longest, observeLongTasks, PLACE_FILES } from './support/longTasks';

let served: Served;
let browser: Browser;

beforeAll(async () => ({ served, browser } = await startServedChromium()));
afterAll(() => stopServedChromium(served, browser));

describe('long tasks', () => {
  test('reading a 200-card vCard file, normalising a 4000 × 3000 photo and attaching a 5 MB file keep tasks short', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
    const page = await context.newPage();
    await page.addInitScript(PLACE_FILES);
    const seen = await observeLongTasks(page, served.url);
    console.log(describeObserved('200-card vCard file read into the review', seen.vcard));
    console.log(describeObserved('4000 × 3000 photo normalised and stored', seen.photo));
    console.log(describeObserved('5 MB file attached', seen.file));
    // Generous bounds: a loaded machine stretches every task; the bench holds the 50 ms figures.
    expect(longest(seen.vcard)).toBeLessThan(500);
    expect(longest(seen.photo)).toBeLessThan(500);
    expect(longest(seen.file)).toBeLessThan(1000);
    await context.close();
  }, 180_000);
});
