// Standard Base64 with padding and no line breaks. The vault's ciphertext is
// tens of megabytes at most and is encoded on every save, so both directions
// work on typed arrays through lookup tables instead of building strings
// character by character.

const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const PAD = 61; // '='

// Two output characters for every 12-bit value.
const PAIRS = new Uint16Array(4096);
for (let i = 0; i < 4096; i++) {
  const hi = ALPHABET.charCodeAt(i >> 6);
  const lo = ALPHABET.charCodeAt(i & 63);
  PAIRS[i] = hi | (lo << 8); // little-endian byte order in a Uint16Array view
}
const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;

const DECODE = new Int16Array(256).fill(-1);
for (let i = 0; i < 64; i++) DECODE[ALPHABET.charCodeAt(i)] = i;

// The encoded bytes are ASCII, which reads the same as UTF-8; engines take a
// fast path for ASCII in their UTF-8 decoder that their Latin-1 one lacks.
const ascii = new TextDecoder();

interface NativeBase64 {
  toBase64?: (this: Uint8Array) => string;
}
// Recent engines encode natively, several times faster than any script.
const nativeEncode = (Uint8Array.prototype as NativeBase64).toBase64;

export function encodeBase64(bytes: Uint8Array): string {
  return nativeEncode ? nativeEncode.call(bytes) : encodeTable(bytes);
}

/** The portable encoder, for engines without a native one. */
export function encodeTable(bytes: Uint8Array): string {
  const n = bytes.length;
  const outLen = Math.ceil(n / 3) * 4;
  const out = new Uint8Array(outLen);
  const full = n - (n % 3);
  let o = 0;
  if (LITTLE_ENDIAN) {
    const pairs = new Uint16Array(out.buffer, 0, outLen >> 1);
    let p = 0;
    for (let i = 0; i < full; i += 3) {
      const v = (bytes[i]! << 16) | (bytes[i + 1]! << 8) | bytes[i + 2]!;
      pairs[p++] = PAIRS[v >> 12]!;
      pairs[p++] = PAIRS[v & 4095]!;
    }
    o = p * 2;
  } else {
    for (let i = 0; i < full; i += 3) {
      const v = (bytes[i]! << 16) | (bytes[i + 1]! << 8) | bytes[i + 2]!;
      out[o++] = ALPHABET.charCodeAt(v >> 18);
      out[o++] = ALPHABET.charCodeAt((v >> 12) & 63);
      out[o++] = ALPHABET.charCodeAt((v >> 6) & 63);
      out[o++] = ALPHABET.charCodeAt(v & 63);
    }
  }
  const rest = n - full;
  if (rest === 1) {
    const v = bytes[full]! << 16;
    out[o++] = ALPHABET.charCodeAt(v >> 18);
    out[o++] = ALPHABET.charCodeAt((v >> 12) & 63);
    out[o++] = PAD;
    out[o++] = PAD;
  } else if (rest === 2) {
    const v = (bytes[full]! << 16) | (bytes[full + 1]! << 8);
    out[o++] = ALPHABET.charCodeAt(v >> 18);
    out[o++] = ALPHABET.charCodeAt((v >> 12) & 63);
    out[o++] = ALPHABET.charCodeAt((v >> 6) & 63);
    out[o++] = PAD;
  }
  return ascii.decode(out);
}

/** Matches the shape the envelope accepts; stricter checks follow in decodeBase64. */
export const BASE64_PATTERN = /^[A-Za-z0-9+/]+={0,2}$/;

/**
 * BASE64_PATTERN.test(text), in one quick scan: the anchored pattern walks a
 * ciphertext of tens of megabytes several times slower than a search for any
 * character outside the alphabet.
 */
export function isBase64(text: string): boolean {
  if (text.length === 0 || /[^A-Za-z0-9+/=]/.test(text)) return false;
  const pad = text.indexOf('=');
  if (pad < 0) return true;
  const tail = text.length - pad;
  return pad > 0 && (tail === 1 || (tail === 2 && text.charCodeAt(pad + 1) === PAD));
}

interface NativeBase64Decoder {
  fromBase64?: (text: string, options: { lastChunkHandling: 'strict' }) => Uint8Array;
}
const nativeDecode = (Uint8Array as unknown as NativeBase64Decoder).fromBase64;

/** Decodes standard Base64; null when the text is not valid Base64 (wrong length, stray padding). */
export function decodeBase64(text: string): Uint8Array | null {
  if (nativeDecode && text.length % 4 === 0 && !/[^A-Za-z0-9+/=]/.test(text)) {
    try {
      return nativeDecode(text, { lastChunkHandling: 'strict' });
    } catch {
      return null;
    }
  }
  return decodeTable(text);
}

/** Decodes text that already passed isBase64 (a parsed envelope's field) without scanning it again. */
export function decodeCheckedBase64(text: string): Uint8Array | null {
  if (!nativeDecode) return decodeTable(text);
  if (text.length % 4 !== 0) return null;
  try {
    return nativeDecode(text, { lastChunkHandling: 'strict' });
  } catch {
    return null;
  }
}

/** The portable decoder, for engines without a native one. */
export function decodeTable(text: string): Uint8Array | null {
  const len = text.length;
  if (len % 4 !== 0) return null;
  let pad = 0;
  if (len > 0 && text.charCodeAt(len - 1) === PAD) pad++;
  if (pad === 1 && text.charCodeAt(len - 2) === PAD) pad++;
  const out = new Uint8Array((len / 4) * 3 - pad);
  let o = 0;
  for (let i = 0; i < len; i += 4) {
    const a = DECODE[text.charCodeAt(i) & 255]!;
    const b = DECODE[text.charCodeAt(i + 1) & 255]!;
    const last = i + 4 === len;
    const c3 = text.charCodeAt(i + 2);
    const c4 = text.charCodeAt(i + 3);
    const c = last && pad >= 2 && c3 === PAD ? 0 : DECODE[c3 & 255]!;
    const d = last && pad >= 1 && c4 === PAD ? 0 : DECODE[c4 & 255]!;
    if ((a | b | c | d) < 0 || text.charCodeAt(i) > 255 || text.charCodeAt(i + 1) > 255 || c3 > 255 || c4 > 255) return null;
    const v = (a << 18) | (b << 12) | (c << 6) | d;
    out[o++] = v >> 16;
    if (o < out.length) out[o++] = (v >> 8) & 255;
    if (o < out.length) out[o++] = v & 255;
  }
  return out;
}
