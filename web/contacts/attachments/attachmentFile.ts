// Files to attachments and back: the stored name and media type of a chosen
// file, its bytes in Base64, and a download of the decrypted copy.

import type { Attachment } from '../../data/notebook/attachments';
import { downloadBlob } from '../overview/exportSelected';
import { decodeBase64, encodeBase64 } from '../../vault/base64';

export const MAX_FILE = 8_388_608;
export const FILE_SIZE_MESSAGE = 'Choose a non-empty file up to 8 MiB';
const MAX_NAME = 240;
const MIME = /^[A-Za-z0-9_.+-]+\/[A-Za-z0-9_.+-]+$/;
// eslint-disable-next-line no-control-regex
const UNSAFE_NAME = /[\u0000-\u001f/\\]/g;

/** A stored file name: control characters and path separators become "_", cut to 240. */
export function storedName(name: string): string {
  return name.replace(UNSAFE_NAME, '_').slice(0, MAX_NAME) || 'Attachment';
}

/** The file's media type when it is a full type/subtype, else the generic binary type. */
export function storedMime(type: string): string {
  return type.length <= 120 && MIME.test(type) ? type : 'application/octet-stream';
}

/** The bytes of stored Base64 (checked when it was stored). */
export function fromBase64(data: string): Uint8Array<ArrayBuffer> {
  return (decodeBase64(data) ?? new Uint8Array(0)) as Uint8Array<ArrayBuffer>;
}

// A multiple of 3 bytes, so that the Base64 of each piece joins without padding in between;
// small enough that encoding one piece never holds the page for long.
const READ_CHUNK = 3 * 128 * 1024;

/** The file's bytes in Base64, read and encoded piece by piece so the page stays responsive. */
export async function readBase64(file: Blob, progress?: (read: number) => void): Promise<string> {
  const parts: string[] = [];
  for (let at = 0; at < file.size; at += READ_CHUNK) {
    let bytes: Uint8Array;
    try {
      bytes = new Uint8Array(await file.slice(at, at + READ_CHUNK).arrayBuffer());
    } catch {
      throw new Error('Cannot read this file');
    }
    parts.push(encodeBase64(bytes));
    progress?.(Math.min(file.size, at + READ_CHUNK));
  }
  return parts.join('');
}

export async function buildAttachment(
  file: File, note: string, added: string, id: string, progress?: (read: number) => void,
): Promise<Attachment> {
  const data = await readBase64(file, progress);
  return { id, note, name: storedName(file.name), mime: storedMime(file.type), data, size: file.size, added };
}

/** "{size} KB · {mime}", the size in KiB rounded up, at least 1. */
export function sizeLine(attachment: Pick<Attachment, 'size' | 'mime'>): string {
  return `${Math.max(1, Math.ceil(attachment.size / 1024))} KB · ${attachment.mime}`;
}

/** Saves bytes with the generic binary type, so the web view never opens stored content as a page. */
export function downloadBytes(name: string, bytes: Uint8Array<ArrayBuffer>): void {
  downloadBlob(name, new Blob([bytes], { type: 'application/octet-stream' }));
}
