import { sha1 } from '@noble/hashes/legacy.js';
import { bytesToHex, utf8ToBytes } from '@noble/hashes/utils.js';

/** The Git blob name of a text: SHA-1 of "blob <byte length>\0<UTF-8 text>". */
export function blobHash(text: string): string {
  const content = utf8ToBytes(text);
  const header = utf8ToBytes(`blob ${content.length}\0`);
  const data = new Uint8Array(header.length + content.length);
  data.set(header, 0);
  data.set(content, header.length);
  return bytesToHex(sha1(data));
}

/** FNV-1a (32 bits) over the UTF-16 code units of a text. */
export function fnv1a32(text: string): number {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash >>> 0;
}
