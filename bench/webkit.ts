// A small WebKitGTK runner for bench pages: WebKitWebDriver starts WebKitGTK's
// MiniBrowser (the engine the host embeds) on the current display, opens the
// page and runs one asynchronous script in it. Run it on a display;
// scripts/host/with-display.sh gives a private virtual one.

import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { freePort } from '../tests/e2e/support/webdriver';

const DRIVER = '/usr/bin/WebKitWebDriver';
const BROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

/** For scripts run in the page: \`appear(find)\` resolves with what \`find\` returns once it is truthy. */
export const APPEAR = `const appear = (find) => new Promise((found) => {
    if (find()) return found(find());
    const observer = new MutationObserver(() => {
      if (!find()) return;
      observer.disconnect();
      found(find());
    });
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
  });`;

export const webkitAvailable = (): boolean => existsSync(DRIVER) && existsSync(BROWSER) && Boolean(process.env.DISPLAY);

export interface WebKitPage {
  /** Runs `body` (a function body whose last argument is the `done` callback) with `args`. */
  run<T>(body: string, ...args: unknown[]): Promise<T>;
  /** Runs `body` (a function body that returns its answer) with `args`. */
  runNow<T>(body: string, ...args: unknown[]): Promise<T>;
  /** Navigates to `url`; with the load strategy "none" this answers as soon as the navigation starts. */
  go(url: string): Promise<void>;
  close(): Promise<void>;
}

export interface WebKitOptions {
  /** How long scripts may run. */
  scriptMs?: number;
  /** "none" lets a caller reach a page before its own scripts have run. */
  pageLoadStrategy?: 'normal' | 'none';
}

/** Opens `url` in WebKitGTK. */
export async function openInWebKit(url: string, { scriptMs = 900_000, pageLoadStrategy = 'normal' }: WebKitOptions = {}): Promise<WebKitPage> {
  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'inherit'] });
  const base = `http://127.0.0.1:${port}`;
  const request = async <T>(method: string, path: string, body?: unknown): Promise<T> => {
    const response = await fetch(`${base}${path}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await response.json()) as { value: T & { error?: string; message?: string } };
    if (!response.ok) throw new Error(`WebKitWebDriver: ${json.value.error}: ${json.value.message}`);
    return json.value;
  };
  // The driver answers once it listens; until then connections are refused.
  let session = '';
  for (let attempt = 0; !session; attempt++) {
    try {
      const created = await request<{ sessionId: string }>('POST', '/session', {
        capabilities: { alwaysMatch: { pageLoadStrategy, 'webkitgtk:browserOptions': { binary: BROWSER, args: ['--automation'] } } },
      });
      session = `/session/${created.sessionId}`;
    } catch (error) {
      if (attempt > 200 || driver.exitCode !== null) throw error;
      await new Promise((done) => setTimeout(done, 100));
    }
  }
  await request('POST', `${session}/timeouts`, { script: scriptMs });
  await request('POST', `${session}/url`, { url });
  return {
    run: (body, ...args) => request('POST', `${session}/execute/async`, { script: body, args }),
    runNow: (body, ...args) => request('POST', `${session}/execute/sync`, { script: body, args }),
    go: (to) => request('POST', `${session}/url`, { url: to }),
    async close() {
      await request('DELETE', session).catch(() => undefined);
      if (driver.exitCode === null) {
        const exited = new Promise((done) => driver.once('exit', done));
        driver.kill('SIGTERM');
        await exited;
      }
    },
  };
}
