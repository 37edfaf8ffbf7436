/** Whether the workspace runs: note windows wait for it before they show their note. */
import { signal } from '@preact/signals';

/** How long a note window waits for its workspace before it gives up. */
export const READY_TIMEOUT_MS = 5_000;

export class Readiness {
  readonly ready = signal(false);

  /** Resolves once the workspace is ready; fails after the timeout. */
  readonly whenReady = (timeoutMs = READY_TIMEOUT_MS): Promise<void> => {
    if (this.ready.peek()) return Promise.resolve();
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        stop();
        reject(new Error('The note window could not finish opening'));
      }, timeoutMs);
      // Not ready now, so the first call passes and `stop` exists by the time it turns true.
      const stop = this.ready.subscribe((ready) => {
        if (!ready) return;
        clearTimeout(timer);
        stop();
        resolve();
      });
    });
  };
}
