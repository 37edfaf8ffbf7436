import { spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, test } from 'vitest';
import { listWindows, startDisplay, type Display } from './support/display';
import { hostBinary } from './support/host';
import { startHostSession, waitFor, type HostSession } from './support/webdriver';

const TOKEN = '3f2a9c4e-8b1d-4e6f-a2c3-5d7e9f0a1b2c';

let display: Display;
let host: HostSession | undefined;

beforeAll(async () => {
  display = await startDisplay();
});

afterEach(async () => {
  await host?.end();
  host = undefined;
  // Each test starts from an empty desktop.
  await waitFor(() => listWindows(display).filter((window) => window.title === 'Brem Rovivi').length, (n) => n === 0, 'the windows of the last test to go');
});

afterAll(async () => {
  await display?.stop();
});

async function open(prepare?: Parameters<typeof startHostSession>[1], home?: HostSession['home']): Promise<HostSession> {
  host = await startHostSession(display, prepare, home);
  await waitFor(() => host!.execute<boolean>('return !!document.querySelector("[data-kesto-titlebar]")'), Boolean, 'the title bar');
  // The title bar changes its layout when the workspace opens; clicks wait for that.
  await waitFor(() => host!.execute<boolean>('return document.documentElement.hasAttribute("data-kesto-note-workspace")'), Boolean, 'the workspace', 30_000);
  return host;
}

/**
 * Makes a recording script the desktop's default handler for web and mail links in `home`;
 * returns a reader of the argument lists it received (count first).
 */
