// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest';
import type { HostClient } from '../host';
import { CloseHandshake } from './closeHandshake';

/** A close hand-shake whose saving and host are counted. */
function handshake(host: HostClient | null) {
  const seen = { saves: 0, saveError: null as Error | null, reported: '' };
  const closing = new CloseHandshake({
    save: async () => {
      seen.saves++;
      if (seen.saveError) throw seen.saveError;
    },
    report: (text) => (seen.reported = text),
    host: () => host,
  });
  return { closing, seen };
}

describe('close request', () => {
  it('saves, then asks the host to close; a failure keeps the window with its message', async () => {
    const calls: unknown[] = [];
    let refuse = true;
    const host: HostClient = {
      window: async (action) => {
        calls.push(['kesto_window', { action }]);
        if (refuse) throw 'window is busy';
        return { maximized: false };
      },
      newWindow: async () => 'note-1',
    };
    const { closing, seen } = handshake(host);
    const first = closing.requested();
    const ignored = closing.requested();
    await Promise.all([first, ignored]);
    expect(seen.saves).toBe(1);
    expect(calls).toEqual([['kesto_window', { action: 'close' }]]);
    expect(seen.reported).toBe('Could not close: window is busy. Your draft is still open.');

    refuse = false;
    seen.saveError = new Error('An edit is still saving. Try again.');
    await closing.requested();
    expect(calls).toHaveLength(1);
    expect(seen.reported).toBe('Could not close: An edit is still saving. Try again. Your draft is still open.');
  });

  it('only saves in a plain browser', async () => {
    const { closing, seen } = handshake(null);
    await closing.requested();
    expect(seen.saves).toBe(1);
    expect(seen.reported).toBe('');
  });

  it('answers the host event until it stops listening', async () => {
    const { closing, seen } = handshake(null);
    const stop = closing.listen(window);
    window.dispatchEvent(new Event('kesto-close-request'));
    stop();
    window.dispatchEvent(new Event('kesto-close-request'));
    await Promise.resolve();
    expect(seen.saves).toBe(1);
  });
});
