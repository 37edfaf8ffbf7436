// @vitest-environment happy-dom
import { describe, expect, it, vi } from 'vitest';
import type { LockScreenModel } from '../lockScreen/model';
import type { VaultSession } from './session';
import { attachWindow as attachTo } from './wiring';

function fakeController() {
  return {
    touch: vi.fn(),
    keyPressed: vi.fn(() => true),
    visibilityChanged: vi.fn(),
    screenVisibilityChanged: vi.fn(),
    pageHidden: vi.fn(),
    unloadRequested: vi.fn(() => false),
    tick: vi.fn(),
  };
}

/** The session and the lock screen, both played by one fake. */
function attachWindow(controller: ReturnType<typeof fakeController>, win: Window): () => void {
  const screen = { visibilityChanged: controller.screenVisibilityChanged } as unknown as LockScreenModel;
  return attachTo(controller as unknown as VaultSession, screen, win);
}

describe('attachWindow', () => {
  it('routes the window events to the session and the lock screen, and stops when detached', () => {
    const controller = fakeController();
    const detach = attachWindow(controller, window);
    const key = new KeyboardEvent('keydown', { key: 'L', ctrlKey: true, shiftKey: true, cancelable: true });
    window.dispatchEvent(key);
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new Event('pointerdown'));
    window.dispatchEvent(new Event('pagehide'));
    expect(key.defaultPrevented).toBe(true);
    expect(controller.visibilityChanged).toHaveBeenCalledOnce();
    expect(controller.screenVisibilityChanged).toHaveBeenCalledOnce();
    expect(controller.touch).toHaveBeenCalledOnce();
    expect(controller.pageHidden).toHaveBeenCalledOnce();

    detach();
    window.dispatchEvent(new Event('pagehide'));
    expect(controller.pageHidden).toHaveBeenCalledOnce();
  });

  it.each([
    [true, true],
    [false, false],
  ])('asks the browser to confirm leaving only when the vault says so (%s)', (ask, confirms) => {
    const controller = fakeController();
    controller.unloadRequested.mockReturnValue(ask);
    const detach = attachWindow(controller, window);
    const leaving = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(leaving);
    detach();
    expect(leaving.defaultPrevented).toBe(confirms);
  });

  it('checks for idleness once a second', () => {
    vi.useFakeTimers();
    try {
      const controller = fakeController();
      const detach = attachWindow(controller, window);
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
