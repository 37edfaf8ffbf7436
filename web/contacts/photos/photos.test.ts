import { describe, expect, it, vi } from 'vitest';
import { readImageHeader } from './imageHeader';
import { normalisePhoto, type PhotoPlatform } from './normalise';
import { PhotoPicker } from './photoPicker';

const be32 = (n: number) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
const be16 = (n: number) => [(n >>> 8) & 255, n & 255];
const ascii = (text: string) => Array.from(text, (ch) => ch.charCodeAt(0));

/** A TIFF block holding one orientation entry. */
const exif = (orientation: number, little: boolean) => {
  const u16 = (n: number) => (little ? [n & 255, n >> 8] : be16(n));
  const u32 = (n: number) => (little ? [n & 255, (n >> 8) & 255, 0, 0] : be32(n));
  return [...(little ? ascii('II') : ascii('MM')), ...u16(42), ...u32(8), ...u16(1), ...u16(0x0112), ...u16(3), ...u32(1), ...u16(orientation), 0, 0];
};

function pngHeader(width: number, height: number, orientation?: number): Uint8Array<ArrayBuffer> {
  const chunk = (type: string, data: number[]) => [...be32(data.length), ...ascii(type), ...data, 0, 0, 0, 0];
  return Uint8Array.from([
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a,
    ...chunk('IHDR', [...be32(width), ...be32(height), 8, 6, 0, 0, 0]),
    ...(orientation ? chunk('eXIf', exif(orientation, false)) : []),
    ...chunk('IDAT', [0]),
  ]);
}

function jpegHeader(width: number, height: number, orientation: number): Uint8Array<ArrayBuffer> {
  const app1 = [...ascii('Exif'), 0, 0, ...exif(orientation, true)];
  return Uint8Array.from([
    0xff, 0xd8,
    0xff, 0xe1, ...be16(app1.length + 2), ...app1,
    0xff, 0xdb, ...be16(3), 0,
    0xff, 0xc2, ...be16(11), 8, ...be16(height), ...be16(width), 1, 1, 0x11, 0,
  ]);
}

function webpHeader(kind: 'VP8X' | 'VP8L', width: number, height: number): Uint8Array<ArrayBuffer> {
  const head = [...ascii('RIFF'), 0, 0, 0, 0, ...ascii('WEBP'), ...ascii(kind), 10, 0, 0, 0];
  if (kind === 'VP8X') {
    const w = width - 1, h = height - 1;
    return Uint8Array.from([...head, 0, 0, 0, 0, w & 255, (w >> 8) & 255, w >> 16, h & 255, (h >> 8) & 255, h >> 16]);
  }
  const bits = (width - 1) | ((height - 1) << 14);
  return Uint8Array.from([...head, 0x2f, bits & 255, (bits >> 8) & 255, (bits >> 16) & 255, (bits >>> 24) & 255]);
}

describe('readImageHeader', () => {
  it.each([
    ['PNG', pngHeader(4000, 3000), { width: 4000, height: 3000, orientation: 1 }],
    ['PNG with eXIf', pngHeader(30, 20, 6), { width: 30, height: 20, orientation: 6 }],
    ['progressive JPEG with EXIF', jpegHeader(640, 480, 8), { width: 640, height: 480, orientation: 8 }],
    ['WebP VP8X', webpHeader('VP8X', 9000, 7000), { width: 9000, height: 7000, orientation: 1 }],
    ['WebP VP8L', webpHeader('VP8L', 10000, 6000), { width: 10000, height: 6000, orientation: 1 }],
    ['text', Uint8Array.from(ascii('hello world')), null],
  ])('%s', (_, bytes, header) => {
    expect(readImageHeader(bytes)).toEqual(header);
  });
});

function fakePlatform(width: number, height: number) {
  const draws: unknown[][] = [];
  const closed = vi.fn();
  const ctx = {
    fillStyle: '', fillRect: vi.fn(), setTransform: vi.fn(),
    drawImage: (...args: unknown[]) => draws.push(args.slice(1)),
  };
  const platform: PhotoPlatform = {
    decode: vi.fn(async () => ({ width, height, close: closed }) as unknown as ImageBitmap),
    canvas: () => ({ getContext: () => ctx, toDataURL: () => 'data:image/jpeg;base64,AAAA' }) as unknown as HTMLCanvasElement,
  };
  return { platform, draws, closed, ctx };
}

