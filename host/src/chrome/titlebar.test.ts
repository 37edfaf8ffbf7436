// @vitest-environment happy-dom
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const source = readFileSync(resolve(import.meta.dirname, 'titlebar.js'), 'utf8');
const UNAVAILABLE = 'Window control unavailable. Use the desktop window menu.';

interface Controller {
  setNavigation(navigation: { canBack: boolean; canForward: boolean; back: () => void; forward: () => void }): void;
  dispose(): void;
}
type Invoke = (command: string, args: { action: string }) => Promise<unknown>;
type TestWindow = Window & { __KESTO_TITLEBAR__?: Controller; __KESTO_HOST__?: { invoke: Invoke }; happyDOM: { setURL(url: string): void } };
const win = window as unknown as TestWindow;

/** Runs the injected script as the host does: the function expression called with the product name. */
function inject(): void {
  (new Function(`return (\n${source}\n);`)() as (name: string) => void)('Brem Rovivi');
}

let invoke: ReturnType<typeof vi.fn<Invoke>>;

beforeEach(() => {
  vi.useFakeTimers();
  win.happyDOM.setURL('kesto://localhost/index.html');
  document.body.innerHTML = '<div id="app"></div>';
  invoke = vi.fn<Invoke>(async () => ({ maximized: false }));
  win.__KESTO_HOST__ = { invoke };
});

afterEach(() => {
  win.__KESTO_TITLEBAR__?.dispose();
  document.documentElement.removeAttribute('data-kesto-maximized');
  vi.useRealTimers();
});

const $ = <T extends Element = HTMLElement>(selector: string) => document.querySelector(selector) as T;
const button = (label: string) => $<HTMLButtonElement>(`button[aria-label="${label}"]`);
const press = (target: Element, init: MouseEventInit = {}) =>
  target.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0, detail: 1, ...init }));
const actions = () => invoke.mock.calls.map(([, args]) => args.action);
async function settle() {
  await vi.advanceTimersByTimeAsync(0);
}

describe('mounting', () => {
  it('builds the bar first in the body, asks the state once and announces itself', async () => {
    const ready = vi.fn();
    window.addEventListener('kesto-titlebar-ready', ready);
    inject();
    await settle();
    const header = $('[data-kesto-titlebar]');
    expect(document.body.firstElementChild).toBe(header);
    expect(header.getAttribute('aria-label')).toBe('Brem Rovivi window');
    expect([...header.querySelectorAll('button')].map((b) => [b.getAttribute('aria-label'), b.title, b.type, b.disabled])).toEqual([
      ['Back', 'Back', 'button', true],
      ['Forward', 'Forward', 'button', true],
      ['Minimize window', 'Minimize window', 'button', false],
      ['Maximize window', 'Maximize window', 'button', false],
      ['Close window', 'Close window', 'button', false],
    ]);
    expect($('.kesto-titlebar-drag').textContent).toBe('Brem Rovivi');
    expect([...header.querySelectorAll('.kesto-window-resize')].map((h) => h.className)).toEqual(
      ['north', 'south', 'east', 'west', 'north-east', 'north-west', 'south-east', 'south-west'].map(
        (edge) => `kesto-window-resize kesto-window-resize-${edge}`,
      ),
    );
    expect(document.documentElement.hasAttribute('data-kesto-desktop')).toBe(true);
    expect(actions()).toEqual(['state']);
    expect(ready).toHaveBeenCalledTimes(1);
    window.removeEventListener('kesto-titlebar-ready', ready);
  });

  it('a second mount keeps the first bar and controller', () => {
    inject();
    const first = win.__KESTO_TITLEBAR__;
    inject();
    expect(win.__KESTO_TITLEBAR__).toBe(first);
    expect(document.querySelectorAll('[data-kesto-titlebar]')).toHaveLength(1);
  });

  it.each(['https://example.com/', 'http://localhost/', 'asset://localhost/a.png', 'http://kesto.localhost.evil/'])(
    'does nothing and defines nothing on %s',
    (url) => {
      win.happyDOM.setURL(url);
      inject();
      expect(document.querySelector('[data-kesto-titlebar]')).toBeNull();
      expect(win.__KESTO_TITLEBAR__).toBeUndefined();
    },
  );

  it('dispose removes the bar, the root mark and the controller, and stops listening', async () => {
    inject();
    await settle();
    win.__KESTO_TITLEBAR__!.dispose();
    expect(document.querySelector('[data-kesto-titlebar]')).toBeNull();
    expect(document.documentElement.hasAttribute('data-kesto-desktop')).toBe(false);
    expect(win.__KESTO_TITLEBAR__).toBeUndefined();
    window.dispatchEvent(new Event('resize'));
    await vi.advanceTimersByTimeAsync(200);
    expect(actions()).toEqual(['state']);
  });
});

