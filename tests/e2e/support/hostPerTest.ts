// One virtual display for a whole file of host tests, and one host session per test, ended after it.

import { afterAll, afterEach, beforeAll } from 'vitest';
import { startDisplay, type Display } from './display';
import { startHostSession, type HostSession } from './webdriver';

export function hostPerTest(): { display: () => Display; start: () => Promise<HostSession> } {
  let display: Display | undefined;
  let host: HostSession | undefined;
  beforeAll(async () => {
    display = await startDisplay();
  });
  afterEach(async () => {
    await host?.end();
    host = undefined;
  });
  afterAll(async () => {
    await display?.stop();
  });
  return {
    display: () => display!,
    start: async () => (host = await startHostSession(display!)),
  };
}
