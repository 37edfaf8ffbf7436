// Copies of plain objects that leave keys out. Built by adding keys rather than
// by `delete`, which turns an object into a slow dictionary for as long as it
// lives: a stored task is read by every later change and save.

/** The own enumerable keys that `keep` accepts, in order; an own "__proto__" key stays an own key. */
export function copyKeeping(value: object, keep: (key: string, field: unknown) => boolean): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(value)) {
    const field = (value as Record<string, unknown>)[key];
    if (!keep(key, field)) continue;
    if (key === '__proto__') Object.defineProperty(out, key, { value: field, enumerable: true, writable: true, configurable: true });
    else out[key] = field;
  }
  return out;
}

/** The object without its undefined fields. */
export const withoutUndefined = <T extends object>(value: T): T => copyKeeping(value, (_, field) => field !== undefined) as T;