function installUrlRecorder(home: HostSession['home']): () => string[][] {
  const log = join(home.HOME, 'opened.log');
  const script = join(home.HOME, 'record.sh');
  writeFileSync(script, `#!/bin/sh\n{ printf '%s' "$#"; for a in "$@"; do printf '\\037%s' "$a"; done; printf '\\n'; } >> '${log}'\n`);
  chmodSync(script, 0o755);
  mkdirSync(join(home.XDG_DATA_HOME, 'applications'), { recursive: true });
  writeFileSync(
    join(home.XDG_DATA_HOME, 'applications', 'rovivi-recorder.desktop'),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;\n`,
  );
  mkdirSync(home.XDG_CONFIG_HOME, { recursive: true });
  writeFileSync(
    join(home.XDG_CONFIG_HOME, 'mimeapps.list'),
    ['[Default Applications]', ...['http', 'https', 'mailto'].map((s) => `x-scheme-handler/${s}=rovivi-recorder.desktop`), ''].join('\n'),
  );
  return () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean).map((line) => line.split('\x1f')) : []);
}

const appWindows = () => listWindows(display).filter((window) => window.title === 'Brem Rovivi');

describe('the main window', () => {
  test('opens frameless at its size with the drawn title bar naming the app', async () => {
    const host = await open();
    const bar = await host.execute<{ first: boolean; name: string; label: string; back: boolean; forward: boolean; desktop: boolean }>(`
      const header = document.querySelector('[data-kesto-titlebar]');
      return {
        first: document.body.firstElementChild === header,
        name: header.querySelector('.kesto-titlebar-drag').textContent,
        label: header.getAttribute('aria-label'),
        back: header.querySelector('[aria-label="Back"]').disabled,
        forward: header.querySelector('[aria-label="Forward"]').disabled,
        desktop: document.documentElement.hasAttribute('data-kesto-desktop'),
      };`);
    expect(bar).toEqual({ first: true, name: 'Brem Rovivi', label: 'Brem Rovivi window', back: true, forward: true, desktop: true });
    const [window] = appWindows();
    expect(window).toMatchObject({ width: 1100, height: 760 });
  });

  test('maximizes and restores through the title bar, and the button says which it will do', async () => {
    const host = await open();
    const maximize = await host.find('.kesto-window-controls [aria-label="Maximize window"]');
    await host.click(maximize);
    await waitFor(() => host.attribute(maximize, 'aria-label'), (label) => label === 'Restore window', 'the restore label');
    expect(await host.execute('return document.documentElement.dataset.kestoMaximized')).toBe('true');
    expect(appWindows()[0]!.width).toBeGreaterThan(1100);
    expect(await host.execute('return getComputedStyle(document.querySelector(".kesto-window-resize-east")).display')).toBe('none');

    await host.click(maximize);
    await waitFor(() => host.attribute(maximize, 'aria-label'), (label) => label === 'Maximize window', 'the maximize label');
    await waitFor(() => appWindows()[0]?.width, (width) => width === 1100, 'the restored width');
  });

  test('a real double click anywhere on the drag area toggles maximize; a restore by the window manager is reflected', async () => {
    const host = await open();
    // The note workspace hides the bar's drag area (its own tab strips drag instead); show the plain bar.
    await host.execute('document.documentElement.removeAttribute("data-kesto-note-workspace")');
    const maximized = () => host.execute<string>('return document.documentElement.dataset.kestoMaximized');
    const label = () => host.execute<string>('return document.querySelector(".kesto-window-controls button:nth-child(2)").title');
    // Real clicks through the X server: a move started late by the first click must not swallow the second.
    const doubleClickAt = async (fraction: number) => {
      const [window] = appWindows();
      const box = await host.execute<{ x: number; y: number; width: number; height: number }>(
        'const r = document.querySelector(".kesto-titlebar-drag").getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height };',
      );
      const x = Math.round(window!.x + box.x + box.width * fraction);
      const y = Math.round(window!.y + box.y + box.height / 2);
      await display.run('xdotool', ['mousemove', '--sync', String(x), String(y), 'click', '--repeat', '2', '--delay', '80', '1']);
    };
    for (const [fraction, expected] of [[0.5, 'true'], [0.03, 'false'], [0.97, 'true']] as const) {
      await doubleClickAt(fraction);
      await waitFor(maximized, (v) => v === expected, `maximized = ${expected} after a double click at ${fraction} of the drag area`);
      expect(await label()).toBe(expected === 'true' ? 'Restore window' : 'Maximize window');
    }
    // Only the host's report of the change can tell the page about this one.
    await display.run('wmctrl', ['-i', '-r', appWindows()[0]!.id, '-b', 'remove,maximized_vert,maximized_horz']);
    await waitFor(maximized, (v) => v === 'false', 'the refreshed state');
    expect(await label()).toBe('Maximize window');
  });

  test('the host reports a maximize by the window manager to the page', async () => {
    const host = await open();
    await host.execute("window.states = []; addEventListener('kesto-window-state', (event) => window.states.push(event.detail));");
    await display.run('wmctrl', ['-i', '-r', appWindows()[0]!.id, '-b', 'add,maximized_vert,maximized_horz']);
    await waitFor(() => host.execute<unknown[]>('return window.states'), (states) => states.length === 1, 'the state event');
    await display.run('wmctrl', ['-i', '-r', appWindows()[0]!.id, '-b', 'remove,maximized_vert,maximized_horz']);
    expect(await waitFor(() => host.execute<unknown[]>('return window.states'), (states) => states.length === 2, 'the second event')).toEqual([
      { maximized: true },
      { maximized: false },
    ]);
  });

  test('a real mouse drag on the title bar moves the window, and on an edge handle resizes it', async () => {
    const host = await open();
    await host.execute('document.documentElement.removeAttribute("data-kesto-note-workspace")');
    const rect = (selector: string) =>
      host.execute<{ x: number; y: number; width: number; height: number }>(
        'const r = document.querySelector(arguments[0]).getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height };',
        selector,
      );
    // Real pointer input through the X server, as a user's mouse gives it.
    const dragBy = async (selector: string, dx: number, dy: number) => {
      const [window] = appWindows();
      const box = await rect(selector);
      const x = Math.round(window!.x + box.x + box.width / 2);
      const y = Math.round(window!.y + box.y + box.height / 2);
      await display.run('xdotool', ['mousemove', '--sync', String(x), String(y), 'mousedown', '1']);
      await new Promise((done) => setTimeout(done, 300));
      for (let step = 1; step <= 5; step++) {
        await display.run('xdotool', ['mousemove', String(x + (dx * step) / 5), String(y + (dy * step) / 5)]);
        await new Promise((done) => setTimeout(done, 60));
      }
      await display.run('xdotool', ['mouseup', '1']);
    };
    const start = appWindows()[0]!;
    await dragBy('.kesto-titlebar-drag', 120, 80);
    await waitFor(() => appWindows()[0], (w) => w?.x === start.x + 120 && w?.y === start.y + 80, 'the window to move');
    await dragBy('.kesto-window-resize-east', -200, 0);
    await waitFor(() => appWindows()[0]?.width, (width) => width === 900, 'the window to narrow');
  });

  test('answers window state and refuses bad actions with a clear text', async () => {
    const host = await open();
    expect(await host.invoke('kesto_window', { action: 'state' })).toEqual({ maximized: false });
    expect(await host.invoke('kesto_window', { action: 'Maximize' })).toMatch(/^error: Invalid argument `action`/);
    expect(await host.invoke('kesto_other', {})).toBe('error: Unknown command kesto_other');
  });

  test('stays on its page when the page tries to leave for an outside address', async () => {
    const host = await open();
    const before = await host.url();
    expect(before.startsWith('kesto://localhost/index.html')).toBe(true);
    await host.execute('window.marker = 1; location.href = "https://example.com/"');
    await new Promise((done) => setTimeout(done, 500));
    expect(await host.url()).toBe(before);
    expect(await host.execute('return window.marker')).toBe(1);
    // Another page of the app's origin is fine.
    await host.execute('location.href = "kesto://localhost/index.html?again=1"');
    await waitFor(() => host.url(), (url) => url.startsWith('kesto://localhost/index.html?again=1'), 'the second app page');
  });

  test('a system close or the Close button only asks the page; a page that does not answer keeps its window', async () => {
    const host = await open();
    // Stands in for a hung page: swallows the request before the app's own handler sees it.
    await host.execute(`window.closeRequests = 0;
      addEventListener('kesto-close-request', (event) => { event.stopImmediatePropagation(); window.closeRequests++; }, true);`);
    const [window] = appWindows();
    await host.click(await host.find('[aria-label="Close window"]'));
    await waitFor(() => host.execute<number>('return window.closeRequests'), (n) => n === 1, 'the close request from the button');
    await display.run('wmctrl', ['-i', '-c', window!.id]);
    await waitFor(() => host.execute<number>('return window.closeRequests'), (n) => n === 2, 'the close request from the system');
    await display.run('wmctrl', ['-i', '-a', window!.id]);
    await display.run('xdotool', ['key', 'alt+F4']);
    await waitFor(() => host.execute<number>('return window.closeRequests'), (n) => n === 3, 'the close request from Alt+F4');
    expect(appWindows()).toHaveLength(1);
  });

  test('a system close is answered by the page, which closes its window', async () => {
    const host = await open();
    await host.execute(`addEventListener('kesto-close-request', () =>
      setTimeout(() => window.__KESTO_HOST__.invoke('kesto_window', { action: 'close' }), 50));`);
    await display.run('wmctrl', ['-i', '-c', appWindows()[0]!.id]);
    await waitFor(() => appWindows().length, (n) => n === 0, 'the window to close');
  });
});

describe('window geometry', () => {
  /** Closes the app window from its page, as the page does after saving, and ends the session. */
  async function closeAndEnd(session: HostSession): Promise<void> {
    await session.execute('setTimeout(() => window.__KESTO_HOST__.invoke("kesto_window", { action: "close" }), 50)');
    await waitFor(() => appWindows().length, (n) => n === 0, 'the window to close');
    await session.end();
    host = undefined;
  }
  const geometryFile = (home: HostSession['home']) => join(home.XDG_DATA_HOME, 'com.kesto.rovivi', 'window-geometry.json');

  test('size, position and maximized state are remembered between starts', async () => {
    const first = await open();
    const home = first.home;
    expect(appWindows()[0]).toMatchObject({ width: 1100, height: 760 });
    await display.run('wmctrl', ['-i', '-r', appWindows()[0]!.id, '-e', '0,200,150,900,640']);
    const moved = await waitFor(() => appWindows()[0], (w) => w?.width === 900 && w.height === 640 && w.x === 200, 'the move and resize');
    await closeAndEnd(first);

    const second = await open(undefined, home);
    await waitFor(() => appWindows()[0], (w) => w?.x === moved!.x && w.y === moved!.y && w.width === 900 && w.height === 640, 'the remembered frame');
    await second.click(await second.find('.kesto-window-controls [aria-label="Maximize window"]'));
    await waitFor(() => second.execute<string>('return document.documentElement.dataset.kestoMaximized'), (v) => v === 'true', 'maximized');
    await closeAndEnd(second);

    const third = await open(undefined, home);
    await waitFor(() => third.execute<string>('return document.documentElement.dataset.kestoMaximized'), (v) => v === 'true', 'maximized again');
    // Restoring returns to the frame it had before it was maximized.
    await third.click(await third.find('.kesto-window-controls [aria-label="Restore window"]'));
    await waitFor(() => appWindows()[0], (w) => w?.x === moved!.x && w.y === moved!.y && w.width === 900 && w.height === 640, 'the frame under the maximized one');
  });

  test('a position off every screen is dropped, and a damaged file leaves the configured size', async () => {
    const home = (await open()).home;
    await closeAndEnd(host!);
    writeFileSync(geometryFile(home), JSON.stringify({ x: 5000, y: 4000, width: 700, height: 100, maximized: false }));
    await open(undefined, home);
    // On the 1600 × 1000 screen, with the height clamped to the minimum.
    const placed = await waitFor(() => appWindows()[0], (w) => w?.width === 700 && w.height === 520, 'the clamped size');
    expect(placed!.x + 100).toBeLessThanOrEqual(1600);
    expect(placed!.y + 36).toBeLessThanOrEqual(1000);
    await closeAndEnd(host!);

    writeFileSync(geometryFile(home), '{"width": 900, "height": ');
    await open(undefined, home);
    expect(appWindows()[0]).toMatchObject({ width: 1100, height: 760 });
  });
});

describe('links and starts', () => {
  test('a link to a new browsing context goes to the default handler as one argument, or nowhere', async () => {
    let opened: () => string[][] = () => [];
    const host = await open((home) => (opened = installUrlRecorder(home)));
    const hostile = 'https://example.com/a?q=$(touch%20pwned);x=1&y=`id`';
    for (const href of [hostile, 'file:///etc/passwd', 'javascript:alert(1)', 'mailto:ana@example.com']) {
      await host.execute(
        `const a = document.createElement('a'); a.href = arguments[0]; a.target = '_blank'; a.id = 'out';
         a.textContent = 'out'; document.getElementById('out')?.remove(); document.body.append(a);`,
        href,
      );
      await host.click(await host.find('#out'));
    }
    await waitFor(() => opened(), (lines) => lines.length >= 2, 'the default handler');
    await new Promise((done) => setTimeout(done, 300));
    expect(opened()).toEqual([['1', hostile], ['1', 'mailto:ana@example.com']]);
    expect(existsSync(join(host.home.HOME, 'pwned'))).toBe(false);
    expect(appWindows()).toHaveLength(1);
    expect(await host.url()).toMatch(/^kesto:\/\/localhost\/index\.html(#|$)/);
  });

  test('downloads land in the download folder under a safe name, never over an existing file, and the page hears where', async () => {
    let downloads = '';
    const host = await open((home) => {
      downloads = join(home.HOME, 'Downloads');
      mkdirSync(downloads, { recursive: true });
      writeFileSync(join(downloads, 'backup.txt'), 'old');
    });
    await host.execute("window.saved = []; addEventListener('kesto-download-saved', (event) => window.saved.push(event.detail));");
    for (const name of ['backup.txt', '../../escape.txt']) {
      await host.execute(
        `const a = document.createElement('a'); a.id = 'dl'; a.textContent = 'download';
         a.href = URL.createObjectURL(new Blob(['new ' + arguments[0]])); a.download = arguments[0];
         document.getElementById('dl')?.remove(); document.body.append(a);`,
        name,
      );
      await host.click(await host.find('#dl'));
    }
    const files = await waitFor(() => readdirSync(downloads).sort(), (list) => list.length === 3 && !list.some((f) => f.endsWith('.wkdownload')), 'both downloads');
    // The page learns each saved file's real name and folder, as the app window's toast shows them.
    const saved = await waitFor(() => host.execute<{ name: string; folder: string }[]>('return window.saved'), (list) => list.length === 2, 'both saved events');
    expect(saved.map((detail) => detail.name).sort()).toEqual(['backup (2).txt', 'escape.txt']);
    expect(new Set(saved.map((detail) => detail.folder))).toEqual(new Set([downloads]));
    expect(files).toEqual(['backup (2).txt', 'backup.txt', 'escape.txt']);
    expect(readFileSync(join(downloads, 'backup.txt'), 'utf8')).toBe('old');
    expect(readFileSync(join(downloads, 'backup (2).txt'), 'utf8')).toBe('new backup.txt');
    expect(readdirSync(host.home.HOME)).not.toContain('escape.txt');
    expect(await host.url()).toMatch(/^kesto:\/\/localhost\/index\.html(#|$)/);
  });

  test('a download that cannot be saved is reported to the user and the page, not dropped', async () => {
    // A file where the download folder should be: nothing can be saved there.
    const host = await open((home) => writeFileSync(join(home.HOME, 'Downloads'), 'not a folder'));
    await host.execute("window.failed = []; addEventListener('kesto-download-failed', (event) => window.failed.push(event.detail));");
    await host.execute(
      `const a = document.createElement('a'); a.textContent = 'download';
       a.href = URL.createObjectURL(new Blob(['data'])); a.download = 'contacts.csv'; a.id = 'dl'; document.body.append(a);`,
    );
    await host.click(await host.find('#dl'));
    await waitFor(() => listWindows(display).map((window) => window.title), (titles) => titles.includes('Download failed'), 'the failure dialog');
    const [failure] = await waitFor(() => host.execute<{ name: string; message: string }[]>('return window.failed'), (list) => list.length === 1, 'the failure event');
    expect(failure!.name).toBe('contacts.csv');
    expect(failure!.message).toMatch(/^The download "contacts\.csv" could not be saved: /);
  });

  test('a second start on the same data hands over to the running window and ends', async () => {
    const host = await open();
    const second = spawnSync(hostBinary, [], { env: host.env, encoding: 'utf8', timeout: 20_000 });
    expect(second.status).toBe(0);
    expect(second.stdout).toContain('Brem Rovivi is already running');
    expect(appWindows()).toHaveLength(1);
  });
});

describe('note windows', () => {
  test('open with a valid token and are refused with an invalid one', async () => {
    const host = await open();
    expect(await host.invoke('kesto_new_window', { token: TOKEN })).toBe('note-1');
    await waitFor(() => appWindows().length, (n) => n === 2, 'the note window');
    expect(await host.invoke('kesto_new_window', { token: TOKEN.slice(1) })).toBe('error: Invalid window capability');
    expect(await host.invoke('kesto_new_window', { token: TOKEN.replace('a', 'g') })).toBe('error: Invalid window capability');
    expect(await host.invoke('kesto_new_window', {})).toMatch(/^error: Invalid argument `token`/);
    expect(appWindows()).toHaveLength(2);
  });

  test('closing the main window leaves note windows working; closing the last one ends the app', async () => {
    const host = await open();
    // A closing window cannot answer a waiting script: the close comes after the script returned.
    const closeThisWindow = () =>
      host.execute('setTimeout(() => window.__KESTO_HOST__.invoke("kesto_window", { action: "close" }), 50)');
    const [main] = await host.handles();
    expect(await host.invoke('kesto_new_window', { token: TOKEN })).toBe('note-1');
    const note1 = (await waitFor(() => host.handles(), (handles) => handles.length === 2, 'the note window handle')).find(
      (handle) => handle !== main,
    );
    await closeThisWindow();
    await waitFor(() => appWindows().length, (n) => n === 1, 'the main window to close');

    await host.switchTo(note1!);
    expect(await host.url()).toMatch(new RegExp(`^kesto://localhost/index\\.html\\?kesto-window=${TOKEN}(#|$)`));
    expect(await host.invoke('kesto_new_window', { token: TOKEN })).toBe('note-2');
    const handles = await waitFor(() => host.handles(), (list) => list.length === 2, 'the second note handle');
    await closeThisWindow();
    await waitFor(() => appWindows().length, (n) => n === 1, 'note-1 to close');

    await host.switchTo(handles.find((handle) => handle !== note1 && handle !== main)!);
    await closeThisWindow();
    await waitFor(() => appWindows().length, (n) => n === 0, 'the last window to close');
  });
});

