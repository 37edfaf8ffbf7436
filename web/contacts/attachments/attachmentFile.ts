// Files to attachments and back: the stored name and media type of a chosen
// file, its bytes in Base64, and a download of the decrypted copy.

import type { Attachment } from '../../data/notebook/attachments';
import { downloadBlob } from '../overview/exportSelected';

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

export function toBase64(bytes: Uint8Array): string {
  let binary = '';
  const step = 0x8000;
  for (let i = 0; i < bytes.length; i += step) binary += String.fromCharCode(...bytes.subarray(i, i + step));
  return btoa(binary);
}

export function fromBase64(data: string): Uint8Array<ArrayBuffer> {
  const binary = atob(data);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export async function buildAttachment(file: File, note: string, added: string, id: string): Promise<Attachment> {
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch {
    throw new Error('Cannot read this file');
  }
  return { id, note, name: storedName(file.name), mime: storedMime(file.type), data: toBase64(bytes), size: file.size, added };
}

/** "{size} KB · {mime}", the size in KiB rounded up, at least 1. */
export function sizeLine(attachment: Pick<Attachment, 'size' | 'mime'>): string {
  return `${Math.max(1, Math.ceil(attachment.size / 1024))} KB · ${attachment.mime}`;
}

/** Saves bytes with the generic binary type, so the web view never opens stored content as a page. */
export function downloadBytes(name: string, bytes: Uint8Array<ArrayBuffer>): void {
  downloadBlob(name, new Blob([bytes], { type: 'application/octet-stream' }));
}
