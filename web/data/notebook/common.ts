// Small shared rules of the notebook resources.

/** Ids of notebook entries: 1–100 letters, digits, ":", "_" or "-". */
const RESOURCE_ID = /^[A-Za-z0-9:_-]{1,100}$/;

// U+0000–U+001F.
export const CONTROL_CHARACTER = /[\u0000-\u001f]/;

export function isResourceId(value: unknown): value is string {
  return typeof value === 'string' && RESOURCE_ID.test(value);
}

export function isText(value: unknown, max: number): value is string {
  return typeof value === 'string' && value.length <= max;
}

/** Not blank after trimming, and at most `max` characters. */
export function isName(value: unknown, max: number): value is string {
  return isText(value, max) && value.trim() !== '';
}

/** The number of UTF-8 bytes of a text, without encoding it. */
export function utf8Length(text: string): number {
  let bytes = 0;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code < 0x80) bytes += 1;
    else if (code < 0x800) bytes += 2;
    else if (code >= 0xd800 && code <= 0xdbff && i + 1 < text.length) {
      const next = text.charCodeAt(i + 1);
      if (next >= 0xdc00 && next <= 0xdfff) {
        bytes += 4;
        i++;
      } else bytes += 3;
    } else bytes += 3;
  }
  return bytes;
}
