// Chromium's script time for one keystroke: ScriptDuration before and after the
// key and the frame it causes, less what measuring alone costs.

import type { Page } from 'playwright-core';
import { median } from './support';

export interface KeystrokeMeter {
  /** Types one character; resolves to the script time it cost (ms). */
  type(char: string): Promise<number>;
  /** Runs an action (a click); resolves to the script time it and the frame it causes cost (ms). */
  run(action: () => Promise<unknown>): Promise<number>;
  detach(): Promise<void>;
}

export async function keystrokeMeter(page: Page): Promise<KeystrokeMeter> {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const script = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return (metrics.find((m) => m.name === 'ScriptDuration')?.value ?? 0) * 1000;
  };
  const settle = () => page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  const idle: number[] = [];
  for (let i = 0; i < 10; i++) {
    const before = await script();
    await settle();
    idle.push((await script()) - before);
  }
  const overhead = median(idle);
  const run = async (action: () => Promise<unknown>) => {
    const before = await script();
    await action();
    await settle();
    return Math.max(0, (await script()) - before - overhead);
  };
  return {
    type: (char) => run(() => page.keyboard.type(char)),
    run,
    detach: () => cdp.detach(),
  };
}
