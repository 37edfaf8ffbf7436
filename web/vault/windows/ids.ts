// Session ids, client ids, hand-off tokens and request ids: lower-case UUID v4 texts.

const ID = /^[a-f0-9]{8}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{4}-[a-f0-9]{12}$/;

export function isId(value: unknown): value is string {
  return typeof value === 'string' && ID.test(value);
}

export function newId(): string {
  return crypto.randomUUID().toLowerCase();
}
