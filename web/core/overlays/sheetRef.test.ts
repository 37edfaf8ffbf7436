import { describe, expect, it } from 'vitest';
import { formatSheetRef, parseSheetRef } from './sheetRef';

describe('sheet references', () => {
  it.each([
    ['todo/id=x;new=1', 'todo', { id: 'x', new: '1' }],
    ['note/abc', 'note', { id: 'abc' }],
    ['settings', 'settings', {}],
    ['todo/=x;a;b=2', 'todo', { b: '2' }],
    ['todo/a=1=2', 'todo', { a: '1=2' }],
    ['event/id=a%3Bb%3Dc%25d', 'event', { id: 'a;b=c%d' }],
    ['x/__proto__=1', 'x', JSON.parse('{"__proto__":"1"}') as Record<string, string>],
  ])('%j parses', (raw, kind, args) => {
    const ref = parseSheetRef(raw);
    expect(ref.kind).toBe(kind);
    expect({ ...ref.args }).toEqual({ ...args });
    expect(Object.getPrototypeOf(ref.args)).toBeNull();
  });

  it.each([
    ['todo', {}, 'todo'],
    ['note', { id: 'abc' }, 'note/abc'],
    ['todo', { id: 'x', new: '1' }, 'todo/id=x;new=1'],
    ['note', { id: 'a=b' }, 'note/a%3Db'],
    ['event', { title: 'Lunch; 50% off', day: '2026-03-01' }, 'event/title=Lunch%3B 50%25 off;day=2026-03-01'],
  ])('%s %j formats as %j and reads back', (kind, args, raw) => {
    expect(formatSheetRef(kind, args)).toBe(raw);
    expect({ ...parseSheetRef(raw).args }).toEqual(args);
  });
});