describe('the settings page in the app window', () => {
  test('Tab never reaches the workspace behind it, and the protection switch has its name', async () => {
    host = await open();
    await waitFor(() => host!.execute<boolean>('return !!document.querySelector(\'[data-rail-tool="settings"]\')'), Boolean, 'the rail');
    await host.click(await host.find('[data-rail-tool="settings"]'));
    await waitFor(() => host!.execute<string>('return document.activeElement?.textContent ?? ""'), (text) => text === 'Settings', 'the settings heading');
    const label = await host.execute<string>(
      `const ids = document.getElementById('settings-protection').getAttribute('aria-labelledby') || '';
       return ids.split(' ').map((id) => document.getElementById(id)?.textContent.trim()).join(' ');`,
    );
    expect(label).toBe('Password protection');
    const places: string[] = [];
    for (let i = 0; i < 12; i++) {
      await host.press('\uE004'); // Tab
      places.push(
        await host.execute<string>(
          `const active = document.activeElement;
           if (!active || active === document.body) return 'body';
           if (active.closest('.settings-page')) return 'settings';
           return active.closest('.workspace-behind, .workspace') ? 'workspace' : 'window chrome';`,
        ),
      );
    }
    expect(places, places.join(', ')).not.toContain('workspace');
    expect(places).toContain('settings');
  });
});
