// Decoding one vCard value: backslash escapes, quoted-printable or Base64
// bytes read with the property's character set, then clean-up.

import type { Property } from './lines';

const CHARSETS: Record<string, string> = {
  'utf-8': 'utf-8',
  utf8: 'utf-8',
  'iso-8859-1': 'iso-8859-1',
  latin1: 'iso-8859-1',
  'iso-8859-2': 'iso-8859-2',
  latin2: 'iso-8859-2',
  'windows-1250': 'windows-1250',
  cp1250: 'windows-1250',
};

const decoders = new Map<string, TextDecoder>();

function decoder(label: string): TextDecoder {
  let found = decoders.get(label);
  if (!found) {
    found = new TextDecoder(label);
    decoders.set(label, found);
  }
  return found;
}

const encoder = new TextEncoder();
// eslint-disable-next-line no-control-regex
const CONTROL = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/g;
const BASE64_TEXT = /^[A-Za-z0-9+/]*={0,2}$/;

export type ValueEncoding = 'plain' | 'quoted-printable' | 'base64';

export interface ValueReading {
  encoding: ValueEncoding;
  /** The TextDecoder label of the property's character set. */
  charset: string;
  /** Set when the character set was not one we know. */
  unknownCharset: string;
}

/** How the values of a property are to be read. */
export function valueReading(property: Property): ValueReading {
  const encodings = (property.params.get('ENCODING') ?? []).map((value) => value.toUpperCase());
  const encoding: ValueEncoding = encodings.some((value) => value === 'QUOTED-PRINTABLE' || value === 'Q')
    ? 'quoted-printable'
    : encodings.some((value) => value === 'BASE64' || value === 'B')
      ? 'base64'
      : 'plain';
  const named = property.params.get('CHARSET')?.[0];
  if (named === undefined) return { encoding, charset: 'utf-8', unknownCharset: '' };
  const known = CHARSETS[named.toLowerCase()];
  return { encoding, charset: known ?? 'utf-8', unknownCharset: known ? '' : named.slice(0, 20) };
}

export function unknownCharsetMessage(name: string): string {
  return `Unknown character set “${name}”, read as UTF-8`;
}

function unescape(value: string): string {
  return value.replace(/\\([\\;,nN])/g, (_, ch: string) => (ch === 'n' || ch === 'N' ? '\n' : ch));
}

function quotedPrintableBytes(value: string): Uint8Array {
  const bytes: number[] = [];
  for (let i = 0; i < value.length; i++) {
    const ch = value[i]!;
    if (ch === '=' && /^[0-9A-Fa-f]{2}$/.test(value.slice(i + 1, i + 3))) {
      bytes.push(parseInt(value.slice(i + 1, i + 3), 16));
      i += 2;
    } else {
      const code = ch.charCodeAt(0);
      if (code < 128) bytes.push(code);
      else {
        // A surrogate pair is one character: take both halves together.
        const whole = String.fromCodePoint(value.codePointAt(i)!);
        bytes.push(...encoder.encode(whole));
        i += whole.length - 1;
      }
    }
  }
  return Uint8Array.from(bytes);
}

/** The bytes of Base64 text (blanks ignored), or null when it is not Base64. */
function base64Bytes(value: string): Uint8Array | null {
  const compact = value.replace(/\s+/g, '');
  if (!BASE64_TEXT.test(compact) || compact.length % 4 === 1) return null;
  try {
    const binary = atob(compact.padEnd(Math.ceil(compact.length / 4) * 4, '='));
    return Uint8Array.from(binary, (ch) => ch.charCodeAt(0));
  } catch {
    return null;
  }
}

/** Control characters that only binary data carries (NUL and friends, not tab or line breaks). */
const BINARY = /[\u0000-\u0008\u000e-\u001f\ufffd]/;

export function cleanText(value: string): string {
  return value.replace(/\r\n?/g, '\n').replace(CONTROL, '').trim();
}

/**
 * The raw text of a Base64 value in its character set, before escapes and
 * components are read; null when it does not decode to text, so that the
 * caller can report it instead of storing garbage.
 */
export function decodeBase64Raw(raw: string, charset: string): string | null {
  const bytes = base64Bytes(raw);
  if (!bytes) return null;
  const decoded = decoder(charset).decode(bytes);
  return BINARY.test(decoded) ? null : decoded;
}

/** Decodes one value or component (a Base64 value is decoded whole first, by decodeBase64Raw). */
export function decodeValue(value: string, reading: ValueReading): string {
  const text = unescape(value);
  if (reading.encoding === 'quoted-printable') {
    return cleanText(decoder(reading.charset).decode(quotedPrintableBytes(text)));
  }
  return cleanText(text);
}

/** Splits at unescaped separators; each component stays raw for decodeValue. */
export function splitComponents(raw: string, separator: ';' | ','): string[] {
  const parts: string[] = [];
  let from = 0;
  for (let i = 0; i < raw.length; i++) {
    const ch = raw[i];
    if (ch === '\\') i++;
    else if (ch === separator) {
      parts.push(raw.slice(from, i));
      from = i + 1;
    }
  }
  parts.push(raw.slice(from));
  return parts;
}
