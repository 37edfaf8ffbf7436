// Pointer gestures for the end-to-end files.

import type { Locator, Page } from 'playwright-core';

/** Drags a row with the mouse to a point of another row (0 = its top edge, 1 = its bottom). */
export async function dragRow(page: Page, from: Locator, to: Locator, at = 0.5): Promise<void> {
  const a = (await from.boundingBox())!;
  const b = (await to.boundingBox())!;
  await page.mouse.move(a.x + 60, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(a.x + 60, a.y + a.height / 2 + 10, { steps: 3 });
  await page.mouse.move(b.x + 80, b.y + b.height * at, { steps: 6 });
  await page.mouse.up();
}
