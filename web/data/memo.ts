import type { WorkspaceState } from './types';

// One cache per state object, held weakly: when a state is dropped, its
// derived indexes go with it.
const caches = new WeakMap<WorkspaceState, Map<string, unknown>>();

/** The value cached for this state and key, computed on first request. */
export function memo<T>(state: WorkspaceState, key: string, compute: (state: WorkspaceState) => T): T {
  let cache = caches.get(state);
  if (!cache) {
    cache = new Map();
    caches.set(state, cache);
  }
  if (cache.has(key)) return cache.get(key) as T;
  const value = compute(state);
  cache.set(key, value);
  return value;
}

/** The value already cached for this state and key, if any. */
export function cached<T>(state: WorkspaceState, key: string): T | undefined {
  return caches.get(state)?.get(key) as T | undefined;
}
