/** The palette store: open or closed, with the scope it was opened in. */
import { signal } from '@preact/signals';
import { RANK, registerLayer } from '../overlays/layers';
import type { Scope } from './rows';

export const palette = signal<{ scope: Scope; seq: number } | undefined>(undefined);

let release: (() => void) | undefined;
let returnTo: Element | null = null;
let seq = 0;

export const paletteOpen = () => palette.peek() !== undefined;

export function openPalette(scope: Scope = 'all'): void {
  if (!palette.peek()) {
    returnTo = document.activeElement;
    release = registerLayer(() => closePalette(), RANK.palette);
  }
  seq += 1;
  palette.value = { scope, seq };
}

/** Closes the palette; focus goes back where it was when nothing else took it. */
export function closePalette(): void {
  if (!palette.peek()) return;
  palette.value = undefined;
  release?.();
  release = undefined;
  const back = returnTo;
  returnTo = null;
  requestAnimationFrame(() => {
    const lost = document.activeElement === null || document.activeElement === document.body;
    if (lost && back instanceof HTMLElement && back.isConnected) back.focus();
  });
}
