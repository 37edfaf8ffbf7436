// A long note's read view shows its start at once and the rest a slice per
// frame, so opening it never waits for the whole text to be parsed and built.

import { useEffect, useRef, useState } from 'preact/hooks';
import { BlockReader } from '../markdown/blocks';
import type { Block } from '../markdown/types';

/** Source lines parsed before the first paint: a few screens of text. */
export const FIRST_LINES = 120;
/** Source lines added per frame after that. */
export const NEXT_LINES = 400;

interface Slices {
  text: string;
  reader: BlockReader;
  slices: Block[][];
}

/**
 * The blocks of `text` in slices, growing a slice per animation frame until
 * the whole text is read. A changed text is read at once as far as the
 * previous one was, so an edit or a toggled task never shortens the page.
 */
export function useBlockSlices(text: string): readonly Block[][] {
  const [, setGrown] = useState(0);
  const current = useRef<Slices | null>(null);
  if (current.current?.text !== text) {
    const reader = new BlockReader(text);
    const already = current.current?.reader.linesRead ?? 0;
    current.current = { text, reader, slices: [reader.read(Math.max(FIRST_LINES, already))] };
  }
  const state = current.current;
  useEffect(() => {
    if (state.reader.done) return;
    const frame = requestAnimationFrame(() => {
      state.slices = [...state.slices, state.reader.read(NEXT_LINES)];
      setGrown((n) => n + 1);
    });
    return () => cancelAnimationFrame(frame);
  });
  return state.slices;
}
