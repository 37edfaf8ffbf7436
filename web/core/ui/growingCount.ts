// A long list shows its first rows at once and the rest a batch per frame, so
// that building it never holds the page in one long task.

import { useEffect, useState } from 'preact/hooks';

/** How many of `total` items to render now: `first` at once, then `step` more each animation frame. */
export function useGrowingCount(total: number, first: number, step: number): number {
  const [count, setCount] = useState(first);
  useEffect(() => {
    if (count >= total) return;
    const frame = requestAnimationFrame(() => setCount((shown) => shown + step));
    return () => cancelAnimationFrame(frame);
  }, [count, total, step]);
  return Math.min(count, total);
}