describe('window buttons', () => {
  it('toggle-maximize reflects the answered state in the label, glyph and root attribute', async () => {
    inject();
    await settle();
    invoke.mockResolvedValueOnce({ maximized: true });
    button('Maximize window').click();
    await settle();
    const maximize = $('.kesto-window-controls button:nth-child(2)');
    expect(maximize.getAttribute('aria-label')).toBe('Restore window');
    expect(maximize.title).toBe('Restore window');
    expect(maximize.querySelectorAll('path')).toHaveLength(1);
    expect(maximize.querySelector('path')!.getAttribute('d')).toBe('M8 8h10v10H8zM6 15H4V4h11v2');
    expect(document.documentElement.dataset.kestoMaximized).toBe('true');
    expect(actions()).toEqual(['state', 'toggle-maximize']);
  });

  it('the state the host reports last wins over an older answer, in label, tooltip and glyph', async () => {
    inject();
    await settle();
    // The window manager maximized the window after the host had answered the toggle with the old state.
    let answer!: (state: unknown) => void;
    invoke.mockReturnValueOnce(new Promise((resolve) => (answer = resolve)));
    button('Maximize window').click();
    await settle();
    answer({ maximized: false });
    await settle();
    window.dispatchEvent(new CustomEvent('kesto-window-state', { detail: { maximized: true } }));
    const maximize = $('.kesto-window-controls button:nth-child(2)');
    expect([maximize.getAttribute('aria-label'), maximize.title, maximize.querySelector('path')!.getAttribute('d')]).toEqual([
      'Restore window',
      'Restore window',
      'M8 8h10v10H8zM6 15H4V4h11v2',
    ]);
    expect(document.documentElement.dataset.kestoMaximized).toBe('true');
    window.dispatchEvent(new CustomEvent('kesto-window-state', { detail: { maximized: 'no' } }));
    expect(maximize.title).toBe('Restore window');
  });

  it('stops following the host once disposed', async () => {
    inject();
    await settle();
    win.__KESTO_TITLEBAR__!.dispose();
    window.dispatchEvent(new CustomEvent('kesto-window-state', { detail: { maximized: true } }));
    expect(document.documentElement.dataset.kestoMaximized).toBe('false');
  });

  it.each([null, 'yes', {}, { maximized: 'true' }, [true]])('ignores the state %j', async (state) => {
    inject();
    await settle();
    invoke.mockResolvedValueOnce(state);
    button('Maximize window').click();
    await settle();
    expect(button('Maximize window')).not.toBeNull();
    expect(document.documentElement.dataset.kestoMaximized).toBe('false');
  });

  it('a failed action says so in the status until the next success', async () => {
    inject();
    await settle();
    invoke.mockRejectedValueOnce('Only a local app window can control its own frame');
    button('Minimize window').click();
    await settle();
    expect($('[role=status]').textContent).toBe(UNAVAILABLE);
    expect(button('Minimize window')).not.toBeNull();
    button('Minimize window').click();
    await settle();
    expect($('[role=status]').textContent).toBe('');
  });

  it('without the host channel an action fails with the same status text', async () => {
    delete win.__KESTO_HOST__;
    inject();
    await settle();
    expect($('[role=status]').textContent).toBe(UNAVAILABLE);
  });

  it('Close raises kesto-close-request and never calls the host', async () => {
    inject();
    await settle();
    const requests = vi.fn();
    window.addEventListener('kesto-close-request', requests);
    button('Close window').click();
    await settle();
    expect(requests).toHaveBeenCalledTimes(1);
    expect(actions()).toEqual(['state']);
    window.removeEventListener('kesto-close-request', requests);
  });
});

describe('drag area and resize handles', () => {
  it.each([
    ['a primary press', {}, undefined, ['drag']],
    ['a double click', { detail: 2 }, undefined, ['toggle-maximize']],
    ['the right button', { button: 2 }, undefined, []],
    ['the middle button', { button: 1 }, undefined, []],
    ['a press on a link inside', {}, 'a', []],
    ['a press on a button inside', {}, 'button', []],
    ['a press on a tab list inside', {}, '[role=tablist]', []],
  ])('%s', async (_, init, inner, expected) => {
    inject();
    await settle();
    const drag = $('.kesto-titlebar-drag');
    let target: Element = drag;
    if (inner) {
      drag.innerHTML = '<a href="#">x</a><button>b</button><div role="tablist"><span>t</span></div>';
      target = inner === '[role=tablist]' ? drag.querySelector('[role=tablist] span')! : drag.querySelector(inner)!;
    }
    const event = new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0, detail: 1, ...init });
    target.dispatchEvent(event);
    await settle();
    expect(actions().slice(1)).toEqual(expected);
    expect(event.defaultPrevented).toBe(expected.length > 0);
  });

  it('a handle starts a resize from its edge, but not while maximized', async () => {
    inject();
    await settle();
    press($('.kesto-window-resize-south-east'));
    await settle();
    expect(actions().slice(1)).toEqual(['resize-south-east']);
    invoke.mockResolvedValueOnce({ maximized: true });
    button('Maximize window').click();
    await settle();
    press($('.kesto-window-resize-north'));
    press($('.kesto-window-resize-west'), { button: 2 });
    await settle();
    expect(actions().slice(1)).toEqual(['resize-south-east', 'toggle-maximize']);
  });

  it('asks the state 80 ms after the last resize, once', async () => {
    inject();
    await settle();
    for (let i = 0; i < 5; i++) {
      window.dispatchEvent(new Event('resize'));
      await vi.advanceTimersByTimeAsync(50);
    }
    invoke.mockResolvedValueOnce({ maximized: true });
    await vi.advanceTimersByTimeAsync(29);
    expect(actions()).toEqual(['state']);
    await vi.advanceTimersByTimeAsync(2);
    expect(actions()).toEqual(['state', 'state']);
    await vi.advanceTimersByTimeAsync(500);
    expect(actions()).toEqual(['state', 'state']);
    expect(button('Restore window')).not.toBeNull();
  });
});

describe('navigation', () => {
  it('Back and Forward do nothing until the page hands over callbacks, then follow them', async () => {
    inject();
    await settle();
    const back = vi.fn();
    button('Back').click();
    win.__KESTO_TITLEBAR__!.setNavigation({ canBack: true, canForward: false, back, forward: vi.fn() });
    expect(button('Back').disabled).toBe(false);
    expect(button('Forward').disabled).toBe(true);
    button('Back').click();
    expect(back).toHaveBeenCalledTimes(1);
  });
});
