// The first backlink count of a page builds the link graph of every note; at
// thousands of contacts that takes longer than painting the note itself (a note
// window opening on a contact most of all). So the first status line shows its
// count from the task after its first paint; later ones reuse the graph and
// count at once.

import { useEffect, useState } from 'preact/hooks';

let graphBuilt = false;

/** Whether the status line may count backlinks in this render. */
export function useCountNow(): boolean {
  const [now, setNow] = useState(graphBuilt);
  useEffect(() => {
    if (now) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => (timer = setTimeout(() => setNow(true), 0)));
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [now]);
  if (now) graphBuilt = true;
  return now;
}
