/** The keys that every picker list shares. */
import { useState } from 'preact/hooks';

export function useListKeys(count: number, pick: (index: number) => void, close: () => void) {
  const [highlight, setHighlight] = useState(0);
  const at = count === 0 ? -1 : Math.min(highlight, count - 1);
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (count > 0) setHighlight((at + (event.key === 'ArrowDown' ? 1 : -1) + count) % count);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      if (at >= 0) pick(at);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      close();
    }
  };
  return { highlight: at, setHighlight, onKeyDown, reset: () => setHighlight(0) };
}
