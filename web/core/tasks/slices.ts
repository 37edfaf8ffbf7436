// Long work in slices: a step function runs until a slice's time is up, then
// the page gets a task of its own before the work goes on, so no single task
// holds the window while a file is read or a document is written.

/** Lets the page run other tasks; the default hands over to the event loop once. */
export type YieldTask = () => Promise<void>;

export const yieldTask: YieldTask = () =>
  new Promise((resume) => {
    // A message is not clamped like nested timers are.
    if (typeof MessageChannel === 'undefined') {
      setTimeout(resume, 0);
      return;
    }
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resume();
    };
    channel.port2.postMessage(null);
  });

/** Work between two yields: well under the 50 ms that makes a task long. */
export const SLICE_MS = 8;

/** Runs a generator's steps to its result at once. */
export function runAtOnce<T>(steps: Generator<unknown, T>): T {
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
  }
}

/** Runs a generator's steps to its result, yielding to the page whenever a slice's time is up. */
export async function runInSlices<T>(steps: Generator<unknown, T>, pause: YieldTask = yieldTask, sliceMs = SLICE_MS): Promise<T> {
  let since = performance.now();
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
    if (performance.now() - since > sliceMs) {
      await pause();
      since = performance.now();
    }
  }
}
