// @vitest-environment happy-dom
import { describe, expect, it, vi } from 'vitest';
import type { VaultController } from './controller';
import { attachWindow } from './wiring';

function fakeController() {
  return {
    touch: vi.fn(),
    keyPressed: vi.fn(() => true),
    visibilityChanged: vi.fn(),
    setTheme: vi.fn(),
    closeRequested: vi.fn(async () => undefined),
    pageHidden: vi.fn(),
    unloadRequested: vi.fn(() => false),
    tick: vi.fn(),
  };
}

describe('attachWindow', () => {
  it('routes the window events to the controller and stops when detached', () => {
    const controller = fakeController();
    const detach = attachWindow(controller as unknown as VaultController, window);
    window.dispatchEvent(new Event('kesto-close-request'));
    window.dispatchEvent(new CustomEvent('kesto-theme', { detail: 'dark' }));
    window.dispatchEvent(new CustomEvent('kesto-theme', { detail: 'purple' }));
    const key = new KeyboardEvent('keydown', { key: 'L', ctrlKey: true, shiftKey: true, cancelable: true });
    window.dispatchEvent(key);
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new Event('pointerdown'));
    window.dispatchEvent(new Event('pagehide'));
    expect(controller.closeRequested).toHaveBeenCalledOnce();
    expect(controller.setTheme.mock.calls).toEqual([['dark']]);
    expect(key.defaultPrevented).toBe(true);
    expect(controller.visibilityChanged).toHaveBeenCalledOnce();
    expect(controller.touch).toHaveBeenCalledOnce();
    expect(controller.pageHidden).toHaveBeenCalledOnce();

    detach();
    window.dispatchEvent(new Event('kesto-close-request'));
    expect(controller.closeRequested).toHaveBeenCalledOnce();
  });

  it.each([
    [true, true],
    [false, false],
  ])('asks the browser to confirm leaving only when the vault says so (%s)', (ask, confirms) => {
    const controller = fakeController();
    controller.unloadRequested.mockReturnValue(ask);
    const detach = attachWindow(controller as unknown as VaultController, window);
    const leaving = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(leaving);
    detach();
    expect(leaving.defaultPrevented).toBe(confirms);
  });

  it('checks for idleness once a second', () => {
    vi.useFakeTimers();
    try {
      const controller = fakeController();
      const detach = attachWindow(controller as unknown as VaultController, window);
      vi.advanceTimersByTime(3000);
      expect(controller.tick).toHaveBeenCalledTimes(3);
      detach();
      vi.advanceTimersByTime(3000);
      expect(controller.tick).toHaveBeenCalledTimes(3);
    } finally {
      vi.useRealTimers();
    }
  });
});
