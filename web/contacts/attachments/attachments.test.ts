import { describe, expect, it } from 'vitest';
import { checkAttachment } from '../../data/notebook/attachments';
import type { Outcome } from '../ports';
import { buildAttachment, fromBase64, sizeLine, storedMime, storedName } from './attachmentFile';
import { UploadQueue } from './uploadQueue';

describe('attachment files', () => {
  it.each([
    ['a/b\\c.txt', 'a_b_c.txt'],
    ['line\nbreak\u0000.txt', 'line_break_.txt'],
    ['', 'Attachment'],
    ['x'.repeat(300), 'x'.repeat(240)],
  ])('stores the name %j as %j', (name, stored) => {
    expect(storedName(name)).toBe(stored);
  });

  it.each([
    ['text/plain', 'text/plain'],
    ['', 'application/octet-stream'],
    ['text', 'application/octet-stream'],
    ['text/html; charset=utf-8', 'application/octet-stream'],
    ['image/svg+xml', 'image/svg+xml'],
  ])('stores the media type %j as %j', (type, mime) => {
    expect(storedMime(type)).toBe(mime);
  });

  it('builds an attachment the notebook accepts, whose data decodes to the same bytes', async () => {
    const bytes = Uint8Array.from({ length: 70_000 }, (_, i) => (i * 31) % 256);
    const asset = await buildAttachment(new File([bytes], 'data.bin', { type: 'weird' }), 'note:a', '2026-03-10T09:30:00', 'f-1');
    expect(checkAttachment(asset)).toBeNull();
    expect(asset.mime).toBe('application/octet-stream');
    expect(fromBase64(asset.data)).toEqual(bytes);
    expect(sizeLine(asset)).toBe('69 KB · application/octet-stream');
  });
});

describe('UploadQueue', () => {
  it('lets a failing file leave with its message while the others are stored', async () => {
    const sent: string[] = [];
    const saved: string[] = [];
    const answers: Record<string, Outcome> = { 'b.txt': { ok: false, message: 'Attachments exceed the 32 MiB vault allowance. Remove an attachment first.' } };
    let n = 0;
    const queue = new UploadQueue('note:a', {
      dispatch: async (_op, args) => {
        const name = (args.asset as { name: string }).name;
        sent.push(name);
        return answers[name] ?? { ok: true };
      },
      state: () => { throw new Error('unused'); },
      now: () => '2026-03-10T09:30:00',
      uuid: () => `id-${++n}`,
      saved: (name) => saved.push(name),
    });
    const file = (name: string, size = 3) => new File([new Uint8Array(size)], name, { type: 'text/plain' });
    await queue.add([file('a.txt'), file('b.txt'), file('empty.txt', 0), file('c.txt')]);
    expect(sent).toEqual(['a.txt', 'b.txt', 'c.txt']);
    expect(saved).toEqual(['a.txt', 'c.txt']);
    expect(queue.failed.value).toEqual([
      { name: 'b.txt', message: 'Attachments exceed the 32 MiB vault allowance. Remove an attachment first.' },
      { name: 'empty.txt', message: 'Choose a non-empty file up to 8 MiB' },
    ]);
    expect(queue.waiting.value).toEqual([]);
  });
});
