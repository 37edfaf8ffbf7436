// User preferences: a free map from key to JSON value, owned by the features
// that read them, read over these defaults.

import { cleanCopy, isObject, own } from '../objects';

const MAX_RECENT = 100;

export const PREF_DEFAULTS: Readonly<Record<string, unknown>> = Object.freeze({
  theme: 'light',
  recent: Object.freeze([]),
  usage: Object.freeze({}),
  deviceName: 'mac',
  trees: Object.freeze({}),
  collapsed: Object.freeze({}),
  panes: Object.freeze({}),
  terminal: Object.freeze({ open: false }),
  'todos.layout': Object.freeze({}),
  'todos.group': Object.freeze({}),
  'sidebar.business': 'expanded',
  'sidebar.realestate': 'expanded',
});

/** A preference's stored value, else its default (undefined when it has none). */
export function readPref(prefs: Readonly<Record<string, unknown>>, key: string): unknown {
  return Object.hasOwn(prefs, key) ? prefs[key] : own(PREF_DEFAULTS as Record<string, unknown>, key);
}

function isRecent(value: unknown): boolean {
  return Array.isArray(value) && value.length <= MAX_RECENT && value.every((entry) => typeof entry === 'string');
}

function isUsage(value: unknown): boolean {
  return isObject(value) && Object.values(value).every((count) => typeof count === 'number' && Number.isFinite(count));
}

/**
 * The preferences of a loaded document, copied by own keys: `recent` is kept
 * only as a list of at most 100 texts, `usage` only as counts.
 */
export function cleanPrefs(prefs: unknown): Record<string, unknown> {
  const clean = cleanCopy(isObject(prefs) ? prefs : {}) as Record<string, unknown>;
  if (Object.hasOwn(clean, 'recent') && !isRecent(clean.recent)) delete clean.recent;
  if (Object.hasOwn(clean, 'usage') && !isUsage(clean.usage)) delete clean.usage;
  return clean;
}
