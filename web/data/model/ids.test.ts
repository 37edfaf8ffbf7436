import { afterEach, describe, expect, it } from 'vitest';
import { encodeOpId, idRest, newOpId, OPID_PATTERN, setOpIdSource, typeOfId } from './ids';

afterEach(() => setOpIdSource());

describe('typeOfId and idRest', () => {
  it.each([
    ['todo:01abc', 'item', '01abc'],
    ['event:x', 'item', 'x'],
    ['note:2026-03-10', 'item', '2026-03-10'],
    ['item:legacy:7', 'item', 'legacy:7'],
    ['person:me', 'person', 'me'],
    ['folder:notes-inbox', 'folder', 'notes-inbox'],
    ['settings:main', 'settings', 'main'],
  ])('%s is a %s with rest %j', (id, type, rest) => {
    expect(typeOfId(id)).toBe(type);
    expect(idRest(id)).toBe(rest);
  });
});

describe('encodeOpId', () => {
  it.each([
    [0, new Uint8Array(10), '0'.repeat(26)],
    [1, new Uint8Array(10), `${'0'.repeat(9)}1${'0'.repeat(16)}`],
    [32, new Uint8Array(10).fill(255), `${'0'.repeat(8)}10${'z'.repeat(16)}`],
    // Negative and fractional times floor at zero.
    [-5, new Uint8Array(10), '0'.repeat(26)],
    [31.9, new Uint8Array(10), `${'0'.repeat(9)}z${'0'.repeat(16)}`],
    // The random bytes are one bit stream: 0x80 → first bit set → "g" (16).
    [0, Uint8Array.from([0x80, 0, 0, 0, 0, 0, 0, 0, 0, 1]), `${'0'.repeat(10)}g${'0'.repeat(14)}1`],
  ])('time %d', (time, bytes, id) => {
    expect(encodeOpId(time, bytes)).toBe(id);
  });

  it('orders by time', () => {
    const bytes = new Uint8Array(10).fill(255);
    expect(encodeOpId(1_760_000_000_000, bytes) < encodeOpId(1_760_000_000_001, new Uint8Array(10))).toBe(true);
  });
});

describe('newOpId', () => {
  it('gives 26 symbols of the alphabet', () => {
    expect(newOpId()).toMatch(OPID_PATTERN);
  });

  // Without a random source, ids within one millisecond would repeat.
  it.each([
    ['a failed random source within one millisecond', () => 1_760_000_000_000],
    ['a clock that steps back', (() => { let t = 1_760_000_000_500; return () => (t -= 100); })()],
  ])('keeps issuing rising ids with %s', (_label, now) => {
    setOpIdSource({
      now,
      random: () => {
        throw new Error('no entropy');
      },
    });
    const ids = Array.from({ length: 200 }, () => newOpId());
    for (let i = 1; i < ids.length; i++) expect(ids[i]! > ids[i - 1]!).toBe(true);
    for (const id of ids) expect(id).toMatch(OPID_PATTERN);
  });

  it('uses the fallback bytes (now × (i + 7)) AND 255 when randomness fails', () => {
    const now = 1_760_000_000_123;
    setOpIdSource({ now: () => now, random: () => { throw new Error('x'); } });
    const bytes = Uint8Array.from({ length: 10 }, (_, i) => (now * (i + 7)) % 256);
    expect(newOpId()).toBe(encodeOpId(now, bytes));
  });

  it('rolls over a maxed random part into the time digits', () => {
    setOpIdSource({ now: () => 0, random: (b) => b.fill(255) });
    expect(newOpId()).toBe(`${'0'.repeat(10)}${'z'.repeat(16)}`);
    expect(newOpId()).toBe(`${'0'.repeat(9)}1${'0'.repeat(16)}`);
  });
});
