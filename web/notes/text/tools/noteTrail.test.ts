import { describe, expect, it } from 'vitest';
import { NoteTrail } from './noteTrail';

const trail = (...notes: string[]) => {
  const t = new NoteTrail();
  for (const note of notes) t.open(note);
  return t;
};
const any = () => true;

describe('NoteTrail', () => {
  it('opening from the middle cuts the forward part', () => {
    const t = trail('a', 'b', 'c');
    t.go(-1, any);
    t.go(-1, any);
    t.open('d');
    expect(t.go(1, any)).toBeUndefined();
    expect([t.go(-1, any), t.go(-1, any)]).toEqual(['a', undefined]);
  });

  it('skips notes that may not be shown, both ways', () => {
    const t = trail('a', 'gone', 'b', 'archived', 'c');
    const showable = (note: string) => note.length === 1;
    expect([t.go(-1, showable), t.go(-1, showable), t.go(-1, showable)]).toEqual(['b', 'a', undefined]);
    expect(t.go(1, showable)).toBe('b');
  });

  it('keeps the newest 100 notes', () => {
    const t = trail(...Array.from({ length: 105 }, (_, n) => `n${n}`));
    let oldest: string | undefined;
    for (let to = t.go(-1, any); to !== undefined; to = t.go(-1, any)) oldest = to;
    expect(oldest).toBe('n5');
  });
});
