// Reading objects that come from outside (loaded documents) by their own keys only.

export function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** An own field; inherited names such as "constructor" read as absent. */
export function own(value: Record<string, unknown>, key: string): unknown {
  return Object.hasOwn(value, key) ? value[key] : undefined;
}

/**
 * A deep copy of a JSON value by own keys, without any "__proto__" key: such
 * a key is never data of ours, and in a copy made by assignment it would
 * replace the copy's prototype.
 */
export function cleanCopy(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(cleanCopy);
  if (!isObject(value)) return value;
  const copy: Record<string, unknown> = {};
  for (const key of Object.keys(value)) {
    if (key !== '__proto__') copy[key] = cleanCopy(value[key]);
  }
  return copy;
}
