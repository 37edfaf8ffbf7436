// Readable text in screenshots: the contrast of an element's text against
// what is behind it, and the app's own colour theme switched by its button.

import type { Page } from 'playwright-core';
import { expect } from 'vitest';

/** The contrast of an element's text against the first opaque background behind it. */
export function contrastOf(page: Page, selector: string): Promise<number> {
  return page.locator(selector).first().evaluate((element) => {
    const probe = document.createElement('canvas').getContext('2d')!;
    const rgba = (color: string): number[] => {
      probe.clearRect(0, 0, 1, 1);
      probe.fillStyle = '#000';
      probe.fillStyle = color;
      probe.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = probe.getImageData(0, 0, 1, 1).data;
      return [r!, g!, b!, a! / 255];
    };
    const luminance = ([r, g, b]: number[]) => {
      const lin = (c: number) => ((c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
      return 0.2126 * lin(r!) + 0.7152 * lin(g!) + 0.0722 * lin(b!);
    };
    const text = rgba(getComputedStyle(element).color);
    let back: number[] = [0, 0, 0, 0];
    for (let node: Element | null = element; node && back[3]! < 1; node = node.parentElement) {
      const color = getComputedStyle(node).backgroundColor;
      if (color === 'rgba(0, 0, 0, 0)' || color === 'transparent') continue;
      back = rgba(color);
    }
    if (back[3]! < 1) back = rgba(getComputedStyle(document.documentElement).backgroundColor || '#fff');
    const [a, b] = [luminance(text), luminance(back)].sort((x, y) => y - x);
    return (a! + 0.05) / (b! + 0.05);
  });
}

/** Switches the app to a colour theme with its own button. */
export async function useTheme(page: Page, theme: 'light' | 'dark'): Promise<void> {
  const current = () => page.evaluate(() => document.documentElement.dataset.theme);
  for (let i = 0; i < 3 && (await current()) !== theme; i++) await page.getByRole('button', { name: 'Switch colour theme' }).click();
  await expect.poll(current).toBe(theme);
}
