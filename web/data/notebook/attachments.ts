// Files attached to notes, kept Base64-encoded in the notebook resources;
// a contact's profile photo is one of them under a reserved id.

import { isObject, own } from '../objects';
import { CONTROL_CHARACTER, isResourceId, isText } from './common';

export const MAX_ATTACHMENTS = 1000;
const MAX_ATTACHMENT_SIZE = 8_388_608;
const MAX_ATTACHMENTS_TOTAL = 33_554_432;
const MAX_BASE64_LENGTH = 11_184_812;
const PHOTO_PREFIX = 'photo:';
export const PHOTO_NAME = 'Profile photo.jpg';
export const PHOTO_DATA_URL_PREFIX = 'data:image/jpeg;base64,';
const MAX_PHOTO_VALUE = 700_000;

const INVALID_ATTACHMENT = 'Invalid attachment (maximum 8 MiB per file)';
const DUPLICATE_ATTACHMENT = 'Duplicate attachment';
const ATTACHMENTS_TOO_LARGE = 'Attachments exceed the 32 MiB vault allowance. Remove an attachment first.';
const INVALID_PHOTO = 'Invalid profile photo';
const INVALID_DRAWING = 'Invalid drawing';
const INVALID_STROKE = 'Invalid stroke';
const INVALID_POINT = 'Invalid drawing point';
const DRAWING_TOO_DETAILED = 'Drawing is too detailed';

const MAX_STROKES = 2000;
const MAX_POINTS = 100_000;

export interface InkPoint {
  x: number;
  y: number;
  p: number;
}

export interface InkStroke {
  color: string;
  width: number;
  points: InkPoint[];
}

export interface Attachment {
  id: string;
  note: string;
  name: string;
  mime: string;
  added: string;
  size: number;
  data: string;
  ink?: InkStroke[];
  [key: string]: unknown;
}

const MIME = /^[A-Za-z0-9_.+-]+\/[A-Za-z0-9_.+-]+$/;
const COLOR = /^#[0-9a-fA-F]{6}$/;

// One search for a character outside the alphabet, then a look at the padding: an anchored
// pattern such as /^[A-Za-z0-9+/]*={0,2}$/ walks a file's megabytes of text several times slower.
const NOT_BASE64 = /[^A-Za-z0-9+/=]/;

/** True for Base64 characters followed by at most two "=". */
function isBase64Text(data: string): boolean {
  if (NOT_BASE64.test(data)) return false;
  const pad = data.indexOf('=');
  return pad < 0 || pad === data.length - 1 || (pad === data.length - 2 && data.charCodeAt(pad + 1) === 61);
}

/** The byte count that standard Base64 text decodes to, or -1 when it is not such text. */
export function base64Size(data: string): number {
  if (data.length % 4 !== 0 || !isBase64Text(data)) return -1;
  const padding = data.endsWith('==') ? 2 : data.endsWith('=') ? 1 : 0;
  return (data.length / 4) * 3 - padding;
}

/** True for a photo value: the JPEG data-URL prefix, Base64 characters and at most two "=". */
export function isPhotoValue(value: unknown): value is string {
  return (
    typeof value === 'string' &&
    value.length <= MAX_PHOTO_VALUE &&
    value.startsWith(PHOTO_DATA_URL_PREFIX) &&
    isBase64Text(value.slice(PHOTO_DATA_URL_PREFIX.length))
  );
}

function inRange(value: unknown, min: number, max: number): boolean {
  return typeof value === 'number' && Number.isFinite(value) && value >= min && value <= max;
}

/** The drawing rules; returns the message of the first broken one. */
function checkInk(ink: unknown, mime: unknown): string | null {
  if (mime !== 'image/png' || !Array.isArray(ink) || ink.length > MAX_STROKES) return INVALID_DRAWING;
  let points = 0;
  for (const stroke of ink) {
    if (!isObject(stroke)) return INVALID_STROKE;
    const color = own(stroke, 'color');
    const list = own(stroke, 'points');
    if (typeof color !== 'string' || !COLOR.test(color) || !inRange(own(stroke, 'width'), 1, 30) || !Array.isArray(list)) {
      return INVALID_STROKE;
    }
    for (const point of list) {
      if (
        !isObject(point) ||
        !inRange(own(point, 'x'), 0, 1200) ||
        !inRange(own(point, 'y'), 0, 800) ||
        !inRange(own(point, 'p'), 0, 1)
      ) {
        return INVALID_POINT;
      }
    }
    points += list.length;
    if (points > MAX_POINTS) return DRAWING_TOO_DETAILED;
  }
  return null;
}

// Attachments that passed their rules. Stored attachments are never changed in place, so one
// that passed once (when its op checked it, or on an earlier write) need not be scanned again.
const passed = new WeakSet<object>();

/** The rules of one attachment on its own; returns the message of the first broken one. */
export function checkAttachment(value: unknown): string | null {
  if (!isObject(value)) return INVALID_ATTACHMENT;
  if (passed.has(value)) return null;
  const problem = attachmentProblem(value);
  if (!problem) passed.add(value);
  return problem;
}

function attachmentProblem(value: Record<string, unknown>): string | null {
  const name = own(value, 'name');
  const mime = own(value, 'mime');
  const size = own(value, 'size');
  const data = own(value, 'data');
  if (
    !isResourceId(own(value, 'id')) ||
    !isResourceId(own(value, 'note')) ||
    !isText(name, 240) || name.trim() === '' || CONTROL_CHARACTER.test(name) || /[/\\]/.test(name) ||
    !isText(mime, 120) || !MIME.test(mime) ||
    !isText(own(value, 'added'), 40) ||
    typeof size !== 'number' || !Number.isInteger(size) || size < 1 || size > MAX_ATTACHMENT_SIZE ||
    !isText(data, MAX_BASE64_LENGTH) || base64Size(data) !== size
  ) {
    return INVALID_ATTACHMENT;
  }
  const ink = own(value, 'ink');
  if (ink !== undefined) {
    const problem = checkInk(ink, mime);
    if (problem) return problem;
  }
  const id = own(value, 'id') as string;
  if (id.startsWith(PHOTO_PREFIX)) {
    if (id !== PHOTO_PREFIX + String(own(value, 'note')) || mime !== 'image/jpeg' || !isPhotoValue(PHOTO_DATA_URL_PREFIX + data)) {
      return INVALID_PHOTO;
    }
  }
  return null;
}

/** The rules of the whole list: each attachment, unique ids, the vault total. */
export function checkAttachments(list: readonly unknown[]): string | null {
  const ids = new Set<string>();
  let total = 0;
  for (const entry of list) {
    const problem = checkAttachment(entry);
    if (problem) return problem;
    const attachment = entry as Attachment;
    if (ids.has(attachment.id)) return DUPLICATE_ATTACHMENT;
    ids.add(attachment.id);
    total += attachment.size;
  }
  return total > MAX_ATTACHMENTS_TOTAL ? ATTACHMENTS_TOO_LARGE : null;
}

/** The id of a contact's profile photo. */
export function photoId(noteId: string): string {
  return PHOTO_PREFIX + noteId;
}
