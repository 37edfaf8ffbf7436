/** The layer stack: one entry per open overlay; Escape closes the top one. */
import { signal } from '@preact/signals';

export const RANK = {
  banner: 0,
  sheet: 10,
  lifted: 20,
  palette: 30,
  dialog: 40,
  picker: 50,
  menu: 60,
  tooltip: 70,
} as const;

export interface Layer {
  id: string;
  rank: number;
  close: () => void;
}

let counter = 0;
/** In opening order. */
export const layers = signal<readonly Layer[]>([]);

/** Adds a layer; the returned function releases it (closing nothing). */
export function registerLayer(close: () => void, rank: number): () => void {
  counter += 1;
  const layer: Layer = { id: `l${counter}`, rank, close };
  layers.value = [...layers.value, layer];
  return () => {
    layers.value = layers.value.filter((l) => l !== layer);
  };
}

/** The highest rank; among equal ranks the most recently opened. */
export function topLayer(list: readonly Layer[] = layers.value): Layer | undefined {
  let top: Layer | undefined;
  for (const layer of list) if (!top || layer.rank >= top.rank) top = layer;
  return top;
}

/** Closes the top layer; false when none was open. */
export function closeTop(): boolean {
  const top = topLayer(layers.peek());
  if (!top) return false;
  top.close();
  return true;
}

/** Whether a layer of at least this rank is open. */
export function hasLayer(rank: number): boolean {
  return layers.value.some((l) => l.rank === rank);
}
