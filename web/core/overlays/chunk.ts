/**
 * Chunk-load recovery: after the app's code was replaced, a lazily loaded module can fail to load.
 * The page then reloads itself once per history entry, at a quiet moment. Everything is served
 * locally, so neither a probe request nor the browser's online flag says anything useful.
 */
import { signal } from '@preact/signals';
import { isTextField } from '../keys/combo';
import { appState } from '../../data/state/app';
import { services } from '../services';
import { currentSheet } from './sheets';

export const chunkFailed = signal(false);
const INTERVAL_MS = 2000;
let timer: ReturnType<typeof setInterval> | undefined;
const objections = new Set<() => boolean>();

/** A feature that must not be interrupted by a reload registers a check that answers true while busy. */
export function objectToReload(check: () => boolean): () => void {
  objections.add(check);
  return () => objections.delete(check);
}

function entryReloaded(): boolean {
  const state = history.state as unknown;
  return !!state && typeof state === 'object' && Object.hasOwn(state, 'chunkReload') && (state as { chunkReload: unknown }).chunkReload === true;
}

export function reloadIsSafe(): boolean {
  if (services.writing() || services.dragging()) return false;
  if (document.documentElement.hasAttribute('data-lock-covered')) return false;
  if (currentSheet()) return false;
  if (isTextField(document.activeElement)) return false;
  for (const objects of objections) if (objects()) return false;
  return true;
}

export function reportChunkFailure(reload: () => void = () => location.reload()): void {
  chunkFailed.value = true;
  appState.chunkFailed.value = true;
  if (timer !== undefined || entryReloaded()) return;
  timer = setInterval(() => {
    if (!reloadIsSafe()) return;
    clearInterval(timer);
    timer = undefined;
    const state = history.state && typeof history.state === 'object' ? history.state : {};
    history.replaceState({ ...state, chunkReload: true }, '');
    reload();
  }, INTERVAL_MS);
}
