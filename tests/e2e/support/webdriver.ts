import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, readlinkSync } from 'node:fs';
import type { Display } from './display';
import { assertHostBuilt, freshHome, hostBinary } from './host';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export class WebDriverError extends Error {}

/** One WebDriver session on the real host window, driven through WebKitWebDriver. */
export interface HostSession {
  readonly home: ReturnType<typeof freshHome>;
  readonly env: NodeJS.ProcessEnv;
  execute<T>(script: string, ...args: unknown[]): Promise<T>;
  /** Runs `script` with a `done` callback as its last argument and waits for its value. */
  executeAsync<T>(script: string, ...args: unknown[]): Promise<T>;
  /** Calls a host command through the page-side invoke function: its value, or "error: <text>". */
  invoke(command: string, args: Record<string, unknown>): Promise<unknown>;
  find(css: string): Promise<string>;
  click(element: string): Promise<void>;
  /** Types into an element as key presses (WebDriver's element send keys). */
  type(element: string, text: string): Promise<void>;
  doubleClick(element: string): Promise<void>;
  /** Presses keys one after the other (WebDriver key codes, such as "\uE004" for Tab). */
  press(...keys: string[]): Promise<void>;
  /** Holds the keys down together, then lets them go (a shortcut such as Control+Shift+L). */
  chord(...keys: string[]): Promise<void>;
  attribute(element: string, name: string): Promise<string | null>;
  /** A PNG of the element as the window shows it. */
  screenshot(element: string): Promise<Buffer>;
  url(): Promise<string>;
  navigate(url: string): Promise<void>;
  handles(): Promise<string[]>;
  switchTo(handle: string): Promise<void>;
  /** Whether a host process of this session still runs. */
  running(): boolean;
  end(): Promise<void>;
}

/** A loopback port that nothing listens on right now. */
export async function freePort(): Promise<number> {
  const { createServer } = await import('node:net');
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => done(typeof address === 'object' && address ? address.port : 0));
    });
  });
}

/** The host processes WebKitWebDriver started (its descendants running the host binary). */
function hostProcesses(driverPid: number): number[] {
  const parents = new Map<number, number>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // ended meanwhile
    }
  }
  const descends = (pid: number): boolean => {
    for (let at = parents.get(pid); at !== undefined && at > 1; at = parents.get(at)) if (at === driverPid) return true;
    return false;
  };
  return [...parents.keys()].filter((pid) => {
    try {
      return descends(pid) && readlinkSync(`/proc/${pid}/exe`) === hostBinary;
    } catch {
      return false;
    }
  });
}

/** Ends processes that outlived their session, harder if they do not go. */
async function reap(pids: number[]): Promise<void> {
  const alive = () => pids.filter((pid) => existsSync(`/proc/${pid}`));
  for (const pid of alive()) process.kill(pid, 'SIGTERM');
  for (let i = 0; i < 100 && alive().length; i++) await new Promise((done) => setTimeout(done, 50));
  for (const pid of alive()) process.kill(pid, 'SIGKILL');
}

function stop(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    child.once('exit', () => done());
    child.kill('SIGTERM');
  });
}

/**
 * Starts WebKitWebDriver, which starts the host with a fresh data directory (or the `home` of an
 * earlier session, to start again on the same data), and opens the app page.
 */
export async function startHostSession(
  display: Display,
  prepare?: (home: ReturnType<typeof freshHome>) => void,
  home: ReturnType<typeof freshHome> = freshHome(),
): Promise<HostSession> {
  assertHostBuilt();
  prepare?.(home);
  const env = { ...display.env, ...home };
  const port = await freePort();
  const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;

  async function request<T>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await response.json()) as { value: T & { error?: string; message?: string } };
    if (!response.ok) throw new WebDriverError(`${method} ${path}: ${json.value.error}: ${json.value.message}`);
    return json.value;
  }

  for (let i = 0; ; i++) {
    try {
      await request('GET', '/status');
      break;
    } catch (error) {
      if (i > 100) throw new Error(`WebKitWebDriver did not start: ${String(error)}`);
      await new Promise((done) => setTimeout(done, 50));
    }
  }
  const created = await request<{ sessionId: string }>('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: hostBinary, args: ['--automation'] } } },
  });
  const session = `/session/${created.sessionId}`;

  const host: HostSession = {
    home,
    env,
    execute: (script, ...args) => request('POST', `${session}/execute/sync`, { script, args }),
    executeAsync: (script, ...args) => request('POST', `${session}/execute/async`, { script, args }),
    invoke: (command, args) =>
      host.executeAsync(
        `const done = arguments[arguments.length - 1];
         window.__KESTO_HOST__.invoke(arguments[0], arguments[1]).then(done, (error) => done('error: ' + error));`,
        command,
        args,
      ),
    find: async (css) =>
      (await request<Record<string, string>>('POST', `${session}/element`, { using: 'css selector', value: css }))[
        ELEMENT
      ] as string,
    click: async (element) => {
      await request('POST', `${session}/element/${element}/click`, {});
    },
    type: async (element, text) => {
      await request('POST', `${session}/element/${element}/value`, { text });
    },
    doubleClick: async (element) => {
      const origin = { [ELEMENT]: element };
      await request('POST', `${session}/actions`, {
        actions: [
          {
            type: 'pointer',
            id: 'mouse',
            parameters: { pointerType: 'mouse' },
            actions: [
              { type: 'pointerMove', origin, x: 0, y: 0 },
              { type: 'pointerDown', button: 0 },
              { type: 'pointerUp', button: 0 },
              { type: 'pointerDown', button: 0 },
              { type: 'pointerUp', button: 0 },
            ],
          },
        ],
      });
    },
    press: async (...keys) => {
      await request('POST', `${session}/actions`, {
        actions: [{ type: 'key', id: 'keyboard', actions: keys.flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]) }],
      });
    },
    chord: async (...keys) => {
      const downs = keys.map((value) => ({ type: 'keyDown', value }));
      const ups = [...keys].reverse().map((value) => ({ type: 'keyUp', value }));
      await request('POST', `${session}/actions`, { actions: [{ type: 'key', id: 'keyboard', actions: [...downs, ...ups] }] });
    },
    attribute: (element, name) => request('GET', `${session}/element/${element}/attribute/${name}`),
    screenshot: async (element) => Buffer.from(await request<string>('GET', `${session}/element/${element}/screenshot`), 'base64'),
    url: () => request('GET', `${session}/url`),
    navigate: async (url) => {
      await request('POST', `${session}/url`, { url });
    },
    handles: () => request('GET', `${session}/window/handles`),
    switchTo: async (handle) => {
      await request('POST', `${session}/window`, { handle });
    },
    running: () => hostProcesses(driver.pid!).length > 0,
    end: async () => {
      const hosts = hostProcesses(driver.pid!);
      await request('DELETE', session).catch(() => undefined);
      await stop(driver);
      await reap(hosts);
    },
  };
  await host.navigate('kesto://localhost/index.html');
  return host;
}

/** Polls `read` until `accept` holds for its value, or fails with the last value seen. */
export async function waitFor<T>(read: () => Promise<T> | T, accept: (value: T) => boolean, what: string, ms = 10_000): Promise<T> {
  const until = Date.now() + ms;
  let last: T | undefined;
  while (Date.now() < until) {
    last = await read();
    if (accept(last)) return last;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`timed out waiting for ${what}; last value: ${JSON.stringify(last)}`);
}