describe('normalisePhoto', () => {
  it('crops the centred square onto a white 320 canvas and releases the bitmap', async () => {
    const { platform, draws, closed, ctx } = fakePlatform(4000, 3000);
    const file = new File([pngHeader(4000, 3000)], 'a.png', { type: 'image/png' });
    await expect(normalisePhoto(file, platform)).resolves.toBe('data:image/jpeg;base64,AAAA');
    expect(draws).toEqual([[500, 0, 3000, 3000, 0, 0, 320, 320]]);
    expect(ctx.fillStyle).toBe('#fff');
    expect(closed).toHaveBeenCalledOnce();
  });

  it('turns a quarter-turned photo upright when the decoder did not', async () => {
    const { platform, ctx } = fakePlatform(30, 20);
    await normalisePhoto(new File([pngHeader(30, 20, 6)], 'a.png', { type: 'image/png' }), platform);
    expect(ctx.setTransform).toHaveBeenCalledWith(0, 1, -1, 0, 320, 0);
    const upright = fakePlatform(20, 30);
    await normalisePhoto(new File([pngHeader(30, 20, 6)], 'a.png', { type: 'image/png' }), upright.platform);
    expect(upright.ctx.setTransform).not.toHaveBeenCalled();
  });

  it.each([
    ['a 60-megapixel PNG', new File([pngHeader(10000, 6000)], 'big.png', { type: 'image/png' }),
      'This photo is larger than 50 megapixels. Choose a smaller photo.'],
    ['a 63-megapixel WebP', new File([webpHeader('VP8X', 9000, 7000)], 'big.webp', { type: 'image/webp' }),
      'This photo is larger than 50 megapixels. Choose a smaller photo.'],
    ['a GIF', new File([Uint8Array.from(ascii('GIF89a'))], 'a.gif', { type: 'image/gif' }), 'Choose a JPG, PNG or WebP photo up to 8 MB'],
    ['an empty file', new File([], 'a.png', { type: 'image/png' }), 'Choose a JPG, PNG or WebP photo up to 8 MB'],
    ['one byte over 8 MiB', new File([new Uint8Array(8_388_609)], 'a.png', { type: 'image/png' }), 'Choose a JPG, PNG or WebP photo up to 8 MB'],
    ['a PNG that is not one', new File([Uint8Array.from(ascii('not a png'))], 'a.png', { type: 'image/png' }), 'Could not read this photo'],
  ])('refuses %s before decoding', async (_, file, message) => {
    const { platform } = fakePlatform(1, 1);
    await expect(normalisePhoto(file, platform)).rejects.toThrow(message);
    expect(platform.decode).not.toHaveBeenCalled();
  });
});

describe('PhotoPicker', () => {
  const photoFile = () => new File([pngHeader(10, 10)], 'a.png', { type: 'image/png' });

  it('keeps a refused change with its message, retries it, and hands over one at a time', async () => {
    const select = vi.fn<(value: string | null) => Promise<void>>()
      .mockRejectedValueOnce(new Error('This photo changed in another window. Your draft is still here.'))
      .mockResolvedValue(undefined);
    const busy = vi.fn();
    const picker = new PhotoPicker({ busy, select }, undefined, fakePlatform(10, 10).platform);
    await picker.choose(photoFile());
    expect(picker.error.value).toBe('This photo changed in another window. Your draft is still here.');
    expect(picker.shown(null)).toBe('data:image/jpeg;base64,AAAA');
    expect(busy.mock.calls).toEqual([[true], [false]]);
    await Promise.all([picker.retry(), picker.retry()]);
    expect(select).toHaveBeenCalledTimes(2);
    expect(picker.pending.value).toEqual({ kind: 'none' });
    expect(picker.error.value).toBe('');
  });

  it('hands a removal over as none and shows no photo meanwhile', async () => {
    let release = () => undefined as void;
    const select = vi.fn((value: string | null) => new Promise<void>((done) => (release = () => done(void value))));
    const picker = new PhotoPicker({ busy: () => undefined, select });
    const removing = picker.remove();
    expect(picker.shown('data:image/jpeg;base64,BBBB')).toBeNull();
    release();
    await removing;
    expect(select).toHaveBeenCalledWith(null);
    expect(picker.shown('data:image/jpeg;base64,BBBB')).toBe('data:image/jpeg;base64,BBBB');
  });
});
