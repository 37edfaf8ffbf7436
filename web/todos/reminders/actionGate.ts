// Reminder row actions run one at a time: a second press while one runs, or
// within the gap after it finished, is a double tap and is ignored.

import { clock } from '../../data/clock';

export const ACTION_GAP_MS = 500;

/** Runs `action` unless another is running or finished less than the gap ago; tells whether it ran. */
export function actionGate(now: () => number = () => clock.now()) {
  let running = false;
  let finished = Number.NEGATIVE_INFINITY;
  return async function run(action: () => Promise<unknown>): Promise<boolean> {
    if (running || now() - finished < ACTION_GAP_MS) return false;
    running = true;
    try {
      await action();
    } finally {
      running = false;
      finished = now();
    }
    return true;
  };
}
