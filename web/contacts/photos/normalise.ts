// A chosen image becomes the contact's photo: a 320 × 320 JPEG of its
// centred square on white, upright, carrying none of the original's metadata
// (a canvas encodes only pixels, so location and camera data stay behind).

import { MAX_PIXELS, readImageHeader, TOO_MANY_PIXELS } from './imageHeader';

const TYPES = new Set(['image/jpeg', 'image/png', 'image/webp']);
const MAX_FILE = 8_388_608;
const SIDE = 320;
const QUALITY = 0.86;

export const WRONG_FILE = 'Choose a JPG, PNG or WebP photo up to 8 MB';
export const UNREADABLE = 'Could not read this photo';

export interface PhotoPlatform {
  decode(file: Blob): Promise<ImageBitmap>;
  canvas(side: number): HTMLCanvasElement;
}

export const browserPlatform: PhotoPlatform = {
  decode: (file) => createImageBitmap(file, { imageOrientation: 'from-image' }),
  canvas: (side) => Object.assign(document.createElement('canvas'), { width: side, height: side }),
};

/** Turns an oriented-by-EXIF image upright, for a decoder that left the orientation to us. */
function applyOrientation(ctx: CanvasRenderingContext2D, orientation: number): void {
  const s = SIDE;
  const transforms: Record<number, [number, number, number, number, number, number]> = {
    2: [-1, 0, 0, 1, s, 0],
    3: [-1, 0, 0, -1, s, s],
    4: [1, 0, 0, -1, 0, s],
    5: [0, 1, 1, 0, 0, 0],
    6: [0, 1, -1, 0, s, 0],
    7: [0, -1, -1, 0, s, s],
    8: [0, -1, 1, 0, 0, s],
  };
  const t = transforms[orientation];
  if (t) ctx.setTransform(...t);
}

/** The photo as a data URL "data:image/jpeg;base64,…"; rejects with the message to show. */
export async function normalisePhoto(file: File, platform: PhotoPlatform = browserPlatform): Promise<string> {
  if (!TYPES.has(file.type) || file.size < 1 || file.size > MAX_FILE) throw new Error(WRONG_FILE);
  const header = readImageHeader(new Uint8Array(await file.arrayBuffer()));
  if (!header) throw new Error(UNREADABLE);
  if (header.width * header.height > MAX_PIXELS) throw new Error(TOO_MANY_PIXELS);
  const bitmap = await platform.decode(file);
  try {
    const canvas = platform.canvas(SIDE);
    const ctx = canvas.getContext('2d');
    if (!ctx) throw new Error(UNREADABLE);
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, SIDE, SIDE);
    // A decoder that honoured a quarter-turn orientation swapped the sides; one that did not left it to us.
    const turned = header.orientation >= 5;
    const decodedUpright = !turned || bitmap.width === header.height || header.width === header.height;
    if (!decodedUpright) applyOrientation(ctx, header.orientation);
    const side = Math.min(bitmap.width, bitmap.height);
    const sx = (bitmap.width - side) / 2;
    const sy = (bitmap.height - side) / 2;
    ctx.drawImage(bitmap, sx, sy, side, side, 0, 0, SIDE, SIDE);
    return canvas.toDataURL('image/jpeg', QUALITY);
  } finally {
    bitmap.close();
  }
}
