import { describe, expect, it } from 'vitest';
import { copyKeeping, withoutUndefined } from './copy';

describe('copies that leave keys out', () => {
  it('keeps the order of the kept keys and leaves the original as it was', () => {
    const original = { b: 1, a: undefined, c: 'x', d: null };
    expect(Object.entries(withoutUndefined(original))).toEqual([['b', 1], ['c', 'x'], ['d', null]]);
    expect(Object.keys(original)).toEqual(['b', 'a', 'c', 'd']);
  });

  it('keeps an own "__proto__" key of a parsed document as data, never as the prototype', () => {
    const parsed = JSON.parse('{"__proto__": {"polluted": true}, "id": "todo:a", "drop": 1}') as object;
    const copy = copyKeeping(parsed, (key) => key !== 'drop');
    expect([Object.getPrototypeOf(copy) === Object.prototype, (copy as { polluted?: boolean }).polluted, Object.keys(copy)]).toEqual([true, undefined, ['__proto__', 'id']]);
  });
});
